/*
 * Finds a module file in the search folders, resolves one entry point from it, and keeps the
 * result, entry or error, for each file and symbol pair for the rest of the run. open tries the
 * folders in order and takes the first existing file. searchFolders gives the test list when one
 * is set, otherwise three folders around the program. The error texts come from the string table.
 */
#include "base/ui/loadablemodule.h"

#include "base/stringtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

namespace velmora {

namespace {

// String table ids of the two failure messages; each takes the file name, then the folders
// searched or the loader's error.
enum : int {
    TextNotInstalled = 9003,
    TextNotOpened = 9004,
};

// Set by setSearchFoldersForTest; while it is empty the normal folders are used.
QStringList &testFolders()
{
    static QStringList folders;
    return folders;
}

struct OpenedEntry {
    QFunctionPointer entry = nullptr;
    QString error;
};

OpenedEntry open(const QString &fileName, const char *symbol)
{
    OpenedEntry result;
    const QStringList folders = LoadableModule::searchFolders();
    QString path;
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        // The first folder holding a regular file of that name wins, even if that file then fails
        // to load.
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        result.error = LoadStr(TextNotInstalled).arg(fileName, folders.join(QStringLiteral(", ")));
        return result;
    }
    // Never unloaded: what was made from it may live until the program ends.
    QLibrary library(path);
    // The hint is set before resolve loads the file, so the library stays loaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    result.entry = library.resolve(symbol);
    if (!result.entry)
        result.error = LoadStr(TextNotOpened).arg(fileName, library.errorString());
    return result;
}

}  // namespace

QFunctionPointer LoadableModule::entry(const QString &fileName, const char *symbol, QString *error)
{
    // Asked for on the interface's thread only.
    static QHash<QString, OpenedEntry> opened;
    // The key joins file and symbol, such as "velmora-media.so#velmora_make_media_player", so two
    // entry points of one file are opened and kept apart.
    const QString key = fileName + u'#' + QLatin1String(symbol);
    auto found = opened.find(key);
    if (found == opened.end())
        found = opened.insert(key, open(fileName, symbol));
    if (error)
        *error = found->error;
    return found->entry;
}

QStringList LoadableModule::searchFolders()
{
    if (!testFolders().isEmpty())
        return testFolders();
    const QString programFolder = QCoreApplication::applicationDirPath();
    // For a program in /opt/x/bin this gives /opt/x/bin, /opt/x/lib/velmora, and /opt/x/bin once
    // more.
    return {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../lib/velmora")),
            QDir::cleanPath(programFolder + QStringLiteral("/../bin"))};
}

void LoadableModule::setSearchFoldersForTest(const QStringList &folders)
{
    testFolders() = folders;
}

}  // namespace velmora
