#include "html/htmledits.h"

#include "base/stringhelpers.h"
#include "html/pagegenerator.h"
#include "styles/stylechunk.h"

namespace velmora {

namespace {

// Whether `startMark` occurs and `endMark` follows it: only then is the
// span edit made.
bool hasSpan(const QString &html, const QString &startMark, const QString &endMark)
{
    const qsizetype start = html.indexOf(startMark);
    return start >= 0 && html.indexOf(endMark, start + startMark.size()) >= 0;
}

QString replaceSpanIfPresent(const QString &html, const QString &startMark, const QString &endMark,
                             const QString &replacement)
{
    if (!hasSpan(html, startMark, endMark))
        return html;
    return ReplaceSpan(html, startMark, endMark, replacement);
}

// Where the page's own body tag starts: the first "<BODY" behind the head,
// or -1. The title is passed over first, so that "<BODY" or "</HEAD>"
// typed into it is taken for text, as it is.
qsizetype bodyTagStart(const QString &html)
{
    static const QString titleStart = QStringLiteral("<TITLE>");
    static const QString titleEnd = QStringLiteral("</TITLE>");
    static const QString headEnd = QStringLiteral("</HEAD>");
    static const QString bodyStart = QStringLiteral("<BODY");
    qsizetype from = 0;
    // Only a title that opens before any body tag and head end is the
    // page's own.
    const qsizetype title = html.indexOf(titleStart);
    const qsizetype firstBody = html.indexOf(bodyStart);
    const qsizetype firstHeadEnd = html.indexOf(headEnd);
    if (title >= 0 && (firstBody < 0 || title < firstBody) && (firstHeadEnd < 0 || title < firstHeadEnd)) {
        const qsizetype end = html.indexOf(titleEnd, title + titleStart.size());
        if (end >= 0)
            from = end + titleEnd.size();
    }
    const qsizetype head = html.indexOf(headEnd, from);
    if (head >= 0)
        from = head + headEnd.size();
    return html.indexOf(bodyStart, from);
}

}  // namespace

QString PutBodyTag(const QString &html, const TStyleChunk *style)
{
    const qsizetype start = bodyTagStart(html);
    const qsizetype end = start < 0 ? -1 : html.indexOf(u'>', start);
    if (end < 0)
        return html;
    const QString tag
        = style ? ReplaceAll(BuildBodyWithStyle(*style), CRLF, QString()) : QStringLiteral("<BODY>");
    return QString(html).replace(start, end + 1 - start, tag);
}

QString ReplaceTitle(const QString &html, const QString &title)
{
    return replaceSpanIfPresent(html, QStringLiteral("<TITLE>"), QStringLiteral("</TITLE>"),
                                QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"));
}

QString InsertLogo(const QString &html)
{
    return replaceSpanIfPresent(html, QStringLiteral("</BODY>"), QStringLiteral("</HTML>"),
                                QStringLiteral("<CENTER>") + LogoHTML()
                                    + QStringLiteral("</CENTER>\r\n</BODY>\r\n</HTML>\r\n"));
}

QString RemoveLogo(const QString &html)
{
    return replaceSpanIfPresent(html, QStringLiteral("<CENTER>") + LogoHTML(), QStringLiteral("</CENTER>"),
                                QString());
}

}  // namespace velmora
