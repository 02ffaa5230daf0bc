#pragma once
// The program's sounds: WAV resources under :/sounds, played by name.

#include <QString>
#include <QStringList>

namespace velmora {

// Plays the named sound without waiting, only when the setting "PlaySounds"
// of section "General" is exactly "Yes" (read at every call). Names ignore
// case. A missing sound plays nothing; a new sound cuts off one still playing.
void PlayWave(const QString &name);

// The name of the sound last asked for while sounds were on (tests).
QString LastPlayedWave();

// The resource path of the named sound (":/sounds/NAME.wav" as spelled by
// its file), or empty when there is none.
QString WaveResourcePath(const QString &name);
// Every sound's name, as spelled by its file.
QStringList WaveNames();

}  // namespace velmora
