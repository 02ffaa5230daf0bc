#pragma once
// The server list in the settings file: section "WWWServers" holds the value
// "LastServer" and one section per server, named by the server's
// description (any text, "/" and "\" included).
//
// Each server's section also holds "Order", its place in the list, so the
// order the user gives the servers survives a restart. Servers without it
// (lists written before) come after the ordered ones, in the order the
// settings file lists them.
//
// Every value is text in the file. One that does not read as expected never
// stops the load: "FlatDir" is true for a number other than 0 and for the
// words true/yes (any case), false for anything else; an "Order" that is not
// a number counts as missing.

#include "publish/serverrecords.h"

#include <QStringList>

namespace velmora {

class SettingsStore;

inline const QString ServersSection = QStringLiteral("WWWServers");

// The servers, in their stored order; passwords turned back into clear text.
ServerList LoadServerList(const SettingsStore &store);
// Replaces every stored server by `servers` (in list order, "Order" written),
// keeping "LastServer". Records without a name are left out; of two with the
// same name the later one wins. Passwords are stored in protected form.
void SaveServerList(SettingsStore &store, const ServerList &servers);
// The server stored under `name` (empty fields when there is none).
tWWWServerType1 ReadServer(const SettingsStore &store, const QString &name);
// The names of the stored servers, in the order the settings file gives.
QStringList GetServerNames(const SettingsStore &store);

QString LastServer(const SettingsStore &store);
void SetLastServer(SettingsStore &store, const QString &name);

}  // namespace velmora
