#pragma once
// The build stage (`pnlBuild`): the builder canvas on the left (palette,
// page column, shredder, scroll bar) and the detail panel of the selected
// block on the right, both working on the page document the main window
// owns. Selecting a block on the canvas opens its details; Escape in the
// details gives the keyboard back to the page column. The line above both
// halves gives way to a status line while a key is expected (after Insert).

#include <QPoint>
#include <QWidget>

class QLabel;

namespace velmora {

class BlockDetails;
class BuildCanvas;
class PageDocument;

class BuildPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BuildPanel(PageDocument &document, QWidget *parent = nullptr);

    // The build stage was entered.
    void enterStage();

    BuildCanvas &canvas() { return *m_canvas; }
    BlockDetails &details() { return *m_details; }

signals:
    // A right click asked for the What's-This menu of `control` at `pos`
    // (in the control's coordinates); the main window owns that menu.
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);

private:
    void focusDetails();
    void showStatus(const QString &text);

    PageDocument &m_document;
    BuildCanvas *m_canvas = nullptr;
    BlockDetails *m_details = nullptr;
    QLabel *m_lblBuildStatus = nullptr;
};

}  // namespace velmora
