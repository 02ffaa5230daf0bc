/*
 * Lays out the build stage: a BuildCanvas, a fixed label over the details column, a BlockDetails
 * pane and a hidden bold status label, all children of this widget, and wires their signals
 * together. Selecting a block shows its details, a details request moves the caret into the
 * block's first field, and Escape in the details hands focus back to the canvas column. Both
 * children's What's-This requests are forwarded out unchanged, and the canvas drives the status
 * label through statusChanged.
 */
#include "model/ui/buildpanel.h"

#include "base/stringtable.h"
#include "model/canvasgeometry.h"
#include "model/pagedocument.h"
#include "model/ui/blockdetails.h"
#include "model/ui/buildcanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora {

BuildPanel::BuildPanel(PageDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("pnlBuild"));
    QFont panelFont(QStringLiteral("Arial"));
    panelFont.setPixelSize(11);
    setFont(panelFont);
    // The main window decides the size; the controls fit 631 x 287.
    resize(631, 287);

    m_canvas = new BuildCanvas(document, this);
    auto *lblBuildLeft = new QLabel(LoadStr(5012), this);
    lblBuildLeft->setObjectName(QStringLiteral("lblBuildLeft"));
    // Sits over the details column: x 338 plus width 281 ends at 619, the same right edge as the
    // status label.
    lblBuildLeft->setGeometry(338, 0, 281, canvas::ContentTop);
    m_details = new BlockDetails(document, this);

    // Over both hints, while shown.
    m_lblBuildStatus = new QLabel(this);
    m_lblBuildStatus->setObjectName(QStringLiteral("lblBuildStatus"));
    m_lblBuildStatus->setGeometry(14, 0, 605, canvas::ContentTop);
    // Filling its background keeps the hint text beneath from showing through.
    m_lblBuildStatus->setAutoFillBackground(true);
    QFont bold = m_lblBuildStatus->font();
    bold.setBold(true);
    m_lblBuildStatus->setFont(bold);
    m_lblBuildStatus->hide();

    // Only moveFocus is passed on; the block index carried by the signal is ignored.
    connect(m_canvas, &BuildCanvas::blockSelected, m_details,
            [this](int, bool moveFocus) { m_details->ShowDetails(moveFocus); });
    connect(m_canvas, &BuildCanvas::detailsRequested, this, &BuildPanel::focusDetails);
    connect(m_details, &BlockDetails::leaveRequested, m_canvas, &BuildCanvas::focusColumn);
    connect(m_canvas, &BuildCanvas::whatsThisRequested, this, &BuildPanel::whatsThisRequested);
    connect(m_canvas, &BuildCanvas::statusChanged, this, &BuildPanel::showStatus);
    connect(m_details, &BlockDetails::whatsThisRequested, this, &BuildPanel::whatsThisRequested);
}

void BuildPanel::enterStage()
{
    m_canvas->enterStage();
}

void BuildPanel::focusDetails()
{
    const TWebChunk *chunk = m_document.currentBlock();
    // With no current block, or no first control for its kind, the request is ignored.
    QWidget *control = chunk ? m_details->firstControl(chunk->Kind()) : nullptr;
    if (!control)
        return;
    // The caret goes to the end with nothing selected: the next key adds to
    // the field instead of replacing what is there.
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->deselect();
        edit->end(false);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(control)) {
        text->moveCursor(QTextCursor::End);
    }
}

void BuildPanel::showStatus(const QString &text)
{
    m_lblBuildStatus->setText(text);
    // An empty text hides the label and uncovers the hints; raise keeps it above its siblings
    // while shown.
    m_lblBuildStatus->setVisible(!text.isEmpty());
    m_lblBuildStatus->raise();
}

}  // namespace velmora
