#pragma once
// The web address of a site: where the pages sent to a server can be seen.
//
// It is the address the user gave the server ("URL"), or, when there is
// none, one made from the server's host alone: the scheme and port in the
// server's address say how files are sent, not where the web shows them.
//
//   ftp.example.com:2121, ftpes://, sftp://   http://HOST/~LOGIN/  (http://HOST/ without a login)
//   file:///media/stick/site                  file:///media/stick/site/DIRECTORY/
//   git+ssh://, git+https://, git+file://     none: where a Git host shows a branch
//                                             cannot be told from the repository
//   s3://BUCKET/PREFIX                        the bucket's website address (see
//                                             S3SiteAddress), with the server's
//                                             endpoint and region where it has them

#include "publish/serverrecords.h"

namespace velmora {

// The host of a server's address as a web address writes it (an IPv6
// address in brackets), without scheme or port; "" for a folder or for
// text that is no address.
QString ServerHost(const QString &serverAddress);

// The site's address made from the server: see above. "" for text that is
// no address, and for object storage, whose address needs the endpoint and
// region (SiteAddress).
QString DefaultSiteAddress(const QString &serverAddress, const QString &directory, const QString &login);

// Why `server` has no site address, for where the address would be shown:
// "" when it has one (or its address is no address).
QString MissingSiteAddressText(const tWWWServerType1 &server);

// The site's address of `server`: its URL, else DefaultSiteAddress. A URL
// that is "http://" + the whole server address + "/~" + login + "/", as
// lists saved before hold for servers whose address names a scheme or a
// port, is made again from the host.
QString SiteAddress(const tWWWServerType1 &server);

}  // namespace velmora
