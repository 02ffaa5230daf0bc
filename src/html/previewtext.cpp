#include "html/previewtext.h"

#include "shell/appfolders.h"
#include "shell/filecase.h"
#include "shell/pathhelpers.h"
#include "shell/stringhelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace velmora {

QString PreviewCopyPath()
{
    return JoinPath(HTMLFolder(), QStringLiteral("~tmpprvw.html"));
}

QString PageHTMLFilePath(const QString &docFileName)
{
    if (docFileName.isEmpty())
        return QString();
    // The document may come from a stored Windows path as well.
    QString name = docFileName;
    name.replace(WindowsSeparator, NativeSeparator);
    return JoinPath(HTMLFolder(), StripExtension(QFileInfo(name).fileName()) + QStringLiteral(".html"));
}

QString DisplayHTML(const QString &html)
{
    QString text = ReplaceAllNoCase(html, QStringLiteral("<DIV"), QStringLiteral("<P"));
    text = ReplaceAllNoCase(text, QStringLiteral("</DIV><BR>"), QStringLiteral("</P>"));
    return ReplaceAllNoCase(text, QStringLiteral("</DIV>"), QStringLiteral("</P>"));
}

namespace {

// A link the disk can answer for: relative, with no address, query,
// fragment or character reference in it.
bool isPlainRelativeLink(const QString &link)
{
    static const QString notPlain = QStringLiteral(":?#&%");
    if (link.isEmpty() || link.startsWith(u'/') || link.startsWith(u'\\'))
        return false;
    return std::none_of(link.begin(), link.end(), [](QChar c) { return notPlain.contains(c); });
}

// A file name as the value of a double-quoted attribute that a browser
// reads back as the same name.
QString asLinkValue(QString relative)
{
    relative.replace(u'%', QStringLiteral("%25"));
    relative.replace(u'#', QStringLiteral("%23"));
    relative.replace(u'?', QStringLiteral("%3F"));
    relative.replace(u'"', QStringLiteral("%22"));
    return relative;
}

}  // namespace

QString ReferencesAsOnDisk(const QString &html, const QString &folder)
{
    // name = "value", name = 'value' or name = value
    static const QRegularExpression link(
        QStringLiteral("\\b(?:src|background)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir base(folder);
    QString out;
    qsizetype copied = 0;  // the text before this index is in `out`
    bool changed = false;
    QRegularExpressionMatchIterator it = link.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int group = 1;
        while (group < 3 && match.capturedStart(group) < 0)
            ++group;
        const QString value = match.captured(group);
        if (!isPlainRelativeLink(value))
            continue;
        const QString written = base.filePath(QString(value).replace(u'\\', u'/'));
        if (QFileInfo::exists(written))
            continue;
        const QString found = ExistingPathAnyCase(written);
        if (found.isEmpty())
            continue;
        // The whole value, quotes included, becomes the file's own name.
        const qsizetype start = group == 3 ? match.capturedStart(group) : match.capturedStart(group) - 1;
        const qsizetype end = group == 3 ? match.capturedEnd(group) : match.capturedEnd(group) + 1;
        out += QStringView(html).mid(copied, start - copied);
        out += u'"' + asLinkValue(base.relativeFilePath(found)) + u'"';
        copied = end;
        changed = true;
    }
    if (!changed)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

bool IsBlankHTML(const QString &html)
{
    return html.isEmpty() || html == QLatin1String("<BODY>");
}

HtmlTextAction HtmlTextOnStageChange(int fromStage, int toStage, const QString &html)
{
    switch (toStage) {
    case 0:
    case 1:
        return HtmlTextAction::Empty;
    case 2:
        return fromStage == 3 || fromStage == 4 ? HtmlTextAction::Keep : HtmlTextAction::Regenerate;
    case 3:
        return IsBlankHTML(html) ? HtmlTextAction::Regenerate : HtmlTextAction::Keep;
    default:
        return HtmlTextAction::Keep;
    }
}

bool StageChangeWritesPageFile(int toStage, HtmlTextAction action)
{
    return toStage == 3 && action == HtmlTextAction::Regenerate;
}

bool ExternalPreviewRegenerates(int stage)
{
    return stage == 0 || stage == 1;
}

QString ExternalPreviewFile(int stage, const QString &docFileName)
{
    if (ExternalPreviewRegenerates(stage) || docFileName.isEmpty())
        return PreviewCopyPath();
    return PageHTMLFilePath(docFileName);
}

}  // namespace velmora
