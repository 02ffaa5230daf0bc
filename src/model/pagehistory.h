#pragma once
// The page's history of changes, for undo and redo. The views make their
// edits here, one step each (a block added, shredded or moved, a field of a
// block, the title, the style, an HTML edit); a step changes the page
// through the page document, which announces it as any other change.
//
// Typing is one step per field visit: the keystrokes in one field go into
// the step made by the first of them until endTyping() is called (the
// keyboard left the field).
//
// The changed mark follows the history: it is off exactly when the page is
// as it was last saved, so undoing back to that state clears it. A page
// opened or started anew starts a fresh history, and an edit made on the
// document past the history starts one too (its steps would no longer fit
// the page).

#include "model/pagedocument.h"

#include <QObject>
#include <QUndoStack>

namespace velmora {

class PageCommand;

class PageHistory : public QObject
{
    Q_OBJECT

public:
    explicit PageHistory(PageDocument &document, QObject *parent = nullptr);

    // ---- steps ---------------------------------------------------------------
    // Each does nothing when the document would refuse the change or it
    // changes nothing.
    void addBlock(int index, std::unique_ptr<TWebChunk> chunk);
    // Several blocks one after the other from `index`, as one step.
    void addBlocks(int index, PageDocument::Blocks chunks);
    void shredBlock(int index);
    void moveBlock(int from, int to);
    // The block at `index` gets `details`; `field` as the document takes it.
    // A typed change merges into the step of the same field being typed;
    // a click (an alignment button) is a step of its own.
    void changeBlock(int index, TWebChunk::Details details, const QString &field, bool typed);
    // An Image block takes another picture (file name and size at once).
    void changePicture(int index, const TBlockImage &record);
    // Typed in the title field.
    void setTitle(const QString &title);
    void setStyle(const QString &name);
    // A step made by a view (the preview's HTML edits); the history owns it.
    void push(PageCommand *step);

    // The keyboard left the field being typed in: the next keystroke starts
    // a new step.
    void endTyping() { ++m_visit; }
    // Steps made while typing in one field visit share this number.
    int typingVisit() const { return m_visit; }

    // ---- undo and redo ---------------------------------------------------------
    bool canUndo() const { return liveStep(-1) >= 0; }
    bool canRedo() const { return liveStep(+1) >= 0; }
    // The name of the step undo or redo would take ("Shred Paragraph"), "".
    QString undoText() const;
    QString redoText() const;
    void undo();
    void redo();

    // The steps held, done and undone (for tests).
    int stepCount() const { return m_stack.count(); }

signals:
    // What undo and redo offer may have changed.
    void changed();
    // A step was undone or redone that the user sees at block `index`.
    void blockShown(int index);

private:
    // The nearest step below (direction -1) or above (+1) the stack's
    // index that is still live, as a stack index; -1 for none.
    int liveStep(int direction) const;
    const PageCommand *step(int index) const;
    // Runs `change` on the stack with the document's own announcements
    // of the mark ignored, then sets the mark from the history.
    template <class Change> void apply(Change change);
    void updateMark();
    // The document's mark was set from outside (a save, a new page).
    void markSet(bool modified);
    // The document was changed past the history.
    void editedElsewhere();
    void pageReplaced();

    PageDocument &m_document;
    QUndoStack m_stack;
    bool m_applying = false;
    int m_visit = 0;
};

}  // namespace velmora
