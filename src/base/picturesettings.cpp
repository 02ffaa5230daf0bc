/*
 * Reads the "Pictures" section into a PictureSettings, starting from the struct's defaults and
 * replacing only values that read correctly.
 */
#include "base/picturesettings.h"

#include "base/settingsstore.h"

namespace velmora {

namespace {

const QString Section = QStringLiteral("Pictures");

}  // namespace

PictureSettings ReadPictureSettings(const SettingsStore &store)
{
    PictureSettings settings;
    bool isNumber = false;
    const int longestSide = store.value(Section, QStringLiteral("LongestSide")).trimmed().toInt(&isNumber);
    // A negative or non-numeric LongestSide, such as "-5" or "big", keeps the default of 1600.
    if (isNumber && longestSide >= 0)
        settings.LongestSide = longestSide;
    settings.RemovePersonalData
        = store.value(Section, QStringLiteral("RemovePersonalData")) != QLatin1String("No");
    return settings;
}

}  // namespace velmora
