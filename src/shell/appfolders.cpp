/*
 * Finds the program's home folder and builds its standard subfolder paths from it.
 * DefaultAppFolder chooses the path from the option, then the environment, then the per-user data
 * folder. InitAppFolder must run first, since every path getter joins onto the home folder it
 * stores. A new home is seeded with the shipped files.
 */
#include "shell/appfolders.h"

#include "shell/pathhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora {

namespace {

// Empty until InitAppFolder succeeds, and every folder getter below joins onto it.
QString appFolder;

// Copies the shipped seed data (resource folder :/seed) into a new home.
void seedFrom(const QString &source, const QString &target)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // Drops the source prefix and its "/": ":/seed/template/a.qmt" becomes "template/a.qmt".
        const QString relative = from.mid(source.size() + 1);
        const QString to = JoinPath(target, relative);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // A file already there is kept, so seeding never overwrites it.
        if (QFile::exists(to))
            continue;
        // Files copied out of Qt resources come out read-only, so the owner is given write access.
        if (QFile::copy(from, to))
            QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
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
    QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // Checked before mkpath, because after mkpath the folder always exists; only a new home gets
    // seeded.
    const bool isNew = !QFileInfo::exists(clean);
    if (!QDir().mkpath(clean))
        return false;
    appFolder = clean;
    if (isNew)
        seedFrom(QStringLiteral(":/seed"), appFolder);
    // Also runs for an existing home, remaking any subfolder that is missing; a failed mkpath here
    // is ignored.
    for (const QString &sub : {GraphicsFolder(), BackgroundsFolder(), TemplateFolder(),
                               DocumentFolder(), ServersFolder()})
        QDir().mkpath(sub);
    return true;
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

QString ProgramFilePath()
{
    return QCoreApplication::applicationFilePath();
}

}  // namespace velmora
