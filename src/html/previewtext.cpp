#include "html/previewtext.h"

#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/stringhelpers.h"

#include <QFileInfo>

namespace velmora {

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
        // A click on the preview stage while it shows keeps the user's hand
        // edits too: only the way in from choose or build regenerates.
        return fromStage == 0 || fromStage == 1 ? HtmlTextAction::Regenerate : HtmlTextAction::Keep;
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
