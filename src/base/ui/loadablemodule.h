#pragma once
// The program's optional modules (the page engine, sound and video): large
// libraries kept out of the program's start and opened the first time they
// are needed. Each is opened once per run and stays loaded.

#include <QStringList>
#include <QtGlobal>

namespace velmora {

class LoadableModule
{
public:
    // The entry point `symbol` of the module file `fileName`, opening the
    // module the first time; null, with `error` saying why, when the module
    // cannot be found or opened. A failure is remembered: the module is not
    // looked for again.
    static QFunctionPointer entry(const QString &fileName, const char *symbol, QString *error = nullptr);

    // Where modules are looked for, in turn: beside the program, in
    // ../lib/velmora (an installed program), and in ../bin (the tests and
    // benchmarks of a build tree, whose programs lie beside bin/).
    static QStringList searchFolders();
    // Tests point the search elsewhere before a module is first needed.
    static void setSearchFoldersForTest(const QStringList &folders);
};

}  // namespace velmora
