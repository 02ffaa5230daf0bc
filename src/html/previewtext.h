#pragma once
// The rules for the page's working HTML text (the HTML tab): what the
// rendering is given, what becomes of the text when the stage changes, and
// where the preview files live. Free of widgets so they are tested directly.

#include <QString>

namespace velmora {

// The preview copy the Web tab is loaded from: "~tmpprvw.html" in the HTML
// folder, so that the page's relative pictures (graphics/..., backgrnd/...)
// are found.
QString PreviewCopyPath();

// The page's own HTML file: the document's file name with ".html" in place
// of its extension, in the HTML folder. Empty for a page without a document.
QString PageHTMLFilePath(const QString &docFileName);

// What the rendering is given in place of the text: every DIV becomes a
// paragraph ("<DIV" -> "<P", "</DIV><BR>" -> "</P>", "</DIV>" -> "</P>",
// letters in any case). The text itself keeps its DIV tags.
QString DisplayHTML(const QString &html);

// The text with each relative picture link (SRC and BACKGROUND values) that
// names no file in `folder` as written, but a file there whose name differs
// only in letter case, pointed at that file: the generator writes
// backgrounds in lower case while the disk may hold Waves.JPG. Links that
// name a file, addresses and links that match nothing stay as they are.
QString ReferencesAsOnDisk(const QString &html, const QString &folder);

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

HtmlTextAction HtmlTextOnStageChange(int fromStage, int toStage, const QString &html);

// The stage change writes the page's HTML file: only when the send stage
// had to generate the text.
bool StageChangeWritesPageFile(int toStage, HtmlTextAction action);

// The external preview: in the choose and build stages the text is
// generated afresh (without its style) and handed over in the preview copy;
// later stages hand over the current text, in the page's own HTML file when
// the page has a document.
bool ExternalPreviewRegenerates(int stage);
QString ExternalPreviewFile(int stage, const QString &docFileName);

}  // namespace velmora
