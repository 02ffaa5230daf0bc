// velmora-cli server add NAME --address A [--directory D] [--user U] [--key FILE]
//                        [--password-stdin] [--url U] [--flat] [--isp PRESET]
// velmora-cli server list
// velmora-cli server remove NAME
// velmora-cli server secrets --to-keychain | --to-file
// velmora-cli server trust NAME FINGERPRINT
// (each also takes --home DIR and --settings FILE)
//
// Keeps the server list the send stage offers. Passwords (and the
// passphrase of a --key) are read from the standard input only, never from
// the command line, and never printed.
//
// "trust" is the user's decision on a key or certificate the upload
// refused: the server is asked which one it shows now, and only when that
// is the fingerprint given is it trusted for the server (an SFTP host key
// in the known-hosts file, a TLS certificate in the server's settings).
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "cli/clicommand.h"
#include "cli/clifolders.h"
#include "cli/secretinput.h"
#include "cli/serversecrets.h"
#include "publish/isppresets.h"
#include "publish/serveraddress.h"
#include "publish/serverstore.h"
#include "publish/servertrust.h"
#include "publish/serverwizardrules.h"
#include "publish/sessionfactory.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::cli {

extern const char ServerUsage[]
    = "usage: velmora-cli server add NAME [--address ADDRESS] [--directory DIR] [--user USER]\n"
      "                          [--key FILE] [--password-stdin] [--url URL] [--flat] [--isp PRESET]\n"
      "       velmora-cli server list\n"
      "       velmora-cli server remove NAME\n"
      "       velmora-cli server secrets --to-keychain | --to-file\n"
      "       velmora-cli server trust NAME FINGERPRINT\n"
      "       (each with [--home DIR] [--settings FILE])\n"
      "ADDRESS: HOST[:PORT], ftp://, ftpes:// (FTP with TLS), ftps:// (implicit TLS) or\n"
      "sftp:// followed by HOST[:PORT], or file:///FOLDER\n"
      "list shows where each password is kept: keychain, sealed file or none.\n"
      "secrets moves every stored password into the desktop's keychain or into\n"
      "the key file beside the settings.\n";

namespace {

// How long `trust` waits for the server to show its key or certificate.
constexpr int TrustTimeoutSeconds = 15;

enum Text {
    TextKeyOnlyForSftp = 9621,
    TextKeyUnreadable = 9618,
    TextPlainFtpNote = 9622,
    TextNothingToTrust = 9623,
    TextNotAFingerprint = 9624,
    TextOtherFingerprint = 9625,
    TextTrusted = 9626,
    TextTrustNotStored = 9627,
};

int usageError(QTextStream &err, const QString &why)
{
    err << "velmora-cli server: " << why << '\n' << ServerUsage;
    return ExitUsage;
}

// A server's name in double quotes, on one line.
QString quotedName(const QString &name)
{
    const QString shown = ServerNameForDisplay(name);
    return shown == name ? u'"' + name + u'"' : shown;
}

// Saves the list, telling the user what happened to the key file and why a
// save failed.
bool saveServers(SettingsStore &store, const ServerList &servers, QTextStream &err)
{
    const ServerListSaveResult saved = SaveServerList(store, servers);
    for (const QString &notice : saved.Notices)
        err << "velmora-cli server: " << notice << '\n';
    if (!saved.Saved)
        err << "velmora-cli server: " << saved.Error << '\n';
    return saved.Saved;
}

// What `server add` was asked to add, as the command line gives it.
struct Addition {
    tWWWServerType1 Server;
    bool HaveAddress = false;
    bool HaveDirectory = false;
    bool HaveUrl = false;
    bool Flat = false;
    bool PasswordFromStdin = false;
    QString Isp;
};

// Reads the arguments of `server add`; false, with the reason, on wrong usage.
bool parseAddition(QStringList args, Addition &add, QString &why)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        why = QStringLiteral("add needs the server's name");
        return false;
    }
    tWWWServerType1 &server = add.Server;
    server.Name = args.takeFirst();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&](QString &into, bool *given = nullptr) {
            if (i + 1 >= args.size())
                return false;
            into = args.at(++i);
            if (given)
                *given = true;
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--address"))
            ok = value(server.Address, &add.HaveAddress);
        else if (arg == QLatin1String("--directory"))
            ok = value(server.Directory, &add.HaveDirectory);
        else if (arg == QLatin1String("--user"))
            ok = value(server.UserName);
        else if (arg == QLatin1String("--url"))
            ok = value(server.URL, &add.HaveUrl);
        else if (arg == QLatin1String("--isp"))
            ok = value(add.Isp);
        else if (arg == QLatin1String("--key"))
            ok = value(server.KeyFile);
        else if (arg == QLatin1String("--flat"))
            add.Flat = true;
        else if (arg == QLatin1String("--password-stdin"))
            add.PasswordFromStdin = true;
        else {
            why = QStringLiteral("unknown argument \"%1\"").arg(arg);
            return false;
        }
        if (!ok) {
            why = arg + QStringLiteral(" needs a value");
            return false;
        }
    }
    if (server.Address.isEmpty() && add.Isp.isEmpty()) {
        why = QStringLiteral("add needs --address or --isp");
        return false;
    }
    return true;
}

