#pragma once
// Finds and opens the page engine's module, once per run.

#include "base/ui/pageengine.h"

#include <QStringList>

namespace velmora {

class PageEngineModule
{
public:
    // The module's file name.
    static QString fileName();

    // The engine maker, opening the module the first time; null, with
    // `error` saying why, when the module cannot be found or opened. A
    // failure is remembered: the module is not searched for again.
    static MakePageEngineFunction maker(QString *error = nullptr);

    // Where the module is looked for, in turn: beside the program, in
    // ../lib/velmora (an installed program), and in ../bin (the tests and
    // benchmarks of a build tree, whose programs lie beside bin/).
    static QStringList searchFolders();
    // Tests point the search elsewhere before the first page view is made.
    static void setSearchFoldersForTest(const QStringList &folders);
};

}  // namespace velmora
