#pragma once
// The rules for the page's working HTML text (the HTML tab): what the
// rendering is given, what becomes of the text when the stage changes, and
// where the preview files live. Free of widgets so they are tested directly.

#include <QString>

namespace velmora {

// The page's own HTML file: the document's file name with ".html" in place
// of its extension, in the HTML folder. Empty for a page without a document.
QString PageHTMLFilePath(const QString &docFileName);

// What the rendering is given in place of the text: every DIV becomes a
// paragraph ("<DIV" -> "<P", "</DIV><BR>" -> "</P>", "</DIV>" -> "</P>",
// letters in any case). The text itself keeps its DIV tags.
QString DisplayHTML(const QString &html);

// A text the send stage treats as "nothing generated yet": empty or exactly
// "<BODY>".
bool IsBlankHTML(const QString &html);

// What a change of stage (0 choose, 1 build, 2 preview, 3 send, 4 sent)
// does to the HTML text.
enum class HtmlTextAction {
    Empty,       // thrown away (choose and build work on the blocks)
    Regenerate,  // generated afresh from the blocks, then shown with the style
    Keep,        // kept as it stands, hand edits included
};

// `textBelongsToPage`: there is a text, made from the blocks as they are
// now (the title, style and logo are put into it in place whenever they
// change). The preview and send stages keep such a text, with any hand
// edits; any other is made afresh, so an old page is never shown or sent.
HtmlTextAction HtmlTextOnStageChange(int toStage, bool textBelongsToPage);

// The external preview: in the choose and build stages the page is
// generated afresh and handed over in the preview copy; later stages hand
// over the current text, in the page's own HTML file when the page has a
// document.
bool ExternalPreviewRegenerates(int stage);
QString ExternalPreviewFile(int stage, const QString &docFileName);

}  // namespace velmora
