#pragma once
// The build stage (`pnlBuild`): the builder canvas on the left (palette,
// page column, shredder, scroll bar) and the detail panel of the selected
// block on the right. It works on the page state the main window owns.

#include <QPoint>
#include <QWidget>

namespace velmora {

class PageState;

class BuildPanel : public QWidget
{
    Q_OBJECT

public:
    explicit BuildPanel(PageState &page, QWidget *parent = nullptr);

    // The build stage was entered: the shredder comes to the front.
    void enterStage();
    // The widget half of clearing the page: no bricks, the scroll bar
    // hidden, the blank detail panel shown.
    void clearPage();
    // Places block `index`, just appended by the document reader, on the
    // canvas; with `createDetails` it first gets a blank details record.
    void LoadChunk(int index, bool createDetails);
    // Makes block `index` the current one and shows its detail panel.
    void SelectChunk(int index);
    // Highlights the brick in `row` and selects its block.
    void HighLightBlock(int row);

signals:
    // A right click asked for the What's-This menu of `control` at `pos`
    // (in the control's coordinates); the main window owns that menu.
    void whatsThisRequested(QWidget *control, const QPoint &pos, int topic);

private:
    PageState &m_page;
};

}  // namespace velmora
