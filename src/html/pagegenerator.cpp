#include "html/pagegenerator.h"

#include "base/settingsstore.h"
#include "base/stringhelpers.h"
#include "base/stringtable.h"
#include "html/exportsink.h"
#include "styles/stylechunk.h"

namespace velmora {

namespace {

const QString QT = QStringLiteral("\"");
const QString BR = QStringLiteral("<BR>");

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

}  // namespace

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
    const TBlockPara *para = chunk.Para();
    chunk.HTML.clear();
    if (!para)
        return;
    QString &html = chunk.HTML;
    html.reserve(para->Text.size() + 64);
    if (para->Align != 0)
        html += QStringLiteral("<P ALIGN=") + AlignWord(para->Align) + u'>' + CRLF;
    // Each CR LF line break of the text becomes <BR> CR LF.
    html += ReplaceAll(para->Text, QStringLiteral("\r"), QStringLiteral("<BR>\r"));
    if (para->Align != 0)
        html += QStringLiteral("</P>") + CRLF;
    if (para->NewLine != 0)
        html += BR + CRLF;
}

void LinkHTML(TWebChunk &chunk)
{
    const TBlockLink *link = chunk.Link();
    chunk.HTML.clear();
    if (!link)
        return;
    QString &html = chunk.HTML;
    html.reserve(link->PreText.size() + link->URL.size() + link->LinkText.size()
                 + link->PostText.size() + 64);
    if (link->Align != 0)
        html += QStringLiteral("<DIV ALIGN=") + AlignWord(link->Align) + u'>' + CRLF;
    html += link->PreText + QStringLiteral(" <A HREF=\"") + link->URL + QStringLiteral("\">")
            + link->LinkText + QStringLiteral("</A> ") + link->PostText + CRLF;
    if (link->Align != 0)
        html += QStringLiteral("</DIV>") + CRLF;
    if (link->NewLine != 0)
        html += BR + CRLF;
}

void EmailHTML(TWebChunk &chunk)
{
    const TBlockEmail *email = chunk.Email();
    chunk.HTML.clear();
    if (!email)
        return;
    QString &html = chunk.HTML;
    html.reserve(email->PreText.size() + email->Address.size() + email->LinkText.size()
                 + email->PostText.size() + 64);
    if (email->Align != 0)
        html += QStringLiteral("<DIV ALIGN=") + AlignWord(email->Align) + u'>' + CRLF;
    html += email->PreText + QStringLiteral(" <A HREF=\"mailto:") + email->Address
            + QStringLiteral("\">") + email->LinkText + QStringLiteral("</A> ") + email->PostText
            + CRLF;
    // Unlike a Link block, no line break follows the closing tag.
    if (email->Align != 0)
        html += QStringLiteral("</DIV>");
    if (email->NewLine != 0)
        html += BR + CRLF;
}

void ImageHTML(TWebChunk &chunk, bool exportPage, ExportSink *sink)
{
    const TBlockImage *image = chunk.Image();
    chunk.HTML.clear();
    if (!image)
        return;
    QString &html = chunk.HTML;
    html.reserve(image->FileName.size() + image->LinkURL.size() + image->AltText.size() + 128);
    const bool centred = image->Align == AlignCenter;
    // "http://" alone is the panel's untouched default, not a link.
    const bool isLink = !image->LinkURL.isEmpty() && image->LinkURL != DefaultURL;
    if (centred)
        html += QStringLiteral("<CENTER>") + CRLF;
    if (isLink)
        html += QStringLiteral("<A HREF=\"") + image->LinkURL + QStringLiteral("\">") + CRLF;
    html += QStringLiteral("<IMG SRC=\"") + QString(image->FileName).replace(u'\\', u'/') + QT;
    if (!image->Height.isEmpty())
        html += QStringLiteral(" HEIGHT=") + image->Height;
    if (!image->Width.isEmpty())
        html += QStringLiteral(" WIDTH=") + image->Width;
    if (image->Align == AlignLeft || image->Align == AlignRight)
        html += QStringLiteral(" ALIGN=") + AlignWord(image->Align);
    if (!image->AltText.isEmpty())
        html += QStringLiteral(" ALT=\"") + image->AltText + QT;
    html += u'>' + CRLF;
    if (isLink)
        html += QStringLiteral("</A>") + CRLF;
    if (centred)
        html += QStringLiteral("</CENTER>") + CRLF;
    if (image->NewLine != 0)
        html += BR + CRLF;
    if (exportPage && sink)
        sink->copyImage(image->FileName);
}

