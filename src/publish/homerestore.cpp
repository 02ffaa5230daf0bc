/*
 * Restores a backup in three steps that must run in order. open() reads the archive, checks its
 * manifest, sorts its entries into files, servers and sealed passwords, and opens the passwords.
 * decide() compares every file and server with what is here and gives each one a change. plan()
 * reports those decisions, and apply() works them out again against the current disk and settings.
 * apply() then checks that every target stays inside the home, writes the wanted files, merges the
 * wanted servers into the local list, and saves that list once.
 */
#include "publish/homerestore.h"

#include "base/atomicfile.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/backuparchive.h"
#include "publish/passphraseseal.h"
#include "publish/serverstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <sodium.h>

namespace velmora {

namespace {

// String-table ids for LoadStr().
enum Text {
    TextForeign = 12220,
    TextNewerVersion = 12221,
    TextServersDamaged = 12222,
    TextOutsideHome = 12223,
    TextNotWritten = 12224,
    TextServersNotSaved = 12225,
};

// Modification times in a zip file may be rounded to two seconds.
constexpr qint64 TimeSlackSeconds = 2;

QString serverWhat(const QString &name)
{
    return QStringLiteral("server \"%1\"").arg(ServerNameForDisplay(name));
}

// The file the program shipped at `relative` in the home, if any.
QByteArray shippedFile(const QString &relative)
{
    QFile seed(QStringLiteral(":/seed/") + relative);
    return seed.open(QIODevice::ReadOnly) ? seed.readAll() : QByteArray();
}

// Takes both servers by value, so it can clear their password fields and compare everything else
// without touching the callers' servers.
bool sameSetUp(tWWWServerType1 a, tWWWServerType1 b)
{
    for (tWWWServerType1 *server : {&a, &b}) {
        server->Password.clear();
        server->PasswordUnreadable = false;
        server->StoredPassword.clear();
        server->PasswordProblem.clear();
    }
    return a == b;
}

}  // namespace

// Exactly one of File and Server is set (0 or more); the other stays -1.
struct HomeRestore::Decision {
    RestoreItem Item;
    qsizetype File = -1;    // into m_files
    qsizetype Server = -1;  // into m_servers
    QString Target;         // the file's place here
};

HomeRestore::HomeRestore() = default;
HomeRestore::~HomeRestore()
{
    // Each password's characters are wiped from memory, size() times sizeof(QChar) bytes each.
    for (QString &password : m_passwords)
        sodium_memzero(password.data(), size_t(password.size()) * sizeof(QChar));
}

int RestorePlan::count(RestoreItem::Change kind) const
{
    return int(std::count_if(Items.begin(), Items.end(),
                             [kind](const RestoreItem &item) { return item.Kind == kind; }));
}

bool HomeRestore::open(const QString &path, const QString &passphrase, QString *error)
{
    QList<BackupEntry> entries;
    if (!BackupArchive::read(path, entries, error))
        return false;
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A manifest that is not the first entry yields an empty object, which fails the format check
    // below and is refused as foreign.
    const QJsonObject manifest = entries.isEmpty() || entries.first().Path != BackupEntries::Manifest
                                     ? QJsonObject()
                                     : QJsonDocument::fromJson(entries.first().Bytes).object();
    if (manifest.value(QStringLiteral("format")).toString() != BackupEntries::Format)
        return refuse(LoadStr(TextForeign).arg(path));
    // Only a newer version is refused; a missing version reads as 0 and is accepted.
    if (manifest.value(QStringLiteral("version")).toInt() > BackupEntries::Version)
        return refuse(LoadStr(TextNewerVersion).arg(path));

    QList<BackupEntry> files;
    QByteArray servers;
    QByteArray sealedPasswords;
    // A single entry of an unknown kind refuses the whole backup.
    for (const BackupEntry &entry : std::as_const(entries)) {
        if (entry.Path.startsWith(BackupEntries::HomePrefix) || entry.Path == BackupEntries::KnownHosts)
            files << entry;
        else if (entry.Path == BackupEntries::Servers)
            servers = entry.Bytes;
        else if (entry.Path == BackupEntries::Passwords)
            sealedPasswords = entry.Bytes;
        else if (entry.Path != BackupEntries::Manifest)
            return refuse(LoadStr(TextForeign).arg(path));
    }
    ServerList serverList;
    QList<bool> hadPassword;
    QString lastServer;
    if (!ServersFromJson(servers, serverList, lastServer, hadPassword))
        return refuse(LoadStr(TextServersDamaged).arg(path));
    QHash<QString, QString> passwords;
    const bool passwordsInBackup = !sealedPasswords.isEmpty();
    if (passwordsInBackup && !passphrase.isEmpty()) {
        QByteArray plain;
        // A wrong passphrase fails here, before any member is set.
        if (!PassphraseSeal::open(sealedPasswords, passphrase, plain, error))
            return false;
        const QJsonObject opened = QJsonDocument::fromJson(plain).object();
        sodium_memzero(plain.data(), size_t(plain.size()));
        for (auto it = opened.begin(); it != opened.end(); ++it)
            passwords.insert(it.key(), it.value().toString());
    }
    // Members are set only after every check has passed, so a refused open() leaves what an
    // earlier open() loaded untouched.
    m_files = files;
    m_servers = serverList;
    m_hadPassword = hadPassword;
    m_lastServer = lastServer;
    m_passwords = passwords;
    m_passwordsInBackup = passwordsInBackup;
    m_passwordsOpened = passwordsInBackup && !passphrase.isEmpty();
    return true;
}

QList<HomeRestore::Decision> HomeRestore::decide(const BackupPlaces &places) const
{
    QList<Decision> decisions;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const BackupEntry &entry = m_files.at(i);
        Decision decision;
        decision.File = i;
        decision.Item.What = entry.Path;
        const bool home = entry.Path.startsWith(BackupEntries::HomePrefix);
        const QString relative = home ? entry.Path.mid(BackupEntries::HomePrefix.size()) : QString();
        // Home entries go under the home folder; the known-hosts entry goes to the known-hosts
        // file wherever it is.
        decision.Target = home ? QDir(places.Home).filePath(relative) : places.KnownHostsFile;
        QFile here(decision.Target);
        const QFileInfo info(decision.Target);
        // An existing file that cannot be read counts as empty, so it differs from any non-empty
        // backup copy.
        const QByteArray bytesHere = here.open(QIODevice::ReadOnly) ? here.readAll() : QByteArray();
        if (!info.exists()) {
            decision.Item.Kind = RestoreItem::Add;
        } else if (bytesHere == entry.Bytes) {
            decision.Item.Kind = RestoreItem::Same;
        } else {
            // A file still as the program shipped it is not the user's
            // work, however new: a fresh home's seed files are replaced.
            const bool newerHere = info.lastModified().toSecsSinceEpoch()
                                   > entry.Modified.toSecsSinceEpoch() + TimeSlackSeconds;
            // The known-hosts file is never treated as shipped.
            const bool asShipped = home && bytesHere == shippedFile(relative);
            decision.Item.Kind = newerHere && !asShipped ? RestoreItem::KeepLocal : RestoreItem::Replace;
        }
        decisions << decision;
    }
    const ServerList here = LoadServerList(*places.Settings);
    for (qsizetype i = 0; i < m_servers.size(); ++i) {
        const tWWWServerType1 &server = m_servers.at(i);
        Decision decision;
        decision.Server = i;
        decision.Item.What = serverWhat(server.Name);
        // Servers are matched only by name.
        const auto local = std::find_if(here.begin(), here.end(),
                                        [&](const tWWWServerType1 &s) { return s.Name == server.Name; });
        if (local == here.end())
            decision.Item.Kind = RestoreItem::Add;
        else if (sameSetUp(*local, server)
                 && (!m_passwords.contains(server.Name) || m_passwords.value(server.Name) == local->Password))
            decision.Item.Kind = RestoreItem::Same;
        else
            decision.Item.Kind = RestoreItem::KeepLocal;
        decisions << decision;
    }
    return decisions;
}

