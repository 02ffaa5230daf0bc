#pragma once
// The style list of the preview stage (`lstStyles`): "[None]" first, then
// every style of the style file, in columns filled top to bottom: six
// across, or fewer and wider when a name needs more room, so that every
// name can be read whole. It holds the styles it shows (StyleList); entry i
// above 0 is StyleList[i-1].
// The owner reacts to styleClicked (the user chose an entry with the mouse
// or the keyboard); the program's own selections never emit it. A right
// click chooses nothing: it asks for help (helpRequested). The chosen entry
// stays marked while the keyboard is elsewhere.

#include "styles/stylechunk.h"
#include "styles/stylerenames.h"

#include <QList>
#include <QListWidget>

namespace velmora {

class StylePicker : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int Columns = 6;

    explicit StylePicker(QWidget *parent = nullptr);

    QList<TStyleChunk> StyleList;
    // The styles the wizard renamed in this run: a page that names a style
    // by an old name finds it under the new one.
    StyleRenames Renames;

    // Reads the style file into StyleList. A damaged file keeps the styles
    // read before the damage and tells the user, once, what was wrong; a
    // missing file gives no styles and no message. Returns the message
    // shown, or "".
    QString LoadStyles(const QString &path);
    // Refills the list from StyleList; no entry is selected afterwards.
    void ShowStyles();

    // The selected entry's index, or -1.
    int selectedEntry() const;
    // Selects entry `index` (0 is "[None]"); out of range clears the
    // selection.
    void selectEntry(int index);
    // The chosen style; null for "[None]" and for no selection.
    const TStyleChunk *selectedStyle() const;
    // The text of the selected entry, or "".
    QString selectedText() const;
    // Selects the first entry named `name` (or the name that style was
    // given since) without regard to case; false (selection unchanged) when
    // there is none.
    bool SelectStyleByName(const QString &name);

signals:
    void styleClicked();
    // A right click at `pos` (in the list's own coordinates).
    void helpRequested(const QPoint &pos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateColumns();

    bool m_selecting = false;
};

}  // namespace velmora
