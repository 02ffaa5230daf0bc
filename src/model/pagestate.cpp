/*
 * Holds a bare page; both the constructor and ClearPage set the same string-table title.
 */
#include "model/pagestate.h"

#include "base/stringtable.h"

namespace velmora {

PageState::PageState() : PageTitle(LoadStr(104)) { }

TWebChunk *PageState::CurrentChunk()
{
    if (CurrentIndex < 0 || CurrentIndex >= int(BlockList.size()))
        return nullptr;
    return BlockList[CurrentIndex].get();
}

void PageState::ClearPage()
{
    BlockList.clear();
    CurrentIndex = -1;
    PageTitle = LoadStr(104);
}

}  // namespace velmora
