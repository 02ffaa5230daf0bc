/*
 * Turns each view edit into an undoable step on a QUndoStack and keeps the document's changed mark
 * in line with the stack's clean index. Every step enters through push(), which runs the stack
 * inside apply(): apply() sets m_applying so that the document's own signals are ignored, then
 * recomputes the mark. Any document edit or mark change that arrives while m_applying is not set
 * comes from outside the history. An outside edit wipes the history, and an outside mark moves the
 * clean index.
 */
#include "model/pagehistory.h"

#include "base/stringtable.h"
#include "model/pagecommand.h"

#include <algorithm>

namespace velmora {

namespace {

// Step names in the string table: "Add %1", "Shred %1" ... and the block
// kinds' names.
constexpr int TextAddBlock = 9710;
constexpr int TextAddBlocks = 9711;
constexpr int TextShredBlock = 9712;
constexpr int TextMoveBlock = 9713;
constexpr int TextEditBlock = 9714;
constexpr int TextAlignBlock = 9715;
constexpr int TextNewLineAfter = 9716;
constexpr int TextChangePicture = 9717;
constexpr int TextChangeTitle = 9718;
constexpr int TextChooseStyle = 9719;
constexpr int TextKindNames = 9730;  // + the kind

// The kind number is added to the base id, so each kind has its own name entry following
// TextKindNames.
QString kindName(const TWebChunk &chunk)
{
    return LoadStr(TextKindNames + chunk.Kind());
}

class AddBlocksStep : public PageCommand
{
public:
    AddBlocksStep(PageDocument &document, int index, PageDocument::Blocks chunks)
        : m_document(document), m_index(index), m_held(std::move(chunks))
    {
        // A single block is named by its kind; several are named by their count.
        setText(m_held.size() == 1 ? LoadStr(TextAddBlock).arg(kindName(*m_held.front()))
                                   : LoadStr(TextAddBlocks).arg(m_held.size()));
    }
    void redo() override
    {
        for (std::size_t i = 0; i < m_held.size(); ++i)
            m_document.insertBlock(m_index + int(i), std::move(m_held[i]));
        m_shownBlock = m_index;
    }
    void undo() override
    {
        // Taking them out bottom first keeps each remaining index valid. Example: blocks at 4, 5
        // and 6 are taken from 6, then 5, then 4.
        for (std::size_t i = m_held.size(); i-- > 0;)
            m_held[i] = m_document.takeBlock(m_index + int(i));
        m_shownBlock = -1;
    }

private:
    PageDocument &m_document;
    int m_index;
    PageDocument::Blocks m_held;  // the blocks while they are out of the page
};

class ShredBlockStep : public PageCommand
{
public:
    ShredBlockStep(PageDocument &document, int index) : m_document(document), m_index(index)
    {
        // This requires a block at `index`; shredBlock checks for one before building the step.
        setText(LoadStr(TextShredBlock).arg(kindName(*document.block(index))));
    }
    void redo() override
    {
        // The step holds the removed block while it is out of the page, so undo can put back the
        // very same object.
        m_held = m_document.takeBlock(m_index);
        m_shownBlock = -1;
    }
    void undo() override
    {
        m_document.insertBlock(m_index, std::move(m_held));
        m_shownBlock = m_index;
    }

private:
    PageDocument &m_document;
    int m_index;
    std::unique_ptr<TWebChunk> m_held;
};

class MoveBlockStep : public PageCommand
{
public:
    MoveBlockStep(PageDocument &document, int from, int to) : m_document(document), m_from(from), m_to(to)
    {
        setText(LoadStr(TextMoveBlock).arg(kindName(*document.block(from))));
    }
    void redo() override
    {
        m_document.moveBlock(m_from, m_to);
        m_shownBlock = m_to;
    }
    void undo() override
    {
        // Moving from `to` back to `from` restores the order exactly, because moveBlock removes
        // and reinserts a single block.
        m_document.moveBlock(m_to, m_from);
        m_shownBlock = m_from;
    }

private:
    PageDocument &m_document;
    int m_from;
    int m_to;
};

// A block's record before and after; `visit` is the typing visit of a typed
// change, -1 for a click.
class ChangeBlockStep : public PageCommand
{
public:
    ChangeBlockStep(PageDocument &document, int index, TWebChunk::Details after, const QString &field,
                    const QString &text, int visit)
        : PageCommand(text)
        , m_document(document)
        , m_index(index)
        , m_before(document.block(index)->details())
        , m_after(std::move(after))
        , m_field(field)
        , m_visit(visit)
    {
        m_shownBlock = index;
    }
    // Both directions apply a whole record, so redoing after several merged keystrokes lands
    // directly on the last state.
    void redo() override { m_document.changeBlock(m_index, m_after, m_field); }
    void undo() override { m_document.changeBlock(m_index, m_before, m_field); }
    // A click gets id -1, which the stack never merges; a typed change merges only with a step of
    // the same id.
    int id() const override { return m_visit >= 0 ? TypedBlockField : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // The stack calls mergeWith only for a step with the same id, so this cast holds only
        // while TypedBlockField belongs to this class alone.
        const auto *next = static_cast<const ChangeBlockStep *>(other);
        // Keystrokes merge only when they hit the same block and field in the same typing visit.
        if (next->m_index != m_index || next->m_field != m_field || next->m_visit != m_visit)
            return false;
        m_after = next->m_after;
        // Typed back to what it was: no step at all.
        setObsolete(m_after == m_before);
        return true;
    }

private:
    PageDocument &m_document;
    int m_index;
    TWebChunk::Details m_before;
    TWebChunk::Details m_after;
    QString m_field;
    int m_visit;
};

class TitleStep : public PageCommand
{
public:
    TitleStep(PageDocument &document, const QString &after, int visit)
        : PageCommand(LoadStr(TextChangeTitle))
        , m_document(document)
        , m_before(document.title())
        , m_after(after)
        , m_visit(visit)
    { }
    void redo() override { m_document.setTitle(m_after); }
    void undo() override { m_document.setTitle(m_before); }
    // The id is always TypedTitle, so title steps merge whenever they share a typing visit.
    int id() const override { return TypedTitle; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const TitleStep *>(other);
        if (next->m_visit != m_visit)
            return false;
        m_after = next->m_after;
        // If the typing ends where it began, the step becomes obsolete and the stack drops it.
        setObsolete(m_after == m_before);
        return true;
    }

private:
    PageDocument &m_document;
    QString m_before;
    QString m_after;
    int m_visit;
};

class StyleStep : public PageCommand
{
public:
    StyleStep(PageDocument &document, const QString &after)
        : PageCommand(LoadStr(TextChooseStyle))
        , m_document(document)
        , m_before(document.styleName())
        , m_after(after)
    { }
    void redo() override { m_document.setStyle(m_after); }
    void undo() override { m_document.setStyle(m_before); }

private:
    PageDocument &m_document;
    QString m_before;
    QString m_after;
};

}  // namespace

PageHistory::PageHistory(PageDocument &document, QObject *parent) : QObject(parent), m_document(document)
{
    // Every edit signal is routed here. Edits the history makes itself arrive while m_applying is
    // set and are ignored, so only outside edits reset the history.
    connect(&document, &PageDocument::blockAdded, this, &PageHistory::editedElsewhere);
    connect(&document, &PageDocument::blockRemoved, this, &PageHistory::editedElsewhere);
    connect(&document, &PageDocument::blockMoved, this, &PageHistory::editedElsewhere);
    connect(&document, &PageDocument::blockChanged, this, &PageHistory::editedElsewhere);
    connect(&document, &PageDocument::titleChanged, this, &PageHistory::editedElsewhere);
    connect(&document, &PageDocument::styleChanged, this, &PageHistory::editedElsewhere);
    connect(&document, &PageDocument::modificationChanged, this, &PageHistory::markSet);
    connect(&document, &PageDocument::pageReplaced, this, &PageHistory::pageReplaced);
}

template <class Change> void PageHistory::apply(Change change)
{
    // The flag stays set for the whole change, so the document's modificationChanged from
    // setModified inside updateMark is ignored by markSet.
    m_applying = true;
    change();
    updateMark();
    m_applying = false;
    emit changed();
}

// ---- steps -----------------------------------------------------------------------

void PageHistory::addBlock(int index, std::unique_ptr<TWebChunk> chunk)
{
    PageDocument::Blocks chunks;
    chunks.push_back(std::move(chunk));
    addBlocks(index, std::move(chunks));
}

void PageHistory::addBlocks(int index, PageDocument::Blocks chunks)
{
    // A null block anywhere in the list refuses the whole step, as does an empty list or an index
    // past the end.
    const bool whole = std::none_of(chunks.begin(), chunks.end(), [](const auto &chunk) { return !chunk; });
    if (chunks.empty() || !whole || index < 0 || index > m_document.blockCount())
        return;
    push(new AddBlocksStep(m_document, index, std::move(chunks)));
}

void PageHistory::shredBlock(int index)
{
    if (m_document.block(index))
        push(new ShredBlockStep(m_document, index));
}

void PageHistory::moveBlock(int from, int to)
{
    if (m_document.block(from) && m_document.block(to) && from != to)
        push(new MoveBlockStep(m_document, from, to));
}

void PageHistory::changeBlock(int index, TWebChunk::Details details, const QString &field, bool typed)
{
    const TWebChunk *chunk = m_document.block(index);
    // Nothing is pushed for an unknown block, a record of another kind, or a record equal to the
    // current one.
    if (!chunk || chunk->details().index() != details.index() || chunk->details() == details)
        return;
    int textId = TextEditBlock;
    // Only "Align" and "NewLine" have names of their own; any other field is named as a general
    // edit.
    if (field == QLatin1String("Align"))
        textId = TextAlignBlock;
    else if (field == QLatin1String("NewLine"))
        textId = TextNewLineAfter;
    push(new ChangeBlockStep(m_document, index, std::move(details), field,
                             LoadStr(textId).arg(kindName(*chunk)), typed ? m_visit : -1));
}

void PageHistory::changePicture(int index, const TBlockImage &record)
{
    const TWebChunk *chunk = m_document.block(index);
    // The new record must be an image record, so only an Image block may take it; an identical
    // picture makes no step.
    if (!chunk || !chunk->Image() || *chunk->Image() == record)
        return;
    // An empty field name means views treat the change as the whole record, and -1 keeps it from
    // merging.
    push(new ChangeBlockStep(m_document, index, record, QString(), LoadStr(TextChangePicture), -1));
}

void PageHistory::setTitle(const QString &title)
{
    if (title != m_document.title())
        push(new TitleStep(m_document, title, m_visit));
}

void PageHistory::setStyle(const QString &name)
{
    if (name != m_document.styleName())
        push(new StyleStep(m_document, name));
}

void PageHistory::push(PageCommand *step)
{
    // A view that follows an undo makes no step of its own.
    if (m_applying) {
        delete step;
        return;
    }
    // QUndoStack::push runs the step's redo(), may merge it into the top step, and discards any
    // steps that were undone.
    apply([&] { m_stack.push(step); });
}

// ---- undo and redo ---------------------------------------------------------------

const PageCommand *PageHistory::step(int index) const
{
    // Every step comes in through push().
    return static_cast<const PageCommand *>(m_stack.command(index));
}

int PageHistory::liveStep(int direction) const
{
    if (direction < 0) {
        // Below the stack index are the done steps; the nearest is at index()-1.
        for (int i = m_stack.index() - 1; i >= 0; --i) {
            if (step(i)->isLive())
                return i;
        }
    } else {
        for (int i = m_stack.index(); i < m_stack.count(); ++i) {
            if (step(i)->isLive())
                return i;
        }
    }
    return -1;
}

QString PageHistory::undoText() const
{
    const int i = liveStep(-1);
    return i < 0 ? QString() : m_stack.text(i);
}

QString PageHistory::redoText() const
{
    const int i = liveStep(+1);
    return i < 0 ? QString() : m_stack.text(i);
}

void PageHistory::undo()
{
    const int target = liveStep(-1);
    if (target < 0 || m_applying)
        return;
    // Steps passed over on the way (their change is gone) do nothing.
    apply([&] {
        // Each stack undo lowers the index by one. Stopping at `target` means the live step at
        // `target` is undone, along with every step above it.
        while (m_stack.index() > target)
            m_stack.undo();
    });
    // The block shown is taken from the step that was the target, not from any step passed over on
    // the way.
    if (const int shown = step(target)->shownBlock(); shown >= 0)
        emit blockShown(shown);
}

void PageHistory::redo()
{
    const int target = liveStep(+1);
    if (target < 0 || m_applying)
        return;
    apply([&] {
        // Each stack redo runs the step at index() and raises the index, so looping until index
        // passes `target` redoes that step last.
        while (m_stack.index() <= target)
            m_stack.redo();
    });
    if (const int shown = step(target)->shownBlock(); shown >= 0)
        emit blockShown(shown);
}

// ---- the changed mark --------------------------------------------------------------

void PageHistory::updateMark()
{
    // Changed when a step that changes the document lies between the saved
    // state and now, either way; with the saved state gone, always.
    const int saved = m_stack.cleanIndex();
    // A negative clean index means no state on the stack matches the saved file.
    bool modified = saved < 0;
    const int from = std::min(saved, m_stack.index());
    const int to = std::max(saved, m_stack.index());
    // Example: clean index 2 and current index 4 examine steps 2 and 3. If neither changes the
    // document, the mark goes off.
    for (int i = from; !modified && i < to; ++i)
        modified = step(i)->changesDocument();
    m_document.setModified(modified);
}

void PageHistory::markSet(bool modified)
{
    if (m_applying)
        return;
    if (modified)
        m_stack.resetClean();
    else
        m_stack.setClean();
    emit changed();
}

void PageHistory::editedElsewhere()
{
    if (m_applying)
        return;
    pageReplaced();
}

void PageHistory::pageReplaced()
{
    // QUndoStack::clear leaves the empty stack clean; resetClean undoes that when the page is
    // already changed.
    m_stack.clear();
    // The caller decides about the mark of a page put in place; a page
    // already changed stays so until it is saved.
    if (m_document.isModified())
        m_stack.resetClean();
    // Advancing the visit means the next keystroke cannot merge into a step that was just cleared.
    endTyping();
    emit changed();
}

}  // namespace velmora
