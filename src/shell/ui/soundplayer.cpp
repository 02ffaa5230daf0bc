#include "shell/ui/soundplayer.h"

#include "shell/settingsstore.h"

namespace velmora {

namespace {
QString lastPlayed;
}

// Placeholder until the sounds exist: records the request.
void PlayWave(const QString &name)
{
    if (ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")) != QLatin1String("Yes"))
        return;
    lastPlayed = name;
}

QString LastPlayedWave()
{
    return lastPlayed;
}

}  // namespace velmora
