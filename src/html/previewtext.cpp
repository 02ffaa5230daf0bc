/*
 * Path and text rules for the preview: the page's own file name in the HTML folder, a
 * DIV-to-paragraph rewrite for rendering, and stage tables that decide what the HTML text and the
 * external preview get.
 */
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
    // The "</DIV><BR>" pair must be replaced before the lone "</DIV>", or the BR would survive
    // after the new paragraph end and leave an extra break.
    text = ReplaceAllNoCase(text, QStringLiteral("</DIV><BR>"), QStringLiteral("</P>"));
    return ReplaceAllNoCase(text, QStringLiteral("</DIV>"), QStringLiteral("</P>"));
}

bool IsBlankHTML(const QString &html)
{
    return html.isEmpty() || html == QLatin1String("<BODY>");
}

HtmlTextAction HtmlTextOnStageChange(int toStage, bool textBelongsToPage)
{
    switch (toStage) {
    case 0:
    case 1:
        return HtmlTextAction::Empty;
    case 2:
    case 3:
        return textBelongsToPage ? HtmlTextAction::Keep : HtmlTextAction::Regenerate;
    default:
        return HtmlTextAction::Keep;
    }
}

bool ExternalPreviewRegenerates(int stage)
{
    return stage == 0 || stage == 1;
}

QString ExternalPreviewFile(int stage, const QString &docFileName)
{
    // Stages 0 and 1, or a page with no document, use the preview copy; e.g. stage 2 with a
    // document gives the document's own .html file.
    if (ExternalPreviewRegenerates(stage) || docFileName.isEmpty())
        return PreviewCopyPath();
    return PageHTMLFilePath(docFileName);
}

}  // namespace velmora
