/*
 * Holds the functions behind the server wizard: building a site's web address from a preset
 * template, completing GeoCities records, taking a typed password, and mapping between a protocol
 * choice plus typed text and a stored address. AddressWithProtocol and ProtocolOfAddress share one
 * scheme table, and ProtocolOfAddress takes the first prefix that matches.
 */
#include "publish/serverwizardrules.h"

#include "base/stringhelpers.h"
#include "publish/siteaddress.h"

namespace velmora {

bool IsGeoCities(const QString &name)
{
    return name.compare(QLatin1String("geocities"), Qt::CaseInsensitive) == 0;
}

QString BuildURL(const ISPDetails *preset, const QString &address, const QString &directory,
                 const QString &login, const QString &neighbourhood, const QString &geoNumber)
{
    if (!preset)
        return DefaultSiteAddress(address, directory, login);
    if (IsGeoCities(preset->Name)) {
        const QString withPlace
            = ReplaceAllNoCase(preset->URL, QStringLiteral("%neighbourhood%"), neighbourhood);
        return ReplaceAllNoCase(withPlace, QStringLiteral("%geonumber%"), geoNumber);
    }
    const QString withLogin = ReplaceAllNoCase(preset->URL, QStringLiteral("%login%"), login);
    return ReplaceAllNoCase(withLogin, QStringLiteral("%host%"), ServerHost(address));
}

void CompleteGeoCities(tWWWServerType1 &server, const ISPDetails &preset, const QString &neighbourhood,
                       const QString &geoNumber)
{
    // Directory is set before BuildURL, and the URL uses the record's current Address and
    // UserName, so callers must set those first.
    server.Directory = preset.Directory;
    server.ExtendedA = neighbourhood;
    server.ExtendedB = geoNumber;
    server.URL
        = BuildURL(&preset, server.Address, server.Directory, server.UserName, neighbourhood, geoNumber);
}

void SetTypedPassword(tWWWServerType1 &server, const QString &password)
{
    if (password.isEmpty())
        return;
    server.Password = password;
    // Clearing the unreadable state makes the next save pass the new password to the keeper
    // instead of writing the old stored text back.
    server.PasswordUnreadable = false;
    server.StoredPassword.clear();
    server.PasswordProblem.clear();
}

namespace {

struct ProtocolScheme {
    WizardProtocol protocol;
    QLatin1String scheme;
};

// The scheme each protocol is stored with; plain FTP is stored bare.
const ProtocolScheme Schemes[] = {
    {WizardProtocol::FtpTls, QLatin1String("ftpes://")}, {WizardProtocol::Sftp, QLatin1String("sftp://")},
    {WizardProtocol::Folder, QLatin1String("file://")},  {WizardProtocol::S3, QLatin1String("s3://")},
    {WizardProtocol::GitPages, QLatin1String("git+")},   {WizardProtocol::Ftp, QLatin1String("ftp://")},
};

}  // namespace

QString AddressWithProtocol(WizardProtocol protocol, const QString &typed)
{
    if (protocol == WizardProtocol::GitPages)
        return typed.isEmpty() || typed.startsWith(QLatin1String("git+"), Qt::CaseInsensitive)
                   ? typed
                   : QStringLiteral("git+") + typed;
    if (typed.isEmpty() || typed.contains(QLatin1String("://")) || protocol == WizardProtocol::Ftp)
        return typed;
    for (const ProtocolScheme &each : Schemes) {
        if (each.protocol == protocol)
            return each.scheme + typed;
    }
    return typed;
}

WizardProtocol ProtocolOfAddress(const QString &address, QString *shown)
{
    *shown = address;
    if (address.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive))
        return WizardProtocol::FtpTls;
    for (const ProtocolScheme &each : Schemes) {
        if (address.startsWith(each.scheme, Qt::CaseInsensitive)) {
            *shown = address.mid(each.scheme.size());
            return each.protocol;
        }
    }
    return WizardProtocol::Ftp;
}

bool PresetNamesServer(const ISPDetails &preset)
{
    QString shown;
    ProtocolOfAddress(preset.Address.trimmed(), &shown);
    return !shown.isEmpty();
}

QString AddressFromPreset(const ISPDetails &preset, const QString &typed)
{
    if (PresetNamesServer(preset))
        return preset.Address;
    QString unused;
    return AddressWithProtocol(ProtocolOfAddress(preset.Address.trimmed(), &unused), typed);
}

}  // namespace velmora
