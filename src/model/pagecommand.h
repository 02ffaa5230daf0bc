#pragma once
// One step of the page's history (PageHistory): a change the user made,
// which redo() makes and undo() takes back. The steps of the page itself
// work through the page document's operations, so every view follows an
// undo as it follows the change.

#include <QUndoCommand>

namespace velmora {

class PageCommand : public QUndoCommand
{
public:
    using QUndoCommand::QUndoCommand;

    // The ids of typed steps, which merge with the step before them when
    // the ids match (QUndoCommand::id); one per kind of field.
    enum TypedId { TypedBlockField = 1, TypedTitle = 2, TypedHTML = 3 };

    // The block the user is shown once the step was done or undone (the
    // page column scrolls to it and selects it); -1 for none.
    int shownBlock() const { return m_shownBlock; }

    // False for a step that changes nothing a document file holds (an edit
    // of the HTML text in the preview): the changed mark ignores it.
    virtual bool changesDocument() const { return true; }
    // False once what the step changed is gone for good (the edited HTML
    // text was thrown away when the page was built again): undo and redo
    // pass over it.
    virtual bool isLive() const { return true; }

protected:
    int m_shownBlock = -1;
};

}  // namespace velmora
