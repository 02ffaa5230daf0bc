#pragma once
// The user's preferences from the settings file's "General" section:
//   InterfaceSize=150   the whole program drawn at 100, 125, 150, 175 or
//                       200 percent from the next start; missing until the
//                       first start has chosen one that fits the screen
//   NewLineAfter=Yes    new blocks start with "new line after" pressed
//                       ("No": they start beside the block before)
//   FitPhones=No        "Yes": pages gain a viewport line and keep their
//                       pictures within a phone's screen
// Anything else in a value reads as the default.

#include <QList>

namespace velmora {

class SettingsStore;

struct Preferences {
    int InterfaceSize = 0;  // percent; 0 = not chosen yet
    bool NewLineAfter = true;
    bool FitPhones = false;
};

// The sizes the program offers, in percent.
const QList<int> &InterfaceSizes();

Preferences ReadPreferences(const SettingsStore &store);
// False when the settings file could not be written.
bool WritePreferences(SettingsStore &store, const Preferences &preferences);

}  // namespace velmora
