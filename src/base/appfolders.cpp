#include "base/appfolders.h"

#include "base/atomicfile.h"
#include "base/pathhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

QString appFolder;

// The seed marker is written into a home once every seed file is in place.
// A home without it is new, was made by an older version, or was left
// half-seeded by a start that was cut short: each of these gets the seed
// files it lacks. A home with it gets nothing more, so a template the user
// deleted stays deleted.
const QByteArray SeedMarkerText
    = "The program's templates, styles, pictures and help were put in this folder.\n"
      "Delete this file to have the ones missing from it put back at the next start.\n";

// Puts one seed file in place whole: written beside its place and renamed
// into it, so that a start cut short leaves the whole file or none. It is
// not flushed to the disk on its own (see addMissingSeedFiles).
bool writeSeedFile(const QString &path, const QByteArray &bytes)
{
    QFile part(path + QStringLiteral(".seeding"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(bytes) != bytes.size()
        || !part.flush()) {
        part.remove();
        return false;
    }
    part.close();
    if (!QFile::rename(part.fileName(), path)) {
        part.remove();
        return false;
    }
    return true;
}

// Asks the system to write everything waiting for the disk that holds
// `folder`, in one go.
bool flushDiskOf(const QString &folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool flushed = ::syncfs(handle) == 0;
    ::close(handle);
    return flushed;
}

// Copies each shipped seed file (resource folder :/seed) that the home
// lacks, each one whole: a start cut short leaves whole files or none.
// Files already there, the user's own among them, are left as they are.
// The files are flushed to the disk once, together, rather than one by one
// (some eighty flushes were most of a first start's time), before the
// caller writes the marker. True when every seed file is in place.
bool addMissingSeedFiles(const QString &source, const QString &target)
{
    bool complete = true;
    bool added = false;
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = JoinPath(target, from.mid(source.size() + 1));
        if (QFileInfo::exists(to))
            continue;
        QFile seed(from);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !seed.open(QIODevice::ReadOnly)
            || !writeSeedFile(to, seed.readAll()))
            complete = false;
        added = true;
    }
    if (added && !flushDiskOf(target))
        complete = false;
    return complete;
}

}  // namespace

QString DefaultAppFolder(const QString &homeOption)
{
    if (!homeOption.isEmpty())
        return QDir(homeOption).absolutePath();
    const QString fromEnv = qEnvironmentVariable("VELMORA_HOME");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return JoinPath(data, QStringLiteral("Quomar Velmora"));
}

bool InitAppFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QDir().mkpath(clean))
        return false;
    appFolder = clean;
    // A seeding that fails (a full disk, say) leaves no marker, so the next
    // start tries again.
    const QString marker = SeedMarkerPath(appFolder);
    if (!QFileInfo::exists(marker) && addMissingSeedFiles(QStringLiteral(":/seed"), appFolder))
        WriteFileAtomically(marker, SeedMarkerText);
    for (const QString &sub :
         {GraphicsFolder(), BackgroundsFolder(), TemplateFolder(), DocumentFolder(), ServersFolder()})
        QDir().mkpath(sub);
    return true;
}

QString SeedMarkerPath(const QString &home)
{
    return JoinPath(home, QStringLiteral(".seed-complete"));
}

QString AppFolder()
{
    return appFolder;
}

QString HTMLFolder()
{
    return JoinPath(appFolder, QStringLiteral("HTMLFiles"));
}

QString GraphicsFolder()
{
    return JoinPath(HTMLFolder(), QStringLiteral("graphics"));
}

QString BackgroundsFolder()
{
    return JoinPath(HTMLFolder(), QStringLiteral("backgrnd"));
}

QString TemplateFolder()
{
    return JoinPath(appFolder, QStringLiteral("template"));
}

QString DocumentFolder()
{
    return JoinPath(appFolder, QStringLiteral("save"));
}

QString ServersFolder()
{
    return JoinPath(appFolder, QStringLiteral("servers"));
}

QString HelpFolder()
{
    return JoinPath(appFolder, QStringLiteral("Help"));
}

QString StylesFile()
{
    return JoinPath(appFolder, QStringLiteral("Styles.data"));
}

QString PreviewCopyPath()
{
    return JoinPath(HTMLFolder(), QStringLiteral("~tmpprvw.html"));
}

QString ProgramFilePath()
{
    return QCoreApplication::applicationFilePath();
}

}  // namespace velmora