RestorePlan HomeRestore::plan(const BackupPlaces &places) const
{
    RestorePlan plan;
    plan.PasswordsInBackup = m_passwordsInBackup;
    plan.PasswordsRestored = m_passwordsOpened;
    for (const Decision &decision : decide(places)) {
        plan.Items << decision.Item;
        // Lists only the added servers that had a password which the opened passwords do not hold.
        if (decision.Server >= 0 && decision.Item.Kind == RestoreItem::Add
            && m_hadPassword.at(decision.Server) && !m_passwords.contains(m_servers.at(decision.Server).Name))
            plan.PasswordsToType << ServerNameForDisplay(m_servers.at(decision.Server).Name);
    }
    return plan;
}

RestoreResult HomeRestore::apply(const BackupPlaces &places, bool replaceLocalChanges)
{
    RestoreResult result;
    // Decisions are worked out afresh, so they match the disk as it is now, not as it was when
    // plan() ran.
    const QList<Decision> decisions = decide(places);
    const auto wanted = [&](const Decision &decision) {
        return decision.Item.Kind == RestoreItem::Add || decision.Item.Kind == RestoreItem::Replace
               || (replaceLocalChanges && decision.Item.Kind == RestoreItem::KeepLocal);
    };

    // Every place is checked before anything is written: a folder of the
    // home that is a link to elsewhere must not carry a file out of it.
    const QString home = QFileInfo(places.Home).canonicalFilePath();
    // The known-hosts entry is not under the home prefix and is left out of this check.
    for (const Decision &decision : decisions) {
        if (decision.File < 0 || !wanted(decision)
            || !decision.Item.What.startsWith(BackupEntries::HomePrefix))
            continue;
        QString folder = QFileInfo(decision.Target).absolutePath();
        // A target's folder may not exist yet, so the nearest existing ancestor is the one
        // resolved; canonicalFilePath() follows its links.
        while (!QFileInfo::exists(folder))
            folder = QFileInfo(folder).absolutePath();
        const QString real = QFileInfo(folder).canonicalFilePath();
        // A home that cannot be resolved gives an empty path, and every file is then refused.
        if (home.isEmpty() || (real != home && !real.startsWith(home + u'/'))) {
            result.Error = LoadStr(TextOutsideHome).arg(decision.Item.What);
            return result;
        }
    }

    // A failure here stops the restore with the earlier files already written and counted in
    // Changed.
    for (const Decision &decision : decisions) {
        if (decision.File < 0 || !wanted(decision))
            continue;
        const BackupEntry &entry = m_files.at(decision.File);
        QString why;
        if (!QDir().mkpath(QFileInfo(decision.Target).absolutePath())
            || !WriteFileAtomically(decision.Target, entry.Bytes, &why)) {
            result.Error = LoadStr(TextNotWritten).arg(decision.Target, why);
            return result;
        }
        QFile written(decision.Target);
        // The backup's time is set after the write; a file that cannot be reopened keeps its new
        // time silently.
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(entry.Modified, QFileDevice::FileModificationTime);
        ++result.Changed;
    }

    // The local list is loaded again and the wanted servers are merged into it, so servers not in
    // the backup stay.
    ServerList servers = LoadServerList(*places.Settings);
    bool serversChanged = false;
    for (const Decision &decision : decisions) {
        if (decision.Server < 0 || !wanted(decision))
            continue;
        tWWWServerType1 server = m_servers.at(decision.Server);
        const auto local = std::find_if(servers.begin(), servers.end(),
                                        [&](const tWWWServerType1 &s) { return s.Name == server.Name; });
        // An opened backup password wins; otherwise every local password field is carried over, so
        // replacing a server's set-up never drops its local password.
        if (m_passwords.contains(server.Name)) {
            server.Password = m_passwords.value(server.Name);
        } else if (local != servers.end()) {
            // The backup has no password for it: the one here stays.
            server.Password = local->Password;
            server.PasswordUnreadable = local->PasswordUnreadable;
            server.StoredPassword = local->StoredPassword;
            server.PasswordProblem = local->PasswordProblem;
        }
        // Named when the server had a password in the backup but ends up with none, and none that
        // is unreadable either.
        if (m_hadPassword.at(decision.Server) && server.Password.isEmpty() && !server.PasswordUnreadable)
            result.PasswordsToType << ServerNameForDisplay(server.Name);
        // A matched server is replaced in its place; a new one goes at the end.
        if (local != servers.end())
            *local = server;
        else
            servers << server;
        serversChanged = true;
        ++result.Changed;
    }
    if (serversChanged) {
        const ServerListSaveResult saved = SaveServerList(*places.Settings, servers);
        result.Notices = saved.Notices;
        if (!saved.Saved) {
            result.Error = LoadStr(TextServersNotSaved).arg(saved.Error);
            return result;
        }
        // The backup's last server is used only when none is set here.
        if (LastServer(*places.Settings).isEmpty() && !m_lastServer.isEmpty())
            SetLastServer(*places.Settings, m_lastServer);
    }
    // Restored is set only when every file and the server list were written.
    result.Restored = true;
    return result;
}

}  // namespace velmora
