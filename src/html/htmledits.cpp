#include "html/htmledits.h"

#include "html/pagegenerator.h"
#include "shell/stringhelpers.h"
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

}  // namespace

QString PutBodyTag(const QString &html, const TStyleChunk *style)
{
    const QString tag = style ? ReplaceAll(BuildBodyWithStyle(*style), CRLF, QString())
                              : QStringLiteral("<BODY>");
    return replaceSpanIfPresent(html, QStringLiteral("<BODY"), QStringLiteral(">"), tag);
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
    return replaceSpanIfPresent(html, QStringLiteral("<CENTER>") + LogoHTML(),
                                QStringLiteral("</CENTER>"), QString());
}

}  // namespace velmora
