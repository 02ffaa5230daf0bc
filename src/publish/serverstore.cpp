#include "publish/serverstore.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "publish/passwordprotection.h"

#include <algorithm>
#include <QHash>

namespace velmora {

namespace {

const QString LastServerValue = QStringLiteral("LastServer");
const QString OrderValue = QStringLiteral("Order");
const QString PasswordValue = QStringLiteral("Password");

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
    server.Password = protector.unprotect(stored, &opened);
    if (!opened) {
        server.PasswordUnreadable = true;
        server.StoredPassword = stored;
        server.PasswordProblem = protector.problem();
    }
    return server;
}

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

}  // namespace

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
    if (!store.openAppSubKey(ServersSection, true)) {
        result.Error = LoadStr(9040).arg(store.filePath());
        return result;
    }

    // Everything is worked out before the file is touched, so a password
    // that cannot be protected leaves the stored list as it was.
    const PasswordProtector protector(keyFileOf(store), PasswordKey(store));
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
        QString password = server.StoredPassword;
        if (!server.PasswordUnreadable || !server.Password.isEmpty()) {
            bool sealed = true;
            password = protector.protect(server.Password, &sealed);
            if (!sealed) {
                result.Error = LoadStr(9212).arg(ServerNameForDisplay(server.Name), protector.problem());
                result.Notices = protector.notices();
                return result;
            }
        }
        entry.values.append({PasswordValue, password});
        // A name given twice: the later record replaces the earlier one whole.
        if (const auto earlier = byName.find(server.Name); earlier != byName.end())
            stored[*earlier].name.clear();
        byName.insert(server.Name, stored.size());
        stored << entry;
    }

    const QString lastServer = LastServer(store);
    store.beginBatch();
    store.removeSection({ServersSection});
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
    result.Saved = store.commitBatch(&result.Error);
    result.Notices = protector.notices();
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
