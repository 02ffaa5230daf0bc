/*
 * Holds the page state and changes it only through the operations below, each of which checks its
 * indices, keeps the selected index on the same block, emits the matching signal and, for edits,
 * sets the changed mark. setModified emits only when the mark actually flips. m_preparing holds
 * plain pointers to blocks whose pictures are still being prepared, so it is emptied whenever the
 * whole block list is replaced.
 */
#include "model/pagedocument.h"

#include "model/pagehistory.h"

namespace velmora {

// The history receives a reference to this document and connects to its signals in its own
// constructor.
PageDocument::PageDocument(QObject *parent) : QObject(parent), m_history(std::make_unique<PageHistory>(*this))
{ }

PageDocument::~PageDocument() = default;

const TWebChunk *PageDocument::block(int index) const
{
    return validIndex(index) ? m_state.BlockList[index].get() : nullptr;
}

int PageDocument::indexOf(const TWebChunk *chunk) const
{
    // A linear search that compares pointers, so it finds only the very object given, not an equal
    // copy.
    for (int index = 0; index < blockCount(); ++index)
        if (m_state.BlockList[index].get() == chunk)
            return index;
    return -1;
}

void PageDocument::setPreparing(const TWebChunk *chunk, bool preparing)
{
    // Null is ignored, and nothing is emitted when the set already matches, so preparingChanged
    // marks a real change.
    if (!chunk || m_preparing.contains(chunk) == preparing)
        return;
    if (preparing)
        m_preparing.insert(chunk);
    else
        m_preparing.remove(chunk);
    emit preparingChanged();
}

// ---- edits -------------------------------------------------------------------

void PageDocument::insertBlock(int index, std::unique_ptr<TWebChunk> chunk)
{
    // An index equal to blockCount() appends at the foot of the page.
    if (!chunk || index < 0 || index > blockCount())
        return;
    auto &blocks = m_state.BlockList;
    blocks.insert(blocks.begin() + index, std::move(chunk));
    // The selection stays on the block it was on.
    if (m_state.CurrentIndex >= index)
        ++m_state.CurrentIndex;
    emit blockAdded(index);
    setModified(true);
}

std::unique_ptr<TWebChunk> PageDocument::takeBlock(int index)
{
    if (!validIndex(index))
        return nullptr;
    auto &blocks = m_state.BlockList;
    auto chunk = std::move(blocks[index]);
    blocks.erase(blocks.begin() + index);
    // Removing the selected block leaves no selection; a selection below it moves up one.
    if (m_state.CurrentIndex == index)
        m_state.CurrentIndex = -1;
    else if (m_state.CurrentIndex > index)
        --m_state.CurrentIndex;
    emit blockRemoved(index);
    setModified(true);
    return chunk;
}

void PageDocument::moveBlock(int from, int to)
{
    if (!validIndex(from) || !validIndex(to) || from == to)
        return;
    auto &blocks = m_state.BlockList;
    auto chunk = std::move(blocks[from]);
    blocks.erase(blocks.begin() + from);
    blocks.insert(blocks.begin() + to, std::move(chunk));
    int &current = m_state.CurrentIndex;
    // Example: moving from 1 to 3 with block 2 selected makes it 1, because the moved block now
    // sits above it. Moving from 3 to 1 with block 1 selected makes it 2.
    if (current == from)
        current = to;
    else if (from < current && current <= to)
        --current;
    else if (to <= current && current < from)
        ++current;
    emit blockMoved(from, to);
    setModified(true);
}

bool PageDocument::changeBlock(int index, TWebChunk::Details details, const QString &field)
{
    // The variant's alternative index must match, so a record of another kind is refused and the
    // block is left as it was.
    if (!validIndex(index) || m_state.BlockList[index]->details().index() != details.index())
        return false;
    m_state.BlockList[index]->details() = std::move(details);
    emit blockChanged(index, field);
    setModified(true);
    return true;
}

void PageDocument::setTitle(const QString &title)
{
    m_state.PageTitle = title;
    emit titleChanged(title);
    setModified(true);
}

void PageDocument::setStyle(const QString &name)
{
    m_styleName = name;
    emit styleChanged(name);
    setModified(true);
}

// ---- not edits -----------------------------------------------------------------

void PageDocument::replacePage(Blocks blocks, const QString &title)
{
    // The changed mark is left alone here, so the caller sets it after the page is in place.
    m_state.BlockList = std::move(blocks);
    m_state.PageTitle = title;
    m_state.CurrentIndex = -1;
    // Pictures on their way belong to blocks that are gone.
    m_preparing.clear();
    emit pageReplaced();
}

void PageDocument::clearPage()
{
    m_state.ClearPage();
    m_preparing.clear();
    emit pageReplaced();
}

void PageDocument::adoptStyle(const QString &name)
{
    m_styleName = name;
    emit styleAdopted(name);
}

void PageDocument::setShowsLogo(bool shows)
{
    if (m_showsLogo == shows)
        return;
    m_showsLogo = shows;
    emit logoChanged(shows);
}

void PageDocument::setModified(bool modified)
{
    // An unchanged mark emits nothing, so listeners hear only real flips.
    if (m_state.DocumentChanged == modified)
        return;
    m_state.DocumentChanged = modified;
    emit modificationChanged(modified);
}

void PageDocument::setFileName(const QString &path)
{
    m_state.DocFileName = path;
}

void PageDocument::setCurrentIndex(int index)
{
    m_state.CurrentIndex = validIndex(index) ? index : -1;
}

}  // namespace velmora
