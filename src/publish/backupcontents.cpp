/*
 * Turns the server list into the JSON of servers.json and back. Both directions walk the
 * TextFields table, which pairs each JSON key with a QString member of the server record, so a
 * field added there is written and read alike; FlatDir and the password flag are handled by hand.
 * No password is written, only whether the server had one.
 */
#include "publish/backupcontents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// `field` is a member pointer, applied to a record as server.*text.field.
struct TextField {
    const char *name;
    QString tWWWServerType1::*field;
};

const TextField TextFields[] = {
    {"name", &tWWWServerType1::Name},
    {"address", &tWWWServerType1::Address},
    {"directory", &tWWWServerType1::Directory},
    {"userName", &tWWWServerType1::UserName},
    {"url", &tWWWServerType1::URL},
    {"isp", &tWWWServerType1::ISP},
    {"extendedA", &tWWWServerType1::ExtendedA},
    {"extendedB", &tWWWServerType1::ExtendedB},
    {"extendedC", &tWWWServerType1::ExtendedC},
    {"extendedD", &tWWWServerType1::ExtendedD},
    {"extendedE", &tWWWServerType1::ExtendedE},
    {"keyFile", &tWWWServerType1::KeyFile},
    {"trustedCertificate", &tWWWServerType1::TrustedCertificate},
    {"endpoint", &tWWWServerType1::Endpoint},
    {"region", &tWWWServerType1::Region},
    {"branch", &tWWWServerType1::Branch},
};

}  // namespace

QByteArray ServersToJson(const ServerList &servers, const QString &lastServer)
{
    QJsonArray list;
    for (const tWWWServerType1 &server : servers) {
        QJsonObject object;
        for (const TextField &text : TextFields)
            object.insert(QString::fromLatin1(text.name), server.*text.field);
        object.insert(QStringLiteral("flatDir"), server.FlatDir);
        // True also when the stored password could not be read, so a restore still knows one
        // existed.
        object.insert(QStringLiteral("hadPassword"), !server.Password.isEmpty() || server.PasswordUnreadable);
        list.append(object);
    }
    const QJsonObject root{{QStringLiteral("servers"), list}, {QStringLiteral("lastServer"), lastServer}};
    return QJsonDocument(root).toJson();
}

bool ServersFromJson(const QByteArray &json, ServerList &servers, QString &lastServer,
                     QList<bool> &hadPassword)
{
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsed);
    // Not JSON, or not an object: false, with the outputs left as they were.
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject root = document.object();
    servers.clear();
    hadPassword.clear();
    lastServer = root.value(QStringLiteral("lastServer")).toString();
    // A missing "servers" reads as an empty array, giving an empty list and true; a non-object
    // element reads as an empty object and fails on its empty name.
    for (const QJsonValue &value : root.value(QStringLiteral("servers")).toArray()) {
        const QJsonObject object = value.toObject();
        tWWWServerType1 server;
        for (const TextField &text : TextFields)
            server.*text.field = object.value(QString::fromLatin1(text.name)).toString();
        server.FlatDir = object.value(QStringLiteral("flatDir")).toBool();
        // A nameless server refuses the whole file, leaving the outputs holding only the servers
        // before it.
        if (server.Name.isEmpty())
            return false;
        servers << server;
        hadPassword << object.value(QStringLiteral("hadPassword")).toBool();
    }
    return true;
}

}  // namespace velmora