void HeadingHTML(TWebChunk &chunk)
{
    const TBlockHeading *heading = chunk.Heading();
    chunk.HTML.clear();
    if (!heading)
        return;
    const QChar level = levelDigit(heading->Size, DefaultHeadingSize.at(0));
    QString &html = chunk.HTML;
    html.reserve(heading->Text.size() + 32);
    html += QStringLiteral("<H") + level;
    if (heading->Align != 0)
        html += QStringLiteral(" ALIGN=") + AlignWord(heading->Align);
    html += u'>' + heading->Text + QStringLiteral("</H") + level + u'>' + CRLF;
}

void LineHTML(TWebChunk &chunk)
{
    const TBlockLine *line = chunk.Line();
    chunk.HTML.clear();
    if (!line)
        return;
    QString &html = chunk.HTML;
    html += QStringLiteral("<HR");
    if (!line->Width.isEmpty())
        html += QStringLiteral(" WIDTH=") + line->Width + u'%';
    html += QStringLiteral(" SIZE=") + levelDigit(line->Thickness, DefaultLineThickness.at(0));
    html += u'>' + CRLF;
}

void BlockHTML(TWebChunk &chunk, bool exportPage, ExportSink *sink)
{
    switch (chunk.Kind()) {
    case bkPara: ParaHTML(chunk); break;
    case bkLink: LinkHTML(chunk); break;
    case bkImage: ImageHTML(chunk, exportPage, sink); break;
    case bkHeading: HeadingHTML(chunk); break;
    case bkEmail: EmailHTML(chunk); break;
    case bkLine: LineHTML(chunk); break;
    }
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

QString BuildPageHTML(const QString &pageTitle, const std::vector<std::unique_ptr<TWebChunk>> &blocks,
                      const TStyleChunk *style, bool logo, bool exportPage, ExportSink *sink)
{
    if (!exportPage)
        sink = nullptr;

    // The fragments first, so that the page can be reserved once and built
    // by appending: generation stays linear in the size of the page.
    qsizetype fragmentsSize = 0;
    for (const auto &chunk : blocks) {
        BlockHTML(*chunk, exportPage, sink);
        fragmentsSize += chunk->HTML.size() + 2;
    }
    const QString logoHtml = logo ? LogoHTML() : QString();

    QString page;
    page.reserve(fragmentsSize + pageTitle.size() + logoHtml.size() + 512);
    page += QStringLiteral("<HTML>\r\n<HEAD>\r\n");
    page += QStringLiteral("<TITLE>") + pageTitle + QStringLiteral("</TITLE>\r\n");
    page += QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Quomar Velmora V1.0 (Win95)\">\r\n");
    page += QStringLiteral("<META NAME=\"Description\" CONTENT=\"Quomar Velmora Document\">\r\n");
    page += QStringLiteral("</HEAD>\r\n");
    if (exportPage && style)
        page += BuildBodyWithStyle(*style) + CRLF;
    else
        page += QStringLiteral("<BODY>\r\n");
    for (const auto &chunk : blocks) {
        page += chunk->HTML;
        page += CRLF;
    }
    if (logo)
        page += QStringLiteral("<CENTER>") + logoHtml + QStringLiteral("</CENTER>\r\n");
    page += QStringLiteral("</BODY>\r\n</HTML>\r\n");

    if (sink) {
        if (logo)
            sink->copyLogo();
        if (style)
            sink->copyBackground(*style);
    }
    return page;
}

}  // namespace velmora
