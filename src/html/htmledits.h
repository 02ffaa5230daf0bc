#pragma once
// The edits the program makes in place to a page's HTML text once it is in
// the HTML tab (where the user may have changed it by hand). Each replaces
// one span between two marks and changes nothing unless both marks are
// present, so that a missing end mark never cuts the text.

#include <QString>

namespace velmora {

struct TStyleChunk;

// Puts the style's body tag in place of the page's own: the span from the
// first "<BODY" behind the head (and behind the title, whatever it holds)
// to the first ">" after it. The style's tag goes on one line; no style
// (null) gives "<BODY>".
QString PutBodyTag(const QString &html, const TStyleChunk *style);

// Replaces the span from the first "<TITLE>" to the first "</TITLE>" after
// it with the new title between the same tags.
QString ReplaceTitle(const QString &html, const QString &title);

// Puts the logo before the first "</BODY>": the span up to the first
// "</HTML>" after it becomes the centred logo, "</BODY>" and "</HTML>",
// each on its own line. What followed "</HTML>" stays after it.
QString InsertLogo(const QString &html);

// Removes the first centred logo, from "<CENTER>" to its "</CENTER>"; the
// line break after it stays.
QString RemoveLogo(const QString &html);

}  // namespace velmora
