#pragma once
// The ISP presets: one "*.inf" file per provider in the "servers" folder of
// the home folder, in INI text:
//
//   [Server Options]  CreateDir (number, non-zero = true, default 0)
//                     Login     (number, non-zero = true, default 1)
//   [Server Details]  Name, Address, Directory, URL (text, default empty)
//
// Section and key names are matched without regard to case, as preset files
// have always been read; a value in double quotes loses them. Nothing else
// is read.

#include "publish/serverrecords.h"

namespace velmora {

// Every preset in `serversFolder` (the home folder's "servers" by default),
// files taken in name order; entries that are not files and presets without
// a name are skipped; a missing folder gives no presets.
ISPList LoadISPList(const QString &serversFolder = QString());
// One preset file; `fileName` is relative to `serversFolder` or absolute.
ISPDetails ReadISPFile(const QString &fileName, const QString &serversFolder = QString());
// The index of the preset named exactly `name`, the last one when several
// are; -1 when there is none.
int FindISP(const ISPList &presets, const QString &name);

}  // namespace velmora