int addServer(Addition add, QTextStream &out, QTextStream &err)
{
    tWWWServerType1 &server = add.Server;
    if (const QString problem = ServerNameProblem(server.Name); !problem.isEmpty()) {
        err << "velmora-cli server: " << problem << '\n';
        return ExitFailure;
    }
    const QString &isp = add.Isp;
    server.FlatDir = add.Flat;
    if (!isp.isEmpty()) {
        const ISPList presets = LoadISPList();
        const int index = FindISP(presets, isp);
        if (index < 0) {
            err << "velmora-cli server: there is no ISP preset named \"" << isp << "\"\n";
            return ExitFailure;
        }
        const ISPDetails &preset = presets.at(index);
        server.ISP = preset.Name;
        // A preset of a kind of hosting names no server: --address names it,
        // reached by the preset's protocol unless it names its own.
        if (!add.HaveAddress || !PresetNamesServer(preset))
            server.Address = AddressFromPreset(preset, server.Address);
        if (!add.HaveDirectory)
            server.Directory = preset.Directory;
        if (!add.HaveUrl)
            server.URL
                = BuildURL(&preset, server.Address, server.Directory, server.UserName, QString(), QString());
        server.FlatDir = add.Flat || !preset.CreateDir;
    }
    if (server.Address.isEmpty())
        return usageError(
            err,
            QStringLiteral("the preset \"%1\" names no server: give its address with --address").arg(isp));
    ServerAddress address;
    QString problem;
    if (!ParseServerAddress(server.Address, address, &problem)) {
        err << "velmora-cli server: " << problem << '\n';
        return ExitFailure;
    }
    if (!server.KeyFile.isEmpty()) {
        if (address.Protocol != ServerProtocol::Sftp) {
            err << "velmora-cli server: " << LoadStr(TextKeyOnlyForSftp) << '\n';
            return ExitFailure;
        }
        const QFileInfo key(server.KeyFile);
        if (!key.isFile() || !key.isReadable()) {
            err << "velmora-cli server: " << LoadStr(TextKeyUnreadable).arg(server.KeyFile) << '\n';
            return ExitFailure;
        }
        server.KeyFile = key.absoluteFilePath();
    }
    if (add.PasswordFromStdin)
        server.Password = ReadSecretLine();
    if (address.Protocol == ServerProtocol::Ftp && !server.Password.isEmpty())
        err << "velmora-cli server: " << LoadStr(TextPlainFtpNote) << '\n';

    SettingsStore &store = SettingsStore::shared();
    ServerList servers = LoadServerList(store);
    for (const tWWWServerType1 &existing : servers) {
        if (existing.Name == server.Name) {
            err << "velmora-cli server: a server named " << quotedName(server.Name)
                << " exists already; remove it first\n";
            return ExitFailure;
        }
    }
    servers << server;
    if (!saveServers(store, servers, err))
        return ExitFailure;
    out << "Added server " << quotedName(server.Name) << " (" << server.Address << ")\n";
    return ExitOk;
}

int listServers(QTextStream &out, QTextStream &err)
{
    const ServerList servers = LoadServerList(SettingsStore::shared());
    for (const tWWWServerType1 &server : servers)
        out << ServerNameForDisplay(server.Name) << '\t' << server.Address << '\t'
            << PasswordPlaceName(ServerPasswordPlace(SettingsStore::shared(), server.Name)) << '\n';
    if (const QString unreadable = UnreadablePasswordsMessage(servers); !unreadable.isEmpty())
        err << unreadable << '\n';
    return ExitOk;
}

int removeServer(const QStringList &args, QTextStream &out, QTextStream &err)
{
    SettingsStore &store = SettingsStore::shared();
    ServerList servers = LoadServerList(store);
    const qsizetype before = servers.size();
    servers.removeIf([&](const tWWWServerType1 &s) { return s.Name == args.first(); });
    if (servers.size() == before) {
        err << "velmora-cli server: there is no server named " << quotedName(args.first()) << '\n';
        return ExitFailure;
    }
    if (!saveServers(store, servers, err))
        return ExitFailure;
    out << "Removed server " << quotedName(args.first()) << '\n';
    return ExitOk;
}

// `text` as one word for a POSIX shell.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

