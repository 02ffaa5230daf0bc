#pragma once
// The page's HTML as the page document makes it, with nobody's hand edits:
// its title, blocks and logo, in the style it names, fitting phones when the
// user's preferences say so. No window takes part.

#include <QString>

namespace velmora {

class PageDocument;
class StyleCatalog;

// The FitPhones preference of the shared settings: the pages the program
// shows, writes and sends gain the lines that make them fit phones.
bool PagesFitPhones();

// The generated page with the body tag of the page's style (found in
// `styles`; a plain body for "[None]" or a style not there).
QString MakePageHTML(const PageDocument &page, const StyleCatalog &styles);

}  // namespace velmora
