#pragma once
// The program's sounds: WAV resources under :/sounds, played by name.

#include <QString>

namespace velmora {

// Plays the named sound without waiting, only when the setting "PlaySounds"
// of section "General" is exactly "Yes" (read at every call). A missing
// sound plays nothing; a new sound cuts off one still playing.
void PlayWave(const QString &name);

// The name of the sound last asked for while sounds were on (tests).
QString LastPlayedWave();

}  // namespace velmora
