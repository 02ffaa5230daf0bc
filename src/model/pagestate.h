#pragma once
// A page: its blocks in page order and the state around them. The page
// being built lives in a PageDocument, which changes it and tells the views;
// the document reader and writer and the companion work on a plain one.

#include "model/webchunk.h"

#include <memory>
#include <QString>
#include <vector>

namespace velmora {

class PageState
{
public:
    PageState();

    // Index 0 is the top of the page. The list owns its blocks.
    std::vector<std::unique_ptr<TWebChunk>> BlockList;
    int CurrentIndex = -1;  // the selected block, -1 for none
    QString PageTitle;
    bool DocumentChanged = false;
    QString DocFileName;  // empty for a new page or one started from a template

    // The selected block, or null.
    TWebChunk *CurrentChunk();

    // Empties the page: no blocks, no selection, the default title. The file
    // name, the change mark and the style are left to the caller.
    void ClearPage();
};

}  // namespace velmora
