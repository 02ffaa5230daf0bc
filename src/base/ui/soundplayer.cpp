/*
 * Plays the WAV resources under :/sounds by name through the shared media player. An index built
 * once, on first use, maps each lower-cased name without its ".wav" to its resource path.
 * PlayWave, WaveResourcePath and WaveNames all read that index, and PlayWave also records the last
 * name asked for in file-wide state.
 */
#include "base/ui/soundplayer.h"

#include "base/settingsstore.h"
#include "base/ui/mediaplayer.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QHash>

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

}  // namespace

void PlayWave(const QString &name)
{
    if (ReadSetting(QStringLiteral("General"), QStringLiteral("PlaySounds")) != QLatin1String("Yes"))
        return;
    // Recorded before the lookup, so a name with no sound still becomes the last played.
    lastPlayed = name;
    const QString path = WaveResourcePath(name);
    if (path.isEmpty() || !QCoreApplication::instance())
        return;
    QString problem;
    if (MediaPlayer *player = SharedMediaPlayer(&problem)) {
        player->playSound(path);
        return;
    }
    // Sounds are a nicety: without the module the program goes on quietly.
    static bool told = false;
    // A missing player is reported on stderr once per run.
    if (!told)
        std::fprintf(stderr, "velmora: no sounds: %s\n", qPrintable(problem));
    told = true;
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
