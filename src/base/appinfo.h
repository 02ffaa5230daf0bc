#pragma once
// The program's title and version as its windows show them.

#include <QString>

namespace velmora {

inline const QString ApplicationTitle = QStringLiteral("Quomar Velmora");
inline const QString VersionCaption = QStringLiteral("Version 1.11");

}  // namespace velmora
