/*
 * Loads and saves the server list kept in the settings file, and decides where each password goes.
 * Reading and writing walk the same two tables of value names. Loading builds one
 * PasswordProtector from the key file beside the settings and opens each stored password with it,
 * or asks the keychain when the stored text is the keychain marker. A save first builds every
 * record and password in memory through PasswordKeeper, then replaces the whole section in one
 * batch. Keychain entries are pruned, and the user told where passwords went, only after that
 * batch commits.
 */
#include "publish/serverstore.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/keychain.h"
#include "publish/passwordplace.h"
#include "publish/passwordprotection.h"

#include <algorithm>
#include <QDir>
#include <QHash>

namespace velmora {

namespace {

// LastServer sits directly in the servers section; Order and Password sit in each server's own
// section.
const QString LastServerValue = QStringLiteral("LastServer");
const QString OrderValue = QStringLiteral("Order");
const QString PasswordValue = QStringLiteral("Password");

enum Text {
    TextKeychainOff = 12205,
    TextKeychainCannotGive = 12206,
    TextKeptInKeychain = 12207,
    TextSealedInstead = 12208,
};

// Trimmed text that parses as a whole number is true unless it is 0; otherwise only the words true
// or yes, in any case, count. Examples: " 2 " gives true, "0" false, "Yes" true, "on" false.
bool readFlag(const QString &text)
{
    const QString t = text.trimmed();
    bool isNumber = false;
    const qlonglong number = t.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
           || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// Binds a stored value name to a string field of the record through a pointer to member, so
// reading and saving walk the same table with `server.*field`.
struct TextValue {
    const char *value;
    QString tWWWServerType1::*field;
};

// Read as empty when missing, always written.
const TextValue PlainValues[] = {
    {"Address", &tWWWServerType1::Address},   {"Directory", &tWWWServerType1::Directory},
    {"UserName", &tWWWServerType1::UserName}, {"URL", &tWWWServerType1::URL},
    {"ISP", &tWWWServerType1::ISP},
};

// Read only when present, written only when not empty, so that lists of
// older versions read the same and servers without them stay as they were.
const TextValue OptionalValues[] = {
    {"ExtendedA", &tWWWServerType1::ExtendedA},
    {"ExtendedB", &tWWWServerType1::ExtendedB},
    {"ExtendedC", &tWWWServerType1::ExtendedC},
    {"ExtendedD", &tWWWServerType1::ExtendedD},
    {"ExtendedE", &tWWWServerType1::ExtendedE},
    {"KeyFile", &tWWWServerType1::KeyFile},
    {"TrustedCertificate", &tWWWServerType1::TrustedCertificate},
    {"Endpoint", &tWWWServerType1::Endpoint},
    {"Region", &tWWWServerType1::Region},
    {"Branch", &tWWWServerType1::Branch},
};

QString keyFileOf(const SettingsStore &store)
{
    return PasswordProtector::keyFileFor(store.filePath());
}

// `name` is both the section and the record's Name. A keychain marker goes to the keychain and
// returns early, so the marker is never handed to the protector; any other text, empty included,
// is opened by `protector`. When either way fails, the stored text stays in StoredPassword so that
// a later save can write it back unchanged.
tWWWServerType1 readServer(const SettingsStore &store, const QString &name,
                           const PasswordProtector &protector)
{
    const QStringList section{ServersSection, name};
    const auto text = [&](const QString &value) { return store.value(section, value); };
    tWWWServerType1 server;
    server.Name = name;
    for (const TextValue &plain : PlainValues)
        server.*plain.field = text(QString::fromLatin1(plain.value));
    for (const TextValue &optional : OptionalValues)
        server.*optional.field = text(QString::fromLatin1(optional.value));
    server.FlatDir = readFlag(text(QStringLiteral("FlatDir")));
    const QString stored = text(PasswordValue);
    bool opened = true;
    if (stored == KeychainMarker) {
        // With the keychain off, no read is tried: a default-constructed answer is used, and the
        // problem text says the keychain is off instead of giving the keychain's own reason.
        const KeychainAnswer answer = Keychain::enabled() ? Keychain::read(name) : KeychainAnswer();
        opened = answer.State == KeychainAnswer::Done;
        server.Password = answer.Password;
        if (!opened) {
            server.PasswordUnreadable = true;
            server.StoredPassword = stored;
            server.PasswordProblem
                = LoadStr(TextKeychainCannotGive)
                      .arg(Keychain::enabled() ? answer.Problem : LoadStr(TextKeychainOff));
        }
        return server;
    }
    server.Password = protector.unprotect(stored, &opened);
    if (!opened) {
        server.PasswordUnreadable = true;
        server.StoredPassword = stored;
        server.PasswordProblem = protector.problem();
    }
    return server;
}

// One server as it will be written, with its value pairs in write order; an empty name marks an
// entry that a later duplicate replaced.
struct StoredServer {
    QString name;
    QList<std::pair<QString, QString>> values;
};

bool isControl(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

// The stored password text of each server, by name.
QHash<QString, QString> storedPasswords(const SettingsStore &store)
{
    const SettingsStore::Snapshot snapshot(store);
    QHash<QString, QString> passwords;
    // Read before anything is written. PasswordKeeper compares against this, and the keychain
    // pruning after a save walks it.
    for (const QString &name : store.childSections({ServersSection}))
        passwords.insert(name, store.value({ServersSection, name}, PasswordValue));
    return passwords;
}

// Decides where each password of one save goes: an unchanged password
// stays where it is; a new or changed one goes into the keychain, else,
// when none can take it, is sealed in the key file.
class PasswordKeeper
{
public:
    // Holds a reference to the protector, so the keeper must not outlive it. One keeper serves one
    // save and carries the keychain failure and the name lists across all its servers.
    explicit PasswordKeeper(const PasswordProtector &protector) : m_protector(protector) { }

    // The text to store for `server`, whose stored text was `before`.
    QString keep(const tWWWServerType1 &server, const QString &before, bool *ok)
    {
        *ok = true;
        // No password stores no text, whatever was there before; the save removes the keychain
        // entry of a cleared password later.
        if (server.Password.isEmpty())
            return {};
        const PasswordPlace place = StoredPasswordPlace(before);
        // An unchanged sealed password keeps its exact stored text. One in the settings-file form
        // is opened too but is never returned as it is: even unchanged, it falls through and is
        // moved to the keychain or sealed.
        if (place == PasswordPlace::SealedFile || place == PasswordPlace::SettingsFile) {
            bool opened = false;
            const QString unchanged = m_protector.unprotect(before, &opened);
            if (opened && unchanged == server.Password && place == PasswordPlace::SealedFile)
                return before;
        }
        // A keychain password is checked against the keychain's copy; when the keychain is off or
        // the copy differs, it is written again below.
        if (place == PasswordPlace::Keychain && Keychain::enabled()) {
            const KeychainAnswer kept = Keychain::read(server.Name);
            if (kept.State == KeychainAnswer::Done && kept.Password == server.Password)
                return before;
        }
        // After the first failed keychain write in this save, no later server tries the keychain,
        // and that failure's reason is kept for the message.
        if (Keychain::enabled() && m_keychainProblem.isEmpty()) {
            const KeychainAnswer answer = Keychain::write(server.Name, server.Password);
            if (answer.State == KeychainAnswer::Done) {
                m_inKeychain << ServerNameForDisplay(server.Name);
                return KeychainMarker;
            }
            m_keychainProblem = answer.Problem;
        }
        // protect reports failure through *ok, and the caller then stops the whole save. A sealed
        // password is listed as sealed instead only when a keychain was on but did not take it.
        const QString sealed = m_protector.protect(server.Password, ok);
        if (*ok && Keychain::enabled())
            m_sealedInstead << ServerNameForDisplay(server.Name);
        return sealed;
    }

    // Tells the user, once per run, where the passwords of this save went.
    void tell() const
    {
        // Names appear as ServerNameForDisplay shows them, joined by commas; the keychain message
        // also gives the entry label of the first name.
        if (!m_inKeychain.isEmpty())
            TellPasswordPlace(PasswordPlace::Keychain, LoadStr(TextKeptInKeychain)
                                                           .arg(m_inKeychain.join(QStringLiteral(", ")),
                                                                Keychain::entryLabel(m_inKeychain.first())));
        if (!m_sealedInstead.isEmpty())
            TellPasswordPlace(PasswordPlace::SealedFile,
                              LoadStr(TextSealedInstead)
                                  .arg(m_sealedInstead.join(QStringLiteral(", ")),
                                       QDir::toNativeSeparators(m_protector.keyFile()), m_keychainProblem));
    }

private:
    const PasswordProtector &m_protector;
    QString m_keychainProblem;  // why the keychain took no password in this save
    // Display names of servers whose password went into the keychain, and of those sealed although
    // a keychain was on.
    QStringList m_inKeychain;
    QStringList m_sealedInstead;
};

}  // namespace

PasswordPlace ServerPasswordPlace(const SettingsStore &store, const QString &name)
{
    return StoredPasswordPlace(store.value({ServersSection, name}, PasswordValue));
}

QStringList GetServerNames(const SettingsStore &store)
{
    return store.childSections({ServersSection});
}

tWWWServerType1 ReadServer(const SettingsStore &store, const QString &name)
{
    const SettingsStore::Snapshot snapshot(store);
    const PasswordProtector protector(keyFileOf(store), PasswordKey(store));
    return readServer(store, name, protector);
}

ServerList LoadServerList(const SettingsStore &store)
{
    struct Entry {
        tWWWServerType1 server;
        bool ordered = false;
        qlonglong order = 0;
    };
    const SettingsStore::Snapshot snapshot(store);
    const PasswordProtector protector(keyFileOf(store), PasswordKey(store));
    QList<Entry> entries;
    for (const QString &name : GetServerNames(store)) {
        Entry entry;
        entry.server = readServer(store, name, protector);
        entry.order = store.value({ServersSection, name}, OrderValue).trimmed().toLongLong(&entry.ordered);
        entries << entry;
    }
    // Numbered servers come first, by ascending Order. The stable sort keeps file order among
    // unnumbered ones and among equal numbers. Example: A (Order 2), B (none), C (Order 0) in file
    // order load as C, A, B.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.ordered != b.ordered)
            return a.ordered;
        return a.ordered && a.order < b.order;
    });
    ServerList servers;
    servers.reserve(entries.size());
    for (const Entry &entry : entries)
        servers << entry.server;
    return servers;
}

ServerListSaveResult SaveServerList(SettingsStore &store, const ServerList &servers)
{
    ServerListSaveResult result;
    // When the servers section cannot be opened, nothing is worked out or written, and the error
    // names the settings file.
    if (!store.openAppSubKey(ServersSection, true)) {
        result.Error = LoadStr(9040).arg(store.filePath());
        return result;
    }

    // Everything is worked out before the file is touched, so a password
    // that cannot be protected leaves the stored list as it was.
    const PasswordProtector protector(keyFileOf(store), PasswordKey(store));
    const QHash<QString, QString> storedBefore = storedPasswords(store);
    PasswordKeeper keeper(protector);
    QList<StoredServer> stored;
    QHash<QString, qsizetype> byName;
    for (const tWWWServerType1 &server : servers) {
        if (!ServerNameProblem(server.Name).isEmpty())
            continue;
        StoredServer entry;
        entry.name = server.Name;
        for (const TextValue &plain : PlainValues)
            entry.values.append({QString::fromLatin1(plain.value), server.*plain.field});
        entry.values.append(
            {QStringLiteral("FlatDir"), server.FlatDir ? QStringLiteral("1") : QStringLiteral("0")});
        for (const TextValue &optional : OptionalValues) {
            if (!(server.*optional.field).isEmpty())
                entry.values.append({QString::fromLatin1(optional.value), server.*optional.field});
        }
        // An unreadable password the user did not replace is written back exactly as stored. Every
        // other record goes through the keeper, including an unreadable one with a newly typed
        // password.
        QString password = server.StoredPassword;
        if (!server.PasswordUnreadable || !server.Password.isEmpty()) {
            bool kept = true;
            password = keeper.keep(server, storedBefore.value(server.Name), &kept);
            // Returning here, before beginBatch, leaves the settings file as it was; the
            // protector's notices are still passed on.
            if (!kept) {
                result.Error = LoadStr(9212).arg(ServerNameForDisplay(server.Name), protector.problem());
                result.Notices = protector.notices();
                return result;
            }
        }
        entry.values.append({PasswordValue, password});
        // A name given twice: the later record replaces the earlier one whole.
        if (const auto earlier = byName.find(server.Name); earlier != byName.end())
            stored[*earlier].name.clear();
        // Example: X, Y and X again are staged at 0, 1 and 2. Entry 0 loses its name, so only Y
        // and the second X are written, with Order 0 and 1.
        byName.insert(server.Name, stored.size());
        stored << entry;
    }

    // LastServer lives in the section that is about to be removed, so it is read first and written
    // back inside the same batch.
    const QString lastServer = LastServer(store);
    store.beginBatch();
    store.removeSection({ServersSection});
    // Order counts only the entries that are written, so the stored numbers run 0, 1, 2 without
    // gaps.
    int order = 0;
    for (const StoredServer &entry : std::as_const(stored)) {
        if (entry.name.isEmpty())
            continue;
        const QStringList section{ServersSection, entry.name};
        store.setValue(section, OrderValue, QString::number(order++));
        for (const auto &[value, text] : entry.values)
            store.setValue(section, value, text);
    }
    if (!lastServer.isEmpty())
        SetLastServer(store, lastServer);
    // commitBatch decides Saved and fills Error when it fails; the protector's notices go out
    // either way.
    result.Saved = store.commitBatch(&result.Error);
    result.Notices = protector.notices();
    // Pruning waits for a successful commit, so after a failed save every entry the old file names
    // is still in the keychain.
    if (result.Saved) {
        keeper.tell();
        // An entry no server refers to any more (removed, renamed, moved to
        // the key file, or its password cleared) leaves the keychain.
        for (auto before = storedBefore.begin(); before != storedBefore.end(); ++before) {
            // The new place is read back from the store: an entry survives only when its name's
            // section still holds the keychain marker.
            if (*before == KeychainMarker
                && StoredPasswordPlace(store.value({ServersSection, before.key()}, PasswordValue))
                       != PasswordPlace::Keychain)
                Keychain::remove(before.key());
        }
    }
    return result;
}

QString LastServer(const SettingsStore &store)
{
    return store.value({ServersSection}, LastServerValue);
}

bool SetLastServer(SettingsStore &store, const QString &name)
{
    return store.setValue({ServersSection}, LastServerValue, name);
}

QString ServerNameProblem(const QString &name)
{
    // The name is the section's name, and a section needs one.
    return name.isEmpty() ? LoadStr(620) : QString();
}

QString ServerNameForDisplay(const QString &name)
{
    if (!name.startsWith(u'"') && std::none_of(name.begin(), name.end(), isControl))
        return name;
    QString shown = QStringLiteral("\"");
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'\n':
            shown += QLatin1String("\\n");
            break;
        case u'\r':
            shown += QLatin1String("\\r");
            break;
        case u'\t':
            shown += QLatin1String("\\t");
            break;
        case u'"':
            shown += QLatin1String("\\\"");
            break;
        case u'\\':
            shown += QLatin1String("\\\\");
            break;
        default:
            if (isControl(c))
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                shown += c;
        }
    }
    return shown + u'"';
}

// One line per unreadable server, indented two spaces as "name: problem", placed between an
// opening text and a closing text; the result is empty when no record is unreadable.
QString UnreadablePasswordsMessage(const ServerList &servers)
{
    QStringList lines;
    for (const tWWWServerType1 &server : servers) {
        if (server.PasswordUnreadable)
            lines
                << QStringLiteral("  %1: %2").arg(ServerNameForDisplay(server.Name), server.PasswordProblem);
    }
    if (lines.isEmpty())
        return {};
    return LoadStr(9200) + u'\n' + lines.join(u'\n') + u'\n' + LoadStr(9201);
}

}  // namespace velmora
