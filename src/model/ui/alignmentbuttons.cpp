/*
 * Builds a row of three checkable alignment buttons and a new-line toggle, each with a small drawn
 * icon in an up and a down form. Alignments are numbered 1 to 3 from the left. A click on one of
 * them raises the other two and reports the alignment, or 0 when the clicked button was released.
 * setAlignment and setNewLine only set the checked state from the model, and the row's own signals
 * are emitted only from the buttons' clicked signal.
 */
#include "model/ui/alignmentbuttons.h"

#include "base/stringtable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <functional>

namespace velmora {

namespace {

// The look of a button that is down: a solid blue face with white lines,
// so that the chosen alignment can be told from the others at a glance.
const QColor kLineColour(0x20, 0x20, 0x20);
const QColor kDownLineColour(Qt::white);
const char *const kButtonStyle
    = "QToolButton { background: #f4f6f9; border: 1px solid #9aa8b8; border-radius: 3px; }"
      "QToolButton:hover { border-color: #2e86de; }"
      "QToolButton:pressed { background: #cfe0f3; }"
      "QToolButton:checked { background: #1d5fb6; border-color: #0e3a75; }"
      "QToolButton:focus { border: 2px solid #2e86de; }";

// Small line pictures for the alignment and new-line buttons: dark lines
// on a button that is up, white ones on a button that is down.
QIcon toggleIcon(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    // Each icon gets two 16×16 pixmaps: the Off one is drawn with kLineColour and the On one with
    // white, so a checked button shows light lines on its dark checked background.
    for (const bool down : {false, true}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(down ? kDownLineColour : kLineColour, 1));
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, down ? QIcon::On : QIcon::Off);
    }
    return icon;
}

QIcon alignIcon(int align)
{
    return toggleIcon([align](QPainter &painter) {
        // Five lines, two pixels apart, starting at y 3. Left alignment starts every line at x 2.
        // Center shifts each line by half the slack, so the 8-wide line starts at 2 + (12 - 8) / 2
        // = 4. Right ends every line at x 13, so the 6-wide line starts at 14 - 6 = 8.
        const int widths[] = {12, 8, 12, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const int width = widths[i];
            int left = 2;
            if (align == 2)
                left = 2 + (12 - width) / 2;
            else if (align == 3)
                left = 14 - width;
            painter.drawLine(left, 3 + 2 * i, left + width - 1, 3 + 2 * i);
        }
    });
}

QIcon newLineIcon()
{
    return toggleIcon([](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen = painter.pen();
        pen.setWidthF(1.4);
        painter.setPen(pen);
        // A bent return arrow: down the right side, left along the bottom, and a two-stroke head
        // at the left end.
        painter.drawLine(QPointF(12.5, 3), QPointF(12.5, 10));
        painter.drawLine(QPointF(12.5, 10), QPointF(3.5, 10));
        painter.drawLine(QPointF(3.5, 10), QPointF(6.5, 7));
        painter.drawLine(QPointF(3.5, 10), QPointF(6.5, 13));
    });
}

QToolButton *newToggle(const QString &name, const QIcon &icon, int hintId, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setIcon(icon);
    // One string serves as both the tool tip and the name that assistive tools read.
    button->setToolTip(LoadStr(hintId));
    button->setAccessibleName(LoadStr(hintId));
    button->setFixedSize(24, 22);
    return button;
}

}  // namespace

AlignmentButtons::AlignmentButtons(const QString &prefix, QWidget *parent) : QWidget(parent)
{
    const char *suffixes[] = {"Left", "Center", "Right"};
    const int hints[] = {5020, 5021, 5022};
    // Every detail panel has a row of these: the pictures are drawn once.
    static const QIcon alignIcons[] = {alignIcon(1), alignIcon(2), alignIcon(3)};
    static const QIcon newLine = newLineIcon();
    for (int i = 0; i < 3; ++i) {
        m_align[i] = newToggle(prefix + QLatin1String(suffixes[i]), alignIcons[i], hints[i], this);
        m_align[i]->setAutoRaise(false);
        // The lambda captures the zero-based index and reports it plus one, which matches the
        // numbering that alignButton uses.
        connect(m_align[i], &QToolButton::clicked, this, [this, i] { alignClick(i + 1); });
    }
    m_newLine = newToggle(prefix + QStringLiteral("Return"), newLine, 5023, this);
    connect(m_newLine, &QToolButton::clicked, this, &AlignmentButtons::newLineClicked);

    setStyleSheet(QLatin1String(kButtonStyle));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(2);
    for (QToolButton *button : m_align)
        layout->addWidget(button);
    layout->addSpacing(10);
    layout->addWidget(m_newLine);
    layout->addStretch(1);
}

void AlignmentButtons::setAlignment(int align)
{
    // Align 0, or any value outside 1..3, leaves all three buttons up.
    for (int i = 0; i < 3; ++i)
        m_align[i]->setChecked(align == i + 1);
}

void AlignmentButtons::setNewLine(bool down)
{
    m_newLine->setChecked(down);
}

void AlignmentButtons::alignClick(int align)
{
    QToolButton *clicked = alignButton(align);
    // A checkable button has already toggled when clicked fires, so isChecked is the new state
    // here. Checked means this button became the choice, so the others go up. Unchecked means the
    // user released the chosen button, and 0 is reported.
    if (clicked->isChecked()) {
        for (QToolButton *other : m_align) {
            if (other != clicked)
                other->setChecked(false);
        }
    }
    emit alignmentClicked(clicked->isChecked() ? align : 0);
}

}  // namespace velmora
