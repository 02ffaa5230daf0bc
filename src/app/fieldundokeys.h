#pragma once
// The undo and redo keys (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y) in the text
// fields of the main window. A field takes back its own typing of this
// visit first, as users expect of a text field; once it has none left, the
// keys undo and redo the page's steps, as the Edit menu's items do. A visit
// ends when the keyboard moves on to another control of the window (not to
// a menu or a message): the field forgets its own undo then, and the
// page's history starts a new step for the next typing.

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace velmora {

class PageHistory;

class FieldUndoKeys : public QObject
{
    Q_OBJECT

public:
    // Watches the text fields of `window`; `undo` and `redo` are the Edit
    // menu's items.
    FieldUndoKeys(QWidget *window, QAction *undo, QAction *redo, PageHistory &history);
    ~FieldUndoKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A text field of the window, or null.
    QWidget *fieldOf(QObject *object) const;

    QPointer<QWidget> m_window;
    QAction *m_undo;
    QAction *m_redo;
    PageHistory &m_history;
};

}  // namespace velmora
