#include "html/pagegenerator.h"

#include "base/settingsstore.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "html/exportsink.h"
#include "html/typedtext.h"
#include "styles/stylechunk.h"

#include <algorithm>

namespace velmora {

namespace {

using L1 = QLatin1String;

const QString QT = QStringLiteral("\"");

// The level digit of a Size or Thickness item ("1 (Largest)", "6 (Thickest)").
// The panels always store one of their items, but a damaged document can
// hold anything: a text that does not start with a digit 1 to 6 (empty
// included) reads as the digit of the item a new block starts with, so the
// page stays valid HTML.
QChar levelDigit(const QString &item, QChar fallback)
{
    if (!item.isEmpty() && item.at(0) >= u'1' && item.at(0) <= u'6')
        return item.at(0);
    return fallback;
}

// The fragments are appended to `out`: the page appends them straight into
// its own text, so that no block builds temporary strings.

// Appends each piece in turn (no temporary string for the whole).
template <typename... Pieces> void append(QString &out, const Pieces &...pieces)
{
    (out.append(pieces), ...);
}

// Whether a typed text holds a character that is markup in a page.
bool hasMarkupCharacter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'<' || c == u'>' || c == u'&'; });
}

void appendPara(QString &out, const TBlockPara &para, const AlignWords &words)
{
    if (para.Align != 0)
        append(out, L1("<P ALIGN="), words[para.Align], L1(">\r\n"));
    QString typed;
    QStringView text(para.Text);
    if (hasMarkupCharacter(text)) {
        typed = TypedTextHTML(text);
        text = typed;
    }
    // Each CR LF line break of the text becomes <BR> CR LF.
    qsizetype from = 0;
    for (qsizetype cr; (cr = text.indexOf(u'\r', from)) >= 0; from = cr + 1) {
        out += text.sliced(from, cr - from);
        out += L1("<BR>\r");
    }
    out += text.sliced(from);
    if (para.Align != 0)
        out += L1("</P>\r\n");
    if (para.NewLine != 0)
        out += L1("<BR>\r\n");
}

// The text before the link, the link around its text, the text after it and
// a line break: the line of a Link or an Email block.
void appendLinkLine(QString &out, const QString &before, QLatin1String scheme, const QString &target,
                    const QString &linkText, const QString &after)
{
    AppendTypedText(out, before);
    append(out, L1(" <A HREF=\""), scheme, target, L1("\">"));
    AppendTypedText(out, linkText);
    out += L1("</A> ");
    AppendTypedText(out, after);
    out += L1("\r\n");
}

void appendLink(QString &out, const TBlockLink &link, const AlignWords &words)
{
    if (link.Align != 0)
        append(out, L1("<DIV ALIGN="), words[link.Align], L1(">\r\n"));
    appendLinkLine(out, link.PreText, L1(""), link.URL, link.LinkText, link.PostText);
    if (link.Align != 0)
        out += L1("</DIV>\r\n");
    if (link.NewLine != 0)
        out += L1("<BR>\r\n");
}

void appendEmail(QString &out, const TBlockEmail &email, const AlignWords &words)
{
    if (email.Align != 0)
        append(out, L1("<DIV ALIGN="), words[email.Align], L1(">\r\n"));
    appendLinkLine(out, email.PreText, L1("mailto:"), email.Address, email.LinkText, email.PostText);
    // Unlike a Link block, no line break follows the closing tag.
    if (email.Align != 0)
        out += L1("</DIV>");
    if (email.NewLine != 0)
        out += L1("<BR>\r\n");
}

void appendImage(QString &out, const TBlockImage &image, const AlignWords &words)
{
    const bool centred = image.Align == AlignCenter;
    // "http://" alone is the panel's untouched default, not a link.
    const bool isLink = !image.LinkURL.isEmpty() && image.LinkURL != DefaultURL;
    if (centred)
        out += L1("<CENTER>\r\n");
    if (isLink)
        append(out, L1("<A HREF=\""), image.LinkURL, L1("\">\r\n"));
    out += L1("<IMG SRC=\"");
    const qsizetype fileStart = out.size();
    out += image.FileName;
    std::replace(out.begin() + fileStart, out.end(), u'\\', u'/');
    out += u'"';
    if (!image.Height.isEmpty())
        append(out, L1(" HEIGHT="), image.Height);
    if (!image.Width.isEmpty())
        append(out, L1(" WIDTH="), image.Width);
    if (image.Align == AlignLeft || image.Align == AlignRight)
        append(out, L1(" ALIGN="), words[image.Align]);
    if (!image.AltText.isEmpty()) {
        out += L1(" ALT=\"");
        AppendTypedAttribute(out, image.AltText);
        out += u'"';
    }
    out += L1(">\r\n");
    if (isLink)
        out += L1("</A>\r\n");
    if (centred)
        out += L1("</CENTER>\r\n");
    if (image.NewLine != 0)
        out += L1("<BR>\r\n");
}