int trustServer(const QStringList &args, QTextStream &out, QTextStream &err)
{
    SettingsStore &store = SettingsStore::shared();
    ServerList servers = LoadServerList(store);
    const auto server = std::find_if(servers.begin(), servers.end(),
                                     [&](const tWWWServerType1 &s) { return s.Name == args.at(0); });
    if (server == servers.end()) {
        err << "velmora-cli server: there is no server named " << quotedName(args.at(0)) << '\n';
        return ExitFailure;
    }
    ServerAddress address;
    QString problem;
    if (!ParseServerAddress(server->Address, address, &problem)) {
        err << "velmora-cli server: " << problem << '\n';
        return ExitFailure;
    }
    if (address.Protocol != ServerProtocol::Sftp && !address.usesTls()) {
        err << "velmora-cli server: " << LoadStr(TextNothingToTrust).arg(server->Name, server->Address)
            << '\n';
        return ExitFailure;
    }
    const QString fingerprint = NormalizeFingerprint(args.at(1));
    if (fingerprint.isEmpty()) {
        err << "velmora-cli server: " << LoadStr(TextNotAFingerprint).arg(args.at(1)) << '\n';
        return ExitFailure;
    }

    // What the server shows now must be what the user checked.
    FtpOptions options;
    options.connectTimeoutSeconds = options.responseTimeoutSeconds = options.stallSeconds
        = TrustTimeoutSeconds;
    ServerIdentity shown;
    QString unseen;
    if (!FetchServerIdentity(server->Address, options, shown, unseen)) {
        err << "velmora-cli server: " << unseen << '\n';
        return ExitFailure;
    }
    if (shown.Fingerprint != fingerprint) {
        err << "velmora-cli server: "
            << LoadStr(TextOtherFingerprint).arg(address.hostAndPort(), shown.Fingerprint, fingerprint)
            << '\n';
        return ExitFailure;
    }

    const ServerListSaveResult stored
        = TrustServerIdentity(store, servers, int(server - servers.begin()), shown);
    for (const QString &notice : stored.Notices)
        err << "velmora-cli server: " << notice << '\n';
    if (!stored.Saved) {
        err << "velmora-cli server: " << LoadStr(TextTrustNotStored).arg(stored.Error) << '\n';
        return ExitFailure;
    }
    out << LoadStr(TextTrusted).arg(fingerprint, server->Name) << '\n';
    return ExitOk;
}

}  // namespace

QString TrustCommandLine(const QString &serverName, const QString &fingerprint)
{
    return QStringLiteral("velmora-cli server trust %1 %2").arg(shellQuoted(serverName), fingerprint);
}

int RunServer(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // The whole command line is checked before the home folder is made.
    QStringList args = arguments;
    FolderOptions folders;
    QString why;
    if (!TakeFolderOptions(args, folders, why))
        return usageError(err, why);
    if (args.isEmpty())
        return usageError(err, QStringLiteral("add, list, remove, trust or secrets?"));
    const QString action = args.takeFirst();
    Addition addition;
    if (action == QLatin1String("add")) {
        if (!parseAddition(args, addition, why))
            return usageError(err, why);
    } else if (action == QLatin1String("list")) {
        if (!args.isEmpty())
            return usageError(err, QStringLiteral("unknown argument \"%1\"").arg(args.first()));
    } else if (action == QLatin1String("remove")) {
        if (args.size() != 1)
            return usageError(err, QStringLiteral("remove needs the server's name and nothing else"));
    } else if (action == QLatin1String("secrets")) {
        if (!ParseSecretsArguments(args, why))
            return usageError(err, why);
    } else if (action == QLatin1String("trust")) {
        if (args.size() != 2)
            return usageError(err, QStringLiteral("trust needs the server's name and the fingerprint"));
    } else {
        return usageError(err, QStringLiteral("unknown action \"%1\"").arg(action));
    }

    if (!SetUpFolders(folders, why)) {
        err << "velmora-cli server: " << why << '\n';
        return ExitFailure;
    }
    // A list that cannot be read is not an empty one, and saving over it
    // would lose it.
    if (const QString problem = SettingsStore::shared().readProblem(); !problem.isEmpty()) {
        err << "velmora-cli server: " << problem << '\n';
        return ExitFailure;
    }
    TellPasswordPlacesOn(err, QStringLiteral("server"));
    if (action == QLatin1String("add"))
        return addServer(std::move(addition), out, err);
    if (action == QLatin1String("secrets"))
        return MoveServerSecrets(args, out, err);
    if (action == QLatin1String("list"))
        return listServers(out, err);
    if (action == QLatin1String("remove"))
        return removeServer(args, out, err);
    return trustServer(args, out, err);
}

}  // namespace velmora::cli
