#pragma once
// The page that hands a web address to the user's browser: a local file the
// browser opens and that at once sends it on to the address. Only addresses
// a browser should follow are handed on, and the address is written as an
// HTML attribute value, so no address can change what the page does.

#include <QString>

namespace velmora {

// True for an http, https, ftp or mailto address with something after the
// scheme and no blanks or control characters.
bool IsOpenableAddress(const QString &address);

// The refresh page for `address` (assumed openable), CR LF line breaks,
// with the address escaped for an attribute value.
QString RefreshPageText(const QString &address);

}  // namespace velmora
