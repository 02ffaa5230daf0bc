#include "publish/serverstore.h"

#include "publish/passwordprotection.h"
#include "shell/settingsstore.h"

#include <algorithm>

namespace velmora {

namespace {

const QString LastServerValue = QStringLiteral("LastServer");
const QString OrderValue = QStringLiteral("Order");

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

struct OptionalText {
    const char *value;
    QString tWWWServerType1::*field;
};

// Read only when present, written only when not empty.
const OptionalText ExtendedValues[] = {
    {"ExtendedA", &tWWWServerType1::ExtendedA}, {"ExtendedB", &tWWWServerType1::ExtendedB},
    {"ExtendedC", &tWWWServerType1::ExtendedC}, {"ExtendedD", &tWWWServerType1::ExtendedD},
    {"ExtendedE", &tWWWServerType1::ExtendedE},
};

PasswordProtector protectorFor(const SettingsStore &store)
{
    return PasswordProtector(PasswordProtector::keyFileFor(store.filePath()), PasswordKey(store));
}

}  // namespace

QStringList GetServerNames(const SettingsStore &store)
{
    return store.childSections({ServersSection});
}

tWWWServerType1 ReadServer(const SettingsStore &store, const QString &name)
{
    const QStringList section{ServersSection, name};
    const auto text = [&](const QString &value) { return store.value(section, value); };
    tWWWServerType1 server;
    server.Name = name;
    server.Address = text(QStringLiteral("Address"));
    server.Directory = text(QStringLiteral("Directory"));
    server.UserName = text(QStringLiteral("UserName"));
    server.Password = protectorFor(store).unprotect(text(QStringLiteral("Password")));
    server.URL = text(QStringLiteral("URL"));
    server.ISP = text(QStringLiteral("ISP"));
    server.FlatDir = readFlag(text(QStringLiteral("FlatDir")));
    for (const OptionalText &extended : ExtendedValues)
        server.*extended.field = text(QString::fromLatin1(extended.value));
    return server;
}

ServerList LoadServerList(const SettingsStore &store)
{
    struct Entry {
        tWWWServerType1 server;
        bool ordered = false;
        qlonglong order = 0;
    };
    QList<Entry> entries;
    for (const QString &name : GetServerNames(store)) {
        Entry entry;
        entry.server = ReadServer(store, name);
        entry.order = store.value({ServersSection, name}, OrderValue).trimmed().toLongLong(&entry.ordered);
        entries << entry;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.ordered != b.ordered)
            return a.ordered;
        return a.ordered && a.order < b.order;
    });
    ServerList servers;
    for (const Entry &entry : entries)
        servers << entry.server;
    return servers;
}

void SaveServerList(SettingsStore &store, const ServerList &servers)
{
    const QString lastServer = LastServer(store);
    store.removeSection({ServersSection});
    const PasswordProtector protector = protectorFor(store);
    int order = 0;
    for (const tWWWServerType1 &server : servers) {
        if (server.Name.isEmpty())
            continue;
        const QStringList section{ServersSection, server.Name};
        // A name given twice: the later record replaces the earlier one whole.
        store.removeSection(section);
        store.setValue(section, OrderValue, QString::number(order++));
        store.setValue(section, QStringLiteral("Address"), server.Address);
        store.setValue(section, QStringLiteral("Directory"), server.Directory);
        store.setValue(section, QStringLiteral("UserName"), server.UserName);
        store.setValue(section, QStringLiteral("Password"), protector.protect(server.Password));
        store.setValue(section, QStringLiteral("URL"), server.URL);
        store.setValue(section, QStringLiteral("ISP"), server.ISP);
        store.setValue(section, QStringLiteral("FlatDir"), server.FlatDir ? QStringLiteral("1") : QStringLiteral("0"));
        for (const OptionalText &extended : ExtendedValues) {
            if (!(server.*extended.field).isEmpty())
                store.setValue(section, QString::fromLatin1(extended.value), server.*extended.field);
        }
    }
    if (!lastServer.isEmpty())
        SetLastServer(store, lastServer);
}

QString LastServer(const SettingsStore &store)
{
    return store.value({ServersSection}, LastServerValue);
}

void SetLastServer(SettingsStore &store, const QString &name)
{
    store.setValue({ServersSection}, LastServerValue, name);
}

}  // namespace velmora
