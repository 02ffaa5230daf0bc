/*
 * Builds the style wizard's preview page as one HTML string. The page has a body tag carrying the
 * style's five colours and, when one is given, the background text as it stands. Below it come
 * four centred lines, each drawn in one of the four text colours and labelled with its interface
 * text. Every colour attribute is the quoted ColorToHex text, and every line ends in CRLF.
 */
#include "styles/stylepreview.h"

#include "base/stringhelpers.h"
#include "base/stringtable.h"

namespace velmora {

namespace {

// Interface texts naming the four text colours.
constexpr int DocumentTextId = 513;
constexpr int ActiveLinkId = 514;
constexpr int VisitedLinkId = 515;
constexpr int StandardLinkId = 516;

QString quoted(quint32 colour)
{
    return u'"' + ColorToHex(colour) + u'"';
}

// Each line is the opening markup in `start`, then a FONT tag in the colour, then the label with a
// space on either side.
QString colourLine(const QString &start, quint32 colour, int textId)
{
    return start + QStringLiteral("<FONT COLOR=") + quoted(colour) + QStringLiteral("> ") + LoadStr(textId)
           + QStringLiteral(" </FONT>") + CRLF;
}

}  // namespace

QString StylePreviewHTML(const TStyleChunk &style, const QString &background)
{
    QString html = QStringLiteral("<HTML>") + CRLF + QStringLiteral("<BODY");
    // An empty background writes no BACKGROUND attribute, so the page shows BGCOLOR alone.
    if (!background.isEmpty())
        html += QStringLiteral(" BACKGROUND=\"") + background + u'"';
    html += QStringLiteral(" BGCOLOR=") + quoted(style.BgColor) + QStringLiteral(" TEXT=")
            + quoted(style.TextColor) + QStringLiteral(" LINK=") + quoted(style.LinkColor)
            + QStringLiteral(" ALINK=") + quoted(style.ActiveColor) + QStringLiteral(" VLINK=")
            + quoted(style.VisitedColor) + u'>' + CRLF;
    html += QStringLiteral("<CENTER><BOLD>") + CRLF;
    html += colourLine(QStringLiteral("<P><BR>"), style.TextColor, DocumentTextId);
    html += colourLine(QStringLiteral("<P> "), style.LinkColor, StandardLinkId);
    html += colourLine(QStringLiteral("<P> "), style.ActiveColor, ActiveLinkId);
    html += colourLine(QStringLiteral("<P> "), style.VisitedColor, VisitedLinkId);
    html += QStringLiteral("</CENTER></BOLD>") + CRLF + QStringLiteral("</BODY>") + CRLF
            + QStringLiteral("</HTML>");
    return html;
}

}  // namespace velmora