void appendHeading(QString &out, const TBlockHeading &heading, const AlignWords &words)
{
    const QChar level = levelDigit(heading.Size, DefaultHeadingSize.at(0));
    append(out, L1("<H"), level);
    if (heading.Align != 0)
        append(out, L1(" ALIGN="), words[heading.Align]);
    out += u'>';
    AppendTypedText(out, heading.Text);
    append(out, L1("</H"), level, L1(">\r\n"));
}

void appendLine(QString &out, const TBlockLine &line)
{
    out += L1("<HR");
    // The width is a percentage of the page, typed with its "%" or without.
    const QStringView width = QStringView(line.Width).trimmed();
    if (!width.isEmpty()) {
        append(out, L1(" WIDTH="), width);
        if (!width.endsWith(u'%'))
            out += u'%';
    }
    append(out, L1(" SIZE="), levelDigit(line.Thickness, DefaultLineThickness.at(0)), L1(">\r\n"));
}

// The fragment of any block appended to `out`; with `sink`, an Image block's
// picture is handed over for export.
void appendBlock(QString &out, const TWebChunk &chunk, const AlignWords &words, ExportSink *sink)
{
    std::visit(
        [&](const auto &record) {
            using Record = std::decay_t<decltype(record)>;
            if constexpr (std::is_same_v<Record, TBlockPara>)
                appendPara(out, record, words);
            else if constexpr (std::is_same_v<Record, TBlockLink>)
                appendLink(out, record, words);
            else if constexpr (std::is_same_v<Record, TBlockImage>) {
                appendImage(out, record, words);
                if (sink)
                    sink->copyImage(record.FileName);
            } else if constexpr (std::is_same_v<Record, TBlockHeading>)
                appendHeading(out, record, words);
            else if constexpr (std::is_same_v<Record, TBlockEmail>)
                appendEmail(out, record, words);
            else
                appendLine(out, record);
        },
        chunk.details());
}

// About the size of a block's fragment: its texts plus the fixed tags (a
// paragraph's line breaks are guessed; the text grows if the guess is short).
qsizetype estimatedSize(const TWebChunk &chunk)
{
    return std::visit(
        [](const auto &record) -> qsizetype {
            using Record = std::decay_t<decltype(record)>;
            if constexpr (std::is_same_v<Record, TBlockPara>)
                return record.Text.size() * 2 + 40;
            else if constexpr (std::is_same_v<Record, TBlockLink>)
                return record.PreText.size() + record.URL.size() + record.LinkText.size()
                       + record.PostText.size() + 64;
            else if constexpr (std::is_same_v<Record, TBlockImage>)
                return record.FileName.size() + record.Height.size() + record.Width.size()
                       + record.AltText.size() + record.LinkURL.size() + 128;
            else if constexpr (std::is_same_v<Record, TBlockHeading>)
                return record.Text.size() + 32;
            else if constexpr (std::is_same_v<Record, TBlockEmail>)
                return record.PreText.size() + record.Address.size() + record.LinkText.size()
                       + record.PostText.size() + 72;
            else
                return record.Width.size() + 24;
        },
        chunk.details());
}

// One block's fragment into its HTML field; blocks of another kind than
// `Kind` get an empty fragment.
template <TBlockKind Kind> void refreshFragment(TWebChunk &chunk, ExportSink *sink = nullptr)
{
    chunk.HTML.clear();
    if (chunk.Kind() != Kind)
        return;
    chunk.HTML.reserve(estimatedSize(chunk));
    appendBlock(chunk.HTML, chunk, AlignWords(), sink);
}

}  // namespace

AlignWords::AlignWords()
{
    for (int align = 1; align <= 3; ++align)
        m_words[align] = AlignWord(align);
}

QString HomePageAddress()
{
    const QString address = ReadSetting(QStringLiteral("General"), QStringLiteral("HomePageAddress"));
    if (address.isEmpty() || address == QLatin1String("ERROR"))
        return QString::fromLatin1(DefaultHomePageAddress);
    return address;
}

QString LogoHTML()
{
    return QStringLiteral("<BR><BR><A HREF=\"") + HomePageAddress()
           + QStringLiteral("\"><IMG SRC=\"graphics/button.gif\"></A>");
}

QString AlignWord(int align)
{
    return align >= 1 && align <= 3 ? LoadStr(12 + align) : QString();
}

