#pragma once
// The style list of the preview stage (`lstStyles`): the entries of a
// StyleCatalog ("[None]" first, then every style of the style file), in
// columns filled top to bottom: six across, or fewer and wider when a name
// needs more room, so that every name can be read whole.
// styleClicked tells that the user chose an entry with the mouse or the
// keyboard; the program's own selections never emit it. A right click
// chooses nothing: it asks for help (helpRequested). The chosen entry stays
// marked while the keyboard is elsewhere.
// Shown for a page (showPage), the list follows the page's style, and the
// user's choice becomes the page's style, a step of its history.

#include "styles/stylecatalog.h"

#include <QList>
#include <QListWidget>

namespace velmora {

class PageDocument;

class StylePicker : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int Columns = 6;

    // Shows the entries of `styles`, which must outlive the list.
    explicit StylePicker(StyleCatalog &styles, QWidget *parent = nullptr);

    StyleCatalog &styles() const { return m_styles; }
    // The list follows the page's style from now on, and the user's choice
    // sets it.
    void showPage(PageDocument &page);

    // Reads the style file into the catalog. A damaged file keeps the styles
    // read before the damage and tells the user, once, what was wrong; a
    // missing file gives no styles and no message. Returns the message
    // shown, or "".
    QString LoadStyles(const QString &path);
    // Refills the list from the catalog; afterwards the page's style is
    // selected, or no entry when it has none listed.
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
    // The user chose the style the page has already: nothing changed, and
    // the style may be put into the page's HTML again.
    void styleChosenAgain();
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
    // The user chose an entry: it becomes the page's style.
    void takeChoice();
    // The page's style is `name`: its entry is selected.
    void followPage(const QString &name);

    StyleCatalog &m_styles;
    PageDocument *m_page = nullptr;
    bool m_selecting = false;
};

}  // namespace velmora
