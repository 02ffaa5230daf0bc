#pragma once
// The rules the server wizard applies to a server's details, kept apart
// from its window: the web address it works out for a site, what it fills
// in for a free-host (GeoCities) server, and how a typed password takes the
// place of a stored one.

#include "publish/serverrecords.h"

namespace velmora {

// Whether `name` (a preset's, or the provider chosen in the wizard) is the
// free host whose directory and address boxes ask for a neighbourhood and a
// member number. Compared without regard to case.
bool IsGeoCities(const QString &name);

// The web address of a site.
// - No preset (the "Common" choice): DefaultSiteAddress (siteaddress.h), made
//   from the host of `address` alone: http://HOST/~LOGIN/.
// - A preset: its URL template with every %login% (any case) replaced by
//   `login` and every %host% by the host of `address`.
// - The GeoCities preset: its template with every %neighbourhood% replaced
//   by `neighbourhood`, then every %geonumber% by `geoNumber`; %login% is
//   left as it stands.
QString BuildURL(const ISPDetails *preset, const QString &address, const QString &directory,
                 const QString &login, const QString &neighbourhood, const QString &geoNumber);

// Finishes a new server made from the GeoCities preset: the preset's
// directory, the neighbourhood and number the user typed, and the address
// made from them.
void CompleteGeoCities(tWWWServerType1 &server, const ISPDetails &preset, const QString &neighbourhood,
                       const QString &geoNumber);

// The user typed `password` for `server`: a non-empty one replaces whatever
// was stored, a stored password that could not be read included. An empty
// one changes nothing: the wizard never shows a stored password, so an empty
// box means "keep it".
void SetTypedPassword(tWWWServerType1 &server, const QString &password);

// The protocols the details page offers, in the order of its box.
enum class WizardProtocol { Ftp, FtpTls, Sftp, Folder, S3, GitPages };

// The address as stored for `typed` in the address box with `protocol`
// chosen: the protocol's scheme in front ("ftpes://", "sftp://", "file://",
// none for plain FTP). Text that already names a scheme is stored as typed,
// but for a Git host's pages, where the box holds the repository's address
// as Git reads it ("ssh://host/path") and "git+" goes in front.
QString AddressWithProtocol(WizardProtocol protocol, const QString &typed);
// A stored address split for the page: its protocol, and in `shown` the
// address without the scheme. An address the box cannot name (ftps://,
// FTP inside TLS from the first byte) is shown whole under FTP with TLS, so
// that it is stored unchanged.
WizardProtocol ProtocolOfAddress(const QString &address, QString *shown);

// Whether `preset` names its provider's server. A preset whose Address is
// empty or only a scheme ("ftpes://", "sftp://", "file://") describes a
// kind of hosting instead: the user types the server, which is reached by
// the preset's protocol unless the user names another.
bool PresetNamesServer(const ISPDetails &preset);
// The address of a server made from `preset`: the preset's own when it
// names its server, else `typed` with the preset's scheme in front (text
// that names a scheme of its own is kept as typed).
QString AddressFromPreset(const ISPDetails &preset, const QString &typed);

}  // namespace velmora
