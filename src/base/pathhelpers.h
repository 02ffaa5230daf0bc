#pragma once
// Path helpers. Each takes the separator it works with, so that the stored
// Windows forms ("graphics\sun.gif") and this platform's paths are handled
// by the same rules; the program passes NativeSeparator.

#include <QChar>
#include <QString>

namespace velmora {

inline constexpr QChar NativeSeparator = u'/';
inline constexpr QChar WindowsSeparator = u'\\';

// folder + separator + name, without doubling a separator on either side.
QString JoinPath(const QString &folder, const QString &name, QChar sep = NativeSeparator);

// base + "/" + name, unless base already ends with "/". Name is not changed.
QString JoinURL(const QString &base, const QString &name);

// Everything before the last "." (folders are not looked at).
QString StripExtension(const QString &name);

// The path of `target` as seen from the folder holding the file `base`,
// with one "..<sep>" per level to climb.
QString MakeRelativePath(const QString &base, const QString &target, QChar sep = NativeSeparator);

// The full path of `reference`, a link found in the file `base`.
QString ResolvePath(const QString &base, const QString &reference, QChar sep = NativeSeparator);

// The file's lines, each followed by CR LF. Returns false and leaves `text`
// untouched when the file does not exist.
bool ReadFileText(const QString &path, QString &text);

// The system temporary folder with its trailing separator.
QString GetTempFolder();

// The page handed to the web browser to send it on to an address.
QString PreviewLinkFile();

}  // namespace velmora
