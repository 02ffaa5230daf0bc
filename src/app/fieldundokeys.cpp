/*
 * Sends the undo and redo keys of the watched window's editable text fields first to the field's
 * own undo, then to the Edit menu's actions. An application-wide event filter picks out the
 * window's line and plain-text edits. On ShortcutOverride it claims the key so the menu shortcut
 * does not fire, and on the KeyPress that follows it chooses between the field and the action.
 * Losing focus to another control clears the field's own undo and ends the page history's typing
 * step.
 */
#include "app/fieldundokeys.h"

#include "model/pagehistory.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace velmora {

namespace {

enum class EditKey { Other, Undo, Redo };

EditKey editKeyOf(const QKeyEvent &event)
{
    // The keypad flag is dropped, so the combination matches however the key is reported.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z))
        return EditKey::Undo;
    if (pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
        || pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
        return EditKey::Redo;
    return EditKey::Other;
}

bool hasOwn(QWidget *field, EditKey key)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return key == EditKey::Undo ? line->isUndoAvailable() : line->isRedoAvailable();
    // The static_cast holds because fieldOf only ever returns a QLineEdit or a QPlainTextEdit.
    auto *text = static_cast<QPlainTextEdit *>(field);
    return key == EditKey::Undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable();
}

void takeOwn(QWidget *field, EditKey key)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        key == EditKey::Undo ? line->undo() : line->redo();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        key == EditKey::Undo ? text->undo() : text->redo();
}

// The field's own undo is of this visit only.
void forgetOwn(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        // Setting the text anew is the one way to clear a line's undo.
        const QSignalBlocker blocker(line);
        const int cursor = line->cursorPosition();
        // The blocker keeps textChanged from firing for the unchanged text. The cursor is put back
        // because setText moves it to the end.
        line->setText(line->text());
        line->setCursorPosition(cursor);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(field)) {
        text->document()->clearUndoRedoStacks();
    }
}

}  // namespace

FieldUndoKeys::FieldUndoKeys(QWidget *window, QAction *undo, QAction *redo, PageHistory &history)
    : m_window(window), m_undo(undo), m_redo(redo), m_history(history)
{
    // The fields come and go (the page list's rename editor): the
    // application's events are watched for the window's fields.
    qApp->installEventFilter(this);
}

FieldUndoKeys::~FieldUndoKeys()
{
    qApp->removeEventFilter(this);
}

QWidget *FieldUndoKeys::fieldOf(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    // m_window is a QPointer, so once the window is destroyed no widget matches and every event
    // passes through.
    if (!widget || !m_window || widget->window() != m_window)
        return nullptr;
    // Read-only fields get no special handling, and the keys go their usual way.
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->isReadOnly() ? nullptr : line;
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        return text->isReadOnly() ? nullptr : text;
    return nullptr;
}

bool FieldUndoKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::FocusOut)
        return false;
    QWidget *field = fieldOf(watched);
    if (!field)
        return false;

    if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to a popup such as a menu, or to another window, does not end the visit, so
        // the field keeps its undo then.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            forgetOwn(field);
            m_history.endTyping();
        }
        return false;
    }

    const EditKey key = editKeyOf(*static_cast<QKeyEvent *>(event));
    if (key == EditKey::Other)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key comes to the field as a key press, decided below, rather
        // than to the Edit menu's shortcut.
        event->accept();
        return true;
    }
    // For example, in a field with typed text, Ctrl+Z undoes the typing. Once isUndoAvailable is
    // false, the next Ctrl+Z triggers the Edit menu's Undo action instead.
    if (hasOwn(field, key))
        takeOwn(field, key);
    else
        (key == EditKey::Undo ? m_undo : m_redo)->trigger();
    return true;
}

}  // namespace velmora
