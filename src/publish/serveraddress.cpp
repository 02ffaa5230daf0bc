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
    TextBadBucket = 11600,
    TextBadGitAddress = 11601,
};

struct Scheme {
    const char *prefix;
    ServerProtocol protocol;
    int port;
};

// port() falls back to the port column here; since no prefix is the start of another, the order of
// the entries does not matter.
const Scheme Schemes[] = {
    {"ftp://", ServerProtocol::Ftp, 21},
    {"ftpes://", ServerProtocol::FtpTls, 21},
    {"ftps://", ServerProtocol::FtpImplicitTls, 990},
    {"sftp://", ServerProtocol::Sftp, 22},
};

bool hostCharacter(QChar c)
{
    // Letters and digits count only below 128, so a non-ASCII name is refused; "/", "@" and blanks
    // are not host characters, so a path or a user part makes the address fail.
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
        // Brackets must enclose at least one character and appear once each: "[]" and "[[::1]]"
        // are both refused.
        if (close < 2 || text.indexOf(u'[', 1) >= 0 || text.indexOf(u']', close + 1) >= 0)
            return false;
        host = text.left(close + 1);
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return true;
        if (!rest.startsWith(u':'))
            return false;
        bool ok = false;
        // Example: "[::1]:2121" gives host "[::1]" and port 2121; a port of 0, one above 65535 or
        // one that is not a number is refused.
        port = rest.mid(1).toInt(&ok);
        return ok && port >= 1 && port <= 65535;
    }
    if (text.contains(u'[') || text.contains(u']'))
        return false;
    // With two or more colons the whole text is the address and carries no port, so "::1" becomes
    // "[::1]" with port 0.
    if (colons > 1) {  // a bare IPv6 address
        host = u'[' + text + u']';
        return true;
    }
    // Example: "example.com:2121" splits into host "example.com" and port 2121; ":2121" has an
    // empty host and "example.com:" an unreadable port, and both are refused.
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

// A bucket name as S3-compatible services accept it in a path or a host
// name: 3 to 63 small letters, digits, dots and dashes, a letter or digit at
// both ends.
bool isBucketName(const QString &name)
{
    const auto letterOrDigit = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); };
    // Examples: "my-site" passes, "ab" is too short, "-site" starts with a dash and "My.Site" has
    // capitals.
    if (name.size() < 3 || name.size() > 63 || !letterOrDigit(name.front()) || !letterOrDigit(name.back()))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](QChar c) { return letterOrDigit(c) || c == u'.' || c == u'-'; });
}

// "s3://bucket[/prefix]": the prefix is a folder in the bucket, kept
// without slashes at either end; it may not climb out with "..".
bool parseS3(const QString &rest, ServerAddress &address)
{
    const qsizetype slash = rest.indexOf(u'/');
    address.Protocol = ServerProtocol::S3;
    address.Bucket = slash < 0 ? rest : rest.left(slash);
    QString prefix = slash < 0 ? QString() : rest.mid(slash + 1);
    // Trailing slashes are trimmed first, so "my-bucket/site/blog/" keeps the prefix "site/blog";
    // a slash left at the front, as in "my-bucket//x", is refused below.
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    address.Prefix = prefix;
    const QStringList parts = prefix.split(u'/', Qt::SkipEmptyParts);
    // Both "." and ".." segments are refused, so the prefix always names the literal folder
    // written.
    const bool climbs = parts.contains(QLatin1String("..")) || parts.contains(QLatin1String("."));
    return isBucketName(address.Bucket) && !climbs && !prefix.contains(QLatin1String("//"))
           && !prefix.startsWith(u'/') && std::none_of(prefix.begin(), prefix.end(), [](QChar c) {
                  return c.category() == QChar::Other_Control;
              });
}

// "git+ssh://[user@]host[:port]/path", "git+https://host[:port]/path" or
// "git+file:///path": what follows "git+" is what Git itself reads.
bool parseGit(const QString &text, ServerAddress &address)
{
    address.Protocol = ServerProtocol::GitPages;
    // Only "git+" is cut; the rest keeps its scheme and is parsed strictly, and a query or a
    // fragment refuses it.
    const QString remote = text.mid(qsizetype(qstrlen("git+")));
    const QUrl url(remote, QUrl::StrictMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        // A file remote may carry no host; the cleaned folder rebuilds the remote, and the root
        // folder itself is refused.
        if (!remote.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive) || !url.host().isEmpty())
            return false;
        address.Folder = QDir::cleanPath(url.toLocalFile());
        address.GitRemote = QStringLiteral("file://") + address.Folder;
        return QDir::isAbsolutePath(address.Folder) && address.Folder != QLatin1String("/");
    }
    if (scheme != QLatin1String("ssh") && scheme != QLatin1String("https"))
        return false;
    // The path needs at least two characters, such as "/x", and a password in the URL refuses the
    // address, while a user name may stay.
    if (url.host().isEmpty() || url.path().size() < 2 || url.password() != QString())
        return false;
    address.Host = url.host().contains(u':') ? u'[' + url.host() + u']' : url.host();
    address.Port = url.port(0);
    address.GitRemote = url.toString(QUrl::FullyEncoded);
    return true;
}

}  // namespace

int ServerAddress::port() const
{
    if (Port > 0)
        return Port;
    if (Protocol == ServerProtocol::S3)
        return 443;
    // Git uses 22 only for an ssh remote and 443 for any other.
    if (Protocol == ServerProtocol::GitPages)
        return GitRemote.startsWith(QLatin1String("ssh:")) ? 22 : 443;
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
        // A decoded "%00" would put a NUL in the path, which is refused.
        if (!QDir::isAbsolutePath(folder) || folder.contains(QChar(u'\0')))
            return refuse(TextBadFolder);
        address.Protocol = ServerProtocol::Folder;
        address.Folder = folder;
        return true;
    }

    if (rest.startsWith(QLatin1String("s3://"), Qt::CaseInsensitive))
        return parseS3(rest.mid(qsizetype(qstrlen("s3://"))), address) || refuse(TextBadBucket);
    if (rest.startsWith(QLatin1String("git+"), Qt::CaseInsensitive))
        return parseGit(rest, address) || refuse(TextBadGitAddress);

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
