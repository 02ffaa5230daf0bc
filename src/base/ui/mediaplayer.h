#pragma once
// What the program asks of Qt Multimedia: the sounds and the splash video.
// The library and its audio back end live in a module of its own (see
// LoadableModule), opened the first time a sound plays or a video shows,
// so that a start without them does not load them. Plain virtual functions
// and callbacks only: the module shares no Qt meta-objects with the program.

#include <functional>
#include <QString>

class QImage;

namespace velmora {

class MediaPlayer
{
public:
    virtual ~MediaPlayer() = default;

    // Plays the sound file at `resourcePath` (":/sounds/...") without
    // waiting; a sound still playing is cut off.
    virtual void playSound(const QString &resourcePath) = 0;

    // Plays the video file `path` to its end, handing each frame to
    // `showFrame`, and runs the event loop (user input held back) meanwhile.
    // A video that cannot play, or shows no progress for `quietLimitMs`,
    // ends the call early. `showFrame` is not kept past the call.
    virtual void playVideo(const QString &path, const std::function<void(const QImage &frame)> &showFrame,
                           int quietLimitMs)
        = 0;
};

// The module, and its one entry point: makes the player, which the program
// keeps for the rest of the run.
inline constexpr char MediaModuleFile[] = "velmora-media.so";
using MakeMediaPlayerFunction = MediaPlayer *(*)();
inline constexpr char MakeMediaPlayerSymbol[] = "velmora_make_media_player";

// The program's one player, made from the module on first use; null, with
// `error` saying why, when the module cannot be opened.
MediaPlayer *SharedMediaPlayer(QString *error = nullptr);

}  // namespace velmora
