#pragma once
// The right half of the build stage: the detail panels of the six block
// kinds and the blank panel, all at one place of the build panel, one shown
// at a time. It shows the selected block's panel when asked, and follows
// the page document: a change to the shown block refreshes its panel, and
// the blank panel comes back when no block is left selected.

#include <array>
#include <QObject>
#include <QPoint>

class QWidget;

namespace velmora {

class DetailPanel;
class PageDocument;

class BlockDetails : public QObject
{
    Q_OBJECT

public:
    // Builds the seven panels as children of `buildPanel` (pnlBuild).
    BlockDetails(PageDocument &document, QWidget *buildPanel);

    // Hides all panels, releases the buttons of `kind`'s panel and shows it
    // (pnlBlank for any value outside 0..5).
    void ShowPanel(int kind);
    // Shows the selected block's panel filled from its record (nothing
    // when no block is selected); its first control takes the keyboard
    // focus when `moveFocus` is set and no page is being opened.
    void ShowDetails(bool moveFocus = true);
    // The first control of `kind`'s panel, which takes the focus.
    QWidget *firstControl(int kind) const;

signals:
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);
    // Escape in a panel: the keyboard goes back to the page column.
    void leaveRequested();

private:
    void blockChanged(int index);
    void selectionMayBeGone();

    PageDocument &m_document;
    DetailPanel *m_blank = nullptr;
    std::array<DetailPanel *, 6> m_panels{};
};

}  // namespace velmora
