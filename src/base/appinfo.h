#pragma once
// The program's title and version as its windows show them.

#include <QString>

namespace velmora {

inline const QString ApplicationTitle = QStringLiteral("Quomar Velmora");
inline const QString VersionNumber = QStringLiteral("1.11");
inline const QString VersionCaption = QStringLiteral("Version ") + VersionNumber;
// What --version prints.
inline const QString VersionLine = ApplicationTitle + u' ' + VersionNumber;

}  // namespace velmora
