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
//
// A stored password that cannot be opened (see passwordprotection.h) loads
// with `PasswordUnreadable` set and is written back exactly as stored by
// every save, until the user types a new password for that server. So does
// one the keychain cannot give back (see keychain.h and passwordplace.h).
//
// A save puts each new or changed password into the desktop's keychain and
// stores the keychain marker in its place; where no keychain can take it,
// it is sealed with the key file. A password that did not change stays
// where it is. Keychain entries that no server refers to after the save
// (the server removed or renamed, its password cleared) are removed.

#include "publish/passwordplace.h"
#include "publish/serverrecords.h"

#include <QStringList>

namespace velmora {

class SettingsStore;

inline const QString ServersSection = QStringLiteral("WWWServers");

struct ServerListSaveResult {
    bool Saved = false;
    QString Error;        // why nothing was saved, for the user
    QStringList Notices;  // what the user should know even so (a damaged key moved aside)
};

// The servers, in their stored order; passwords turned back into clear text.
// Never changes the settings or the key file.
ServerList LoadServerList(const SettingsStore &store);
// Replaces every stored server by `servers` (in list order, "Order" written),
// keeping "LastServer", in one replacement of the settings file: the old
// list or the new one is stored, never a mix. Records without a name are
// left out; of two with the same name the later one wins. Passwords are
// stored in protected form; when one cannot be, nothing is saved.
ServerListSaveResult SaveServerList(SettingsStore &store, const ServerList &servers);
// The server stored under `name` (empty fields when there is none).
tWWWServerType1 ReadServer(const SettingsStore &store, const QString &name);
// Where the password of the server stored under `name` is kept.
PasswordPlace ServerPasswordPlace(const SettingsStore &store, const QString &name);
// The names of the stored servers, in the order the settings file gives.
QStringList GetServerNames(const SettingsStore &store);

QString LastServer(const SettingsStore &store);
bool SetLastServer(SettingsStore &store, const QString &name);

// Why `name` cannot name a stored server, for the user; empty when it can.
QString ServerNameProblem(const QString &name);
// `name` as a one-line text: a name with a line break or another control
// character (or one that starts with a double quote) is shown in double
// quotes with C-style escapes ("two\nlines"); any other name as it is.
QString ServerNameForDisplay(const QString &name);
// The servers whose stored password could not be read, why, and what to do;
// empty when every password could be read.
QString UnreadablePasswordsMessage(const ServerList &servers);

}  // namespace velmora
