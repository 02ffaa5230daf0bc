#pragma once
// The HTML generator: turns the page (title, blocks, style, logo) into one
// HTML text. Plain string building with fixed tags and CR LF line breaks.
// The texts of the blocks show as typed ("<", ">" and "&" become references),
// but the inline tags people type by hand stay markup (see typedtext.h); web
// addresses, picture names and the title are written unchanged.

#include "model/webchunk.h"

#include <memory>
#include <QString>
#include <vector>

namespace velmora {

class ExportSink;
struct TStyleChunk;

// The maker's home page, used when the HomePageAddress setting is missing.
inline constexpr const char *DefaultHomePageAddress = "http://www.tarvish.example/velmora/";

// The HomePageAddress setting of section General, or the default when it is
// missing, empty or "ERROR".
QString HomePageAddress();

// The logo: a link to the maker's home page around graphics/button.gif.
QString LogoHTML();

// "Left", "Center" or "Right" (interface texts 13 to 15) for 1, 2, 3; ""
// for anything else.
QString AlignWord(int align);

// The lines a page that fits phones gains at the end of its head, just
// before "</HEAD>": a viewport as wide as the phone's screen, and pictures
// never wider than the page, keeping their proportions. Everything the head
// held before stays as it was, in its place, so the edits that look for the
// title or the body tag find them as before.
extern const QString PhoneHeadLines;

// The whole page. Every block's HTML field is refreshed. The style is used
// only with `exportPage` (normally the style reaches the page through
// PutBodyTag); null means no style. With `exportPage` the pictures the page
// needs are handed to `sink` (which may be null); without it the sink is
// never called. With `fitPhones` the head ends with PhoneHeadLines.
QString BuildPageHTML(const QString &pageTitle, const std::vector<std::unique_ptr<TWebChunk>> &blocks,
                      const TStyleChunk *style, bool logo, bool exportPage = false,
                      ExportSink *sink = nullptr, bool fitPhones = false);

// The alignment words, looked up in the string table once per page rather
// than once per block.
class AlignWords
{
public:
    AlignWords();
    const QString &operator[](int align) const { return m_words[align >= 1 && align <= 3 ? align : 0]; }

private:
    QString m_words[4];
};

// The page (not for export) written out piece by piece, for a page too large
// to be held whole: head(), then appendBlock() for each block in page order,
// then tail(). Together they are BuildPageHTML's text; the blocks' HTML
// fields are left alone.
class PageWriter
{
public:
    explicit PageWriter(bool logo, bool fitPhones = false);
    // Up to and with the plain body tag's line.
    QString head(const QString &pageTitle) const;
    // The block's fragment and the line break after it, appended to `out`.
    void appendBlock(QString &out, const TWebChunk &chunk) const;
    // The logo, if any, and the closing tags.
    QString tail() const;

private:
    AlignWords m_words;
    bool m_logo;
    bool m_fitPhones;
    QString m_logoHtml;
};

// One block's fragment, stored in its HTML field. A block of another kind
// gets an empty fragment.
void ParaHTML(TWebChunk &chunk);
void LinkHTML(TWebChunk &chunk);
void ImageHTML(TWebChunk &chunk, bool exportPage = false, ExportSink *sink = nullptr);
void HeadingHTML(TWebChunk &chunk);
void EmailHTML(TWebChunk &chunk);
void LineHTML(TWebChunk &chunk);

// The fragment of any block, by its kind.
void BlockHTML(TWebChunk &chunk, bool exportPage = false, ExportSink *sink = nullptr);

// The body start tag of a style, ending with CR LF.
QString BuildBodyWithStyle(const TStyleChunk &style);

}  // namespace velmora