void ParaHTML(TWebChunk &chunk)
{
    refreshFragment<bkPara>(chunk);
}
void LinkHTML(TWebChunk &chunk)
{
    refreshFragment<bkLink>(chunk);
}
void ImageHTML(TWebChunk &chunk, bool exportPage, ExportSink *sink)
{
    refreshFragment<bkImage>(chunk, exportPage ? sink : nullptr);
}
void HeadingHTML(TWebChunk &chunk)
{
    refreshFragment<bkHeading>(chunk);
}
void EmailHTML(TWebChunk &chunk)
{
    refreshFragment<bkEmail>(chunk);
}
void LineHTML(TWebChunk &chunk)
{
    refreshFragment<bkLine>(chunk);
}

void BlockHTML(TWebChunk &chunk, bool exportPage, ExportSink *sink)
{
    chunk.HTML.clear();
    chunk.HTML.reserve(estimatedSize(chunk));
    appendBlock(chunk.HTML, chunk, AlignWords(), exportPage ? sink : nullptr);
}

QString BuildBodyWithStyle(const TStyleChunk &style)
{
    const auto colour = [](const char *attribute, quint32 value) {
        return u' ' + QLatin1String(attribute) + QStringLiteral("=\"#") + ColorToHex(value) + QT;
    };
    QString tag = QStringLiteral("<BODY");
    if (!style.Background.isEmpty())
        tag += QStringLiteral(" BACKGROUND=\"") + style.Background.toLower().replace(u'\\', u'/') + QT;
    tag += colour("BGCOLOR", style.BgColor);
    tag += colour("TEXT", style.TextColor);
    tag += colour("LINK", style.LinkColor);
    tag += colour("ALINK", style.ActiveColor);
    tag += colour("VLINK", style.VisitedColor);
    tag += u'>' + CRLF;
    return tag;
}

const QString PhoneHeadLines
    = QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                     "<style>img{max-width:100%;height:auto}</style>\r\n");

namespace {

void appendHead(QString &page, const QString &pageTitle, bool fitPhones, const QString &bodyLine)
{
    page += L1("<HTML>\r\n<HEAD>\r\n");
    append(page, L1("<TITLE>"), pageTitle, L1("</TITLE>\r\n"));
    page += L1("<META NAME=\"Generator\" CONTENT=\"Quomar Velmora V1.0 (Win95)\">\r\n");
    page += L1("<META NAME=\"Description\" CONTENT=\"Quomar Velmora Document\">\r\n");
    if (fitPhones)
        page += PhoneHeadLines;
    page += L1("</HEAD>\r\n");
    page += bodyLine;
}

void appendTail(QString &page, bool logo, const QString &logoHtml)
{
    if (logo)
        append(page, L1("<CENTER>"), logoHtml, L1("</CENTER>\r\n"));
    page += L1("</BODY>\r\n</HTML>\r\n");
}

const QString PlainBodyLine = QStringLiteral("<BODY>\r\n");

}  // namespace

PageWriter::PageWriter(bool logo, bool fitPhones)
    : m_logo(logo), m_fitPhones(fitPhones), m_logoHtml(logo ? LogoHTML() : QString())
{ }

QString PageWriter::head(const QString &pageTitle) const
{
    QString page;
    appendHead(page, pageTitle, m_fitPhones, PlainBodyLine);
    return page;
}

void PageWriter::appendBlock(QString &out, const TWebChunk &chunk) const
{
    velmora::appendBlock(out, chunk, m_words, nullptr);
    out += L1("\r\n");
}

QString PageWriter::tail() const
{
    QString page;
    appendTail(page, m_logo, m_logoHtml);
    return page;
}

QString BuildPageHTML(const QString &pageTitle, const std::vector<std::unique_ptr<TWebChunk>> &blocks,
                      const TStyleChunk *style, bool logo, bool exportPage, ExportSink *sink, bool fitPhones)
{
    if (!exportPage)
        sink = nullptr;

    // The page is reserved once and built by appending each fragment in
    // place; each block's HTML field is then copied out of the page.
    qsizetype estimate = pageTitle.size() + 512 + (fitPhones ? PhoneHeadLines.size() : 0);
    for (const auto &chunk : blocks)
        estimate += estimatedSize(*chunk) + 2;
    const QString logoHtml = logo ? LogoHTML() : QString();
    estimate += logoHtml.size();

    const AlignWords words;
    QString page;
    page.reserve(estimate);
    appendHead(page, pageTitle, fitPhones,
               exportPage && style ? BuildBodyWithStyle(*style) + CRLF : PlainBodyLine);
    for (const auto &chunk : blocks) {
        const qsizetype start = page.size();
        appendBlock(page, *chunk, words, sink);
        chunk->HTML = QStringView(page).sliced(start).toString();
        page += L1("\r\n");
    }
    appendTail(page, logo, logoHtml);

    if (sink) {
        if (logo)
            sink->copyLogo();
        if (style)
            sink->copyBackground(*style);
    }
    return page;
}

}  // namespace velmora
