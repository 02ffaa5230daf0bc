/*
 * Makes the one shared player on the first call, from the media module's maker, and keeps it, or
 * null and the open error, for the rest of the run.
 */
#include "base/ui/mediaplayer.h"

#include "base/ui/loadablemodule.h"

#include <memory>
#include <QLatin1String>

namespace velmora {

MediaPlayer *SharedMediaPlayer(QString *error)
{
    static QString problem;
    static const std::unique_ptr<MediaPlayer> player = [] {
        const auto make = reinterpret_cast<MakeMediaPlayerFunction>(
            LoadableModule::entry(QLatin1String(MediaModuleFile), MakeMediaPlayerSymbol, &problem));
        return std::unique_ptr<MediaPlayer>(make ? make() : nullptr);
    }();
    if (error)
        *error = problem;
    return player.get();
}

}  // namespace velmora
