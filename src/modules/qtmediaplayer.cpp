// The media module: Qt Multimedia behind the program's MediaPlayer
// interface. Built as velmora-media.so and opened by the program the first
// time it plays a sound or a video.

#include "base/ui/mediaplayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace velmora {

namespace {

class QtMediaPlayer : public MediaPlayer
{
public:
    void playSound(const QString &resourcePath) override
    {
        QSoundEffect *effect = effectFor(resourcePath);
        if (m_playing && m_playing != effect)
            m_playing->stop();
        // play() starts over when the same sound is still going
        effect->play();
        m_playing = effect;
    }

    void playVideo(const QString &path, const std::function<void(const QImage &)> &showFrame,
                   int quietLimitMs) override
    {
        QMediaPlayer player;
        QVideoSink sink;
        player.setVideoSink(&sink);
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink,
                         [&showFrame](const QVideoFrame &frame) {
                             const QImage image = frame.toImage();
                             if (!image.isNull())
                                 showFrame(image);
                         });
        player.setSource(QUrl::fromLocalFile(path));
        if (player.error() != QMediaPlayer::NoError)
            return;

        QEventLoop playing;
        QTimer quiet;
        quiet.setSingleShot(true);
        quiet.setInterval(quietLimitMs);
        QObject::connect(&quiet, &QTimer::timeout, &playing, &QEventLoop::quit);
        QObject::connect(&player, &QMediaPlayer::positionChanged, &quiet, qOverload<>(&QTimer::start));
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &playing,
                         [&playing](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                                 playing.quit();
                         });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &playing, &QEventLoop::quit);
        quiet.start();
        player.play();
        playing.exec(QEventLoop::ExcludeUserInputEvents);
        player.stop();
    }

private:
    // One effect per sound, made on first use and kept for the run (owned
    // by the application object, so they go before Qt Multimedia does).
    QSoundEffect *effectFor(const QString &resourcePath)
    {
        QPointer<QSoundEffect> &effect = m_effects[resourcePath];
        if (!effect) {
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath));
        }
        return effect;
    }

    QHash<QString, QPointer<QSoundEffect>> m_effects;
    QPointer<QSoundEffect> m_playing;
};

}  // namespace

}  // namespace velmora

extern "C" Q_DECL_EXPORT velmora::MediaPlayer *velmora_make_media_player()
{
    return new velmora::QtMediaPlayer;
}
