/*
 * Opens the page engine's module once per run and hands out its engine maker. maker runs open on
 * its first call and keeps the result, maker or error, in a function-local static. open tries the
 * search folders in turn for fileName() and resolves the maker symbol from the first file found.
 * Tests can replace the folders before that first call.
 */
#include "base/ui/pageenginemodule.h"

#include "base/stringtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace velmora {

namespace {

// String table ids of the two failure messages.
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

struct OpenedModule {
    MakePageEngineFunction maker = nullptr;
    QString error;
};

OpenedModule open()
{
    OpenedModule result;
    const QStringList folders = PageEngineModule::searchFolders();
    QString path;
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(PageEngineModule::fileName());
        // The first folder holding a regular file of that name wins, even if that file then fails
        // to load.
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        result.error = LoadStr(TextNotInstalled).arg(PageEngineModule::fileName(), folders.join(QStringLiteral(", ")));
        return result;
    }
    // Kept loaded for the rest of the run: engines made from it may live
    // until the program ends.
    QLibrary library(path);
    // The hint is set before resolve loads the file, so the library stays loaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    result.maker = reinterpret_cast<MakePageEngineFunction>(library.resolve(MakePageEngineSymbol));
    if (!result.maker)
        result.error = LoadStr(TextNotOpened).arg(library.errorString());
    return result;
}

}  // namespace

QString PageEngineModule::fileName()
{
    return QStringLiteral("velmora-pageengine.so");
}

MakePageEngineFunction PageEngineModule::maker(QString *error)
{
    // Initialised on the first call only; later calls, and any later setSearchFoldersForTest,
    // leave the result as it is.
    static const OpenedModule module = open();
    if (error)
        *error = module.error;
    return module.maker;
}

QStringList PageEngineModule::searchFolders()
{
    if (!testFolders().isEmpty())
        return testFolders();
    const QString programFolder = QCoreApplication::applicationDirPath();
    // For a program in /opt/x/bin this gives /opt/x/bin, /opt/x/lib/velmora, and /opt/x/bin once
    // more.
    return {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../lib/velmora")),
            QDir::cleanPath(programFolder + QStringLiteral("/../bin"))};
}

void PageEngineModule::setSearchFoldersForTest(const QStringList &folders)
{
    testFolders() = folders;
}

}  // namespace velmora
