#include "publish/serveraddress.h"

#include "base/stringtable.h"

#include <algorithm>
#include <QDir>
#include <QUrl>

namespace velmora {

namespace {

enum Text {
    TextBadAddress = 9301,
    TextUnknownScheme = 9600,
    TextBadFolder = 9601,
};

struct Scheme {
    const char *prefix;
    ServerProtocol protocol;
    int port;
};

const Scheme Schemes[] = {
    {"ftp://", ServerProtocol::Ftp, 21},
    {"ftpes://", ServerProtocol::FtpTls, 21},
    {"ftps://", ServerProtocol::FtpImplicitTls, 990},
    {"sftp://", ServerProtocol::Sftp, 22},
};

bool hostCharacter(QChar c)
{
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'.' || c == u'-' || c == u'_' || c == u':'
           || c == u'[' || c == u']';
}

// "host", "host:port", "[v6]:port" or a bare v6 address.
bool splitHost(const QString &text, QString &host, int &port)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), hostCharacter))
        return false;
    const qsizetype colons = text.count(u':');
    port = 0;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 2 || text.indexOf(u'[', 1) >= 0 || text.indexOf(u']', close + 1) >= 0)
            return false;
        host = text.left(close + 1);
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return true;
        if (!rest.startsWith(u':'))
            return false;
        bool ok = false;
        port = rest.mid(1).toInt(&ok);
        return ok && port >= 1 && port <= 65535;
    }
    if (text.contains(u'[') || text.contains(u']'))
        return false;
    if (colons > 1) {  // a bare IPv6 address
        host = u'[' + text + u']';
        return true;
    }
    host = text.section(u':', 0, 0);
    if (host.isEmpty())
        return false;
    if (colons == 1) {
        bool ok = false;
        port = text.section(u':', 1).toInt(&ok);
        return ok && port >= 1 && port <= 65535;
    }
    return true;
}

}  // namespace

int ServerAddress::port() const
{
    if (Port > 0)
        return Port;
    for (const Scheme &scheme : Schemes)
        if (scheme.protocol == Protocol)
            return scheme.port;
    return 0;
}

QString ServerAddress::hostAndPort() const
{
    return Host + u':' + QString::number(port());
}

bool ParseServerAddress(const QString &text, ServerAddress &address, QString *problem)
{
    const auto refuse = [&](int id, const QString &second = QString()) {
        if (problem)
            *problem
                = second.isNull() ? LoadStr(id).arg(text.trimmed()) : LoadStr(id).arg(text.trimmed(), second);
        return false;
    };
    address = ServerAddress();
    QString rest = text.trimmed();

    if (rest.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // Only a local absolute path: "file:///path", nothing on another host.
        // The path is taken as the user typed it (spaces, "#" and all), with
        // any percent-encoding ("%20") undone.
        if (!rest.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
            return refuse(TextBadFolder);
        const QString folder
            = QDir::cleanPath(QUrl::fromPercentEncoding(rest.mid(qsizetype(qstrlen("file://"))).toUtf8()));
        if (!QDir::isAbsolutePath(folder) || folder.contains(QChar(u'\0')))
            return refuse(TextBadFolder);
        address.Protocol = ServerProtocol::Folder;
        address.Folder = folder;
        return true;
    }

    bool schemeFound = false;
    for (const Scheme &scheme : Schemes) {
        if (rest.startsWith(QLatin1String(scheme.prefix), Qt::CaseInsensitive)) {
            address.Protocol = scheme.protocol;
            rest = rest.mid(qsizetype(qstrlen(scheme.prefix)));
            schemeFound = true;
            break;
        }
    }
    if (!schemeFound) {
        const qsizetype schemeEnd = rest.indexOf(QLatin1String("://"));
        if (schemeEnd > 0)
            return refuse(TextUnknownScheme, rest.left(schemeEnd + 3));
    }
    while (rest.endsWith(u'/'))
        rest.chop(1);
    if (!splitHost(rest, address.Host, address.Port))
        return refuse(TextBadAddress);
    return true;
}

}  // namespace velmora
