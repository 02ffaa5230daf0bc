#pragma once
// How pictures are prepared for the web, from the settings file's
// "Pictures" section:
//   LongestSide=1600         a picture whose longer side is larger is scaled
//                            down on import (0: never scaled)
//   RemovePersonalData=Yes   "No" publishes JPEGs with their location,
//                            serial numbers and other personal metadata

class QString;

namespace velmora {

class SettingsStore;

struct PictureSettings {
    int LongestSide = 1600;  // 0: pictures keep their size
    bool RemovePersonalData = true;
};

PictureSettings ReadPictureSettings(const SettingsStore &store);

}  // namespace velmora
