/*
 * Checks that an address is one a browser should be sent to, and builds the local HTML page that
 * redirects there at once.
 */
#include "base/browserhandoff.h"

#include "base/stringhelpers.h"

#include <QUrl>

namespace velmora {

bool IsOpenableAddress(const QString &address)
{
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // "mailto:x@y" passes because its path is "x@y"; a bare "mailto:" does not.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    // "http:foo" parses but has no host, so it is rejected.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
        return !url.host().isEmpty();
    return false;
}

QString RefreshPageText(const QString &address)
{
    // toHtmlEscaped turns quotes into entities, so the address cannot end the content attribute
    // early.
    return QStringLiteral("<html>") + CRLF
           + QStringLiteral("<head><meta http-equiv=\"refresh\" content=\"0; URL=") + address.toHtmlEscaped()
           + QStringLiteral("\">") + CRLF + QStringLiteral("<title>Preview</title>") + CRLF
           + QStringLiteral("</head>") + CRLF + QStringLiteral("<BODY>") + CRLF + QStringLiteral("</body>")
           + CRLF + QStringLiteral("</html>") + CRLF;
}

}  // namespace velmora
