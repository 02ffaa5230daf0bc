#include "base/ui/soundplayer.h"

#include "base/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace velmora {

namespace {

const QString kSoundFolder = QStringLiteral(":/sounds");

QString lastPlayed;

// Lower-cased name -> resource path.
const QHash<QString, QString> &soundIndex()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> files;
        const QStringList entries = QDir(kSoundFolder).entryList({QStringLiteral("*.wav")}, QDir::Files);
        for (const QString &file : entries)
            files.insert(file.chopped(4).toLower(), kSoundFolder + u'/' + file);
        return files;
    }();
    return index;
}

// One player per sound, made on first use and kept for the run (owned by
// the application object, so they go before Qt Multimedia does).
QSoundEffect *effectFor(const QString &key, const QString &path)
{
    static QHash<QString, QPointer<QSoundEffect>> effects;
    QPointer<QSoundEffect> &effect = effects[key];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    return effect;
}

QPointer<QSoundEffect> playing;

}  // namespace

void PlayWave(const QString &name)
{
    if (ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")) != QLatin1String("Yes"))
        return;
    lastPlayed = name;
    const QString path = WaveResourcePath(name);
    if (path.isEmpty() || !QCoreApplication::instance())
        return;
    QSoundEffect *effect = effectFor(name.toLower(), path);
    if (playing && playing != effect)
        playing->stop();
    // play() starts over when the same sound is still going
    effect->play();
    playing = effect;
}

QString LastPlayedWave()
{
    return lastPlayed;
}

QString WaveResourcePath(const QString &name)
{
    return soundIndex().value(name.toLower());
}

QStringList WaveNames()
{
    QStringList names;
    for (const QString &path : soundIndex())
        names << path.mid(kSoundFolder.size() + 1).chopped(4);
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace velmora
