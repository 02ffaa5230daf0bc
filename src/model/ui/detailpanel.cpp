/*
 * Base of the build stage's detail panels. Subclasses build their column top to bottom with the
 * add* helpers, and each field takes its accessible name from the label added just before it.
 * Every control given to watchRightClick stores its What's-This topic in its Tag property for the
 * event filter to report. fill and showText set controls with their signals blocked, so only the
 * user's own changes reach editDetails. editDetails copies the selected block's record, applies
 * the change and passes the whole record to the page history.
 */
#include "model/ui/detailpanel.h"

#include "base/stringtable.h"
#include "base/ui/labelname.h"
#include "base/ui/whenfirstshown.h"
#include "model/canvasgeometry.h"
#include "model/pagehistory.h"
#include "model/ui/alignmentbuttons.h"
#include "model/ui/canvasart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Placed in the build panel beside the canvas; 338 plus 281 ends at 619, matching the build
// panel's right edge.
constexpr int PanelLeft = 338;
constexpr int PanelTop = canvas::ContentTop;
constexpr int PanelWidth = 281;
constexpr int PanelHeight = 273;

// What's-This topics of the alignment buttons, whatever their panel.
constexpr int TopicAlignLeft = 92;
constexpr int TopicAlignRight = 93;
constexpr int TopicAlignCenter = 94;
constexpr int TopicNewLine = 95;

const char *const kindNames[] = {"Paragraph", "Link", "Image", "Heading", "Email", "Line"};

}  // namespace

DetailPanel::DetailPanel(PageDocument &document, int kind, const char *name, int topic, QWidget *buildPanel)
    : QFrame(buildPanel), m_document(document), m_kind(kind)
{
    setObjectName(QLatin1String(name));
    setGeometry(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    hide();
    // The panel's own topic lands in its Tag property, which addTitle reads back for the title.
    watchRightClick(this, topic);
    // The title picture spans the whole width; the controls sit in a body
    // with margins below it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The add* helpers make their controls on this widget: handing a
    // control over to another parent later styles it all over again.
    auto *bodyWidget = new QWidget(this);
    m_body = new QVBoxLayout(bodyWidget);
    m_body->setContentsMargins(6, 3, 6, 3);
    m_body->setSpacing(1);
    layout->addWidget(bodyWidget, 1);

    // The blank panel (kind -1) gets no Escape; for the others the shortcut fires while the focus
    // is anywhere inside the panel.
    if (kind >= 0) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &DetailPanel::leaveRequested);
    }
}

// ---- building ------------------------------------------------------------------

QLabel *DetailPanel::addTitle(const char *name, const QString &art)
{
    auto *title = new QLabel(this);
    title->setObjectName(QLatin1String(name));
    const QSize standInSize(PanelWidth - 12, 24);
    const int kind = m_kind;
    // Art name, size and kind are captured by value, since the pixmap is made later, when the
    // title is shown.
    SetPixmapWhenShown(title, [art, standInSize, kind] {
        return ArtOrStandIn(art, standInSize, KindColour(kind), QLatin1String(kindNames[kind]));
    });
    title->setFixedHeight(ArtOrStandInSize(art, standInSize).height());
    watchRightClick(title, property("Tag").toInt());
    // Index 0 puts the title above the body whenever it is added; layout() is the QVBoxLayout made
    // in the constructor.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, title);
    return title;
}

QLabel *DetailPanel::addLabel(const char *name, int textId, int topic)
{
    // Some texts are stored with a leading blank, which would set them off
    // from the box under them.
    auto *label = new QLabel(LoadStr(textId).trimmed(), m_body->parentWidget());
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    watchRightClick(label, topic);
    m_body->addWidget(label);
    m_lastLabel = label;
    return label;
}

void DetailPanel::nameAfterLastLabel(QWidget *control)
{
    if (m_lastLabel)
        NameAfterLabel(m_lastLabel, control);
    // Cleared so that a second field does not take the same label's name.
    m_lastLabel = nullptr;
}

QLineEdit *DetailPanel::makeEdit(const char *name, int helpNumber, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // Tag holds the help number as the topic the event filter would report; HelpContext holds the
    // same number.
    edit->setProperty("Tag", helpNumber);
    edit->setProperty("HelpContext", helpNumber);
    edit->setFixedHeight(EditHeight);
    return edit;
}

QLineEdit *DetailPanel::addEdit(const char *name, int helpNumber)
{
    QLineEdit *edit = makeEdit(name, helpNumber, m_body->parentWidget());
    m_body->addWidget(edit);
    nameAfterLastLabel(edit);
    return edit;
}

CheckedField *DetailPanel::addCheckedEdit(const char *name, int helpNumber, bool (*check)(const QString &),
                                          int hintTextId, int hintTipId)
{
    auto *row = new QWidget(m_body->parentWidget());
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    QLineEdit *edit = makeEdit(name, helpNumber, row);
    // Stretch 1 lets the edit take the row's spare width; the hint keeps its own.
    rowLayout->addWidget(edit, 1);
    nameAfterLastLabel(edit);
    // Quiet: small, dark amber, no frame; the tip says what is wanted.
    auto *hint = new QLabel(LoadStr(hintTextId), row);
    hint->setObjectName(QLatin1String(name) + QStringLiteral("Hint"));
    hint->setToolTip(LoadStr(hintTipId));
    hint->setWordWrap(true);
    QFont font = hint->font();
    font.setPixelSize(10);
    hint->setFont(font);
    hint->setStyleSheet(QStringLiteral("color: #7a4c00;"));
    rowLayout->addWidget(hint);
    m_body->addWidget(row);
    // Parented to the panel, so it lives as long as the panel does.
    return new CheckedField(edit, hint, check, this);
}

QComboBox *DetailPanel::addCombo(const char *name, const QStringList &items, int helpNumber)
{
    auto *combo = new QComboBox(m_body->parentWidget());
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setProperty("Tag", helpNumber);
    combo->setProperty("HelpContext", helpNumber);
    m_body->addWidget(combo);
    nameAfterLastLabel(combo);
    return combo;
}

void DetailPanel::addExample(const char *const names[3], int firstTextId, int topic)
{
    auto *example = new QWidget(m_body->parentWidget());
    auto *exampleLayout = new QHBoxLayout(example);
    exampleLayout->setContentsMargins(0, 2, 0, 0);
    exampleLayout->setSpacing(4);
    // Texts come from firstTextId, firstTextId + 1 and firstTextId + 2, in order.
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(LoadStr(firstTextId + i), example);
        label->setObjectName(QLatin1String(names[i]));
        watchRightClick(label, topic);
        if (i == 1)
            label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        exampleLayout->addWidget(label);
    }
    // The stretch keeps the three labels packed at the left.
    exampleLayout->addStretch(1);
    m_body->addWidget(example);
}

AlignmentButtons *DetailPanel::addButtons(const char *prefix, bool newLineFollowsBlock)
{
    m_buttons = new AlignmentButtons(QLatin1String(prefix), m_body->parentWidget());
    // Read later by releaseButtons and fill to decide whether the new-line button follows the
    // block.
    m_newLineFollowsBlock = newLineFollowsBlock;
    watchRightClick(m_buttons->alignButton(AlignLeft), TopicAlignLeft);
    watchRightClick(m_buttons->alignButton(AlignCenter), TopicAlignCenter);
    watchRightClick(m_buttons->alignButton(AlignRight), TopicAlignRight);
    watchRightClick(m_buttons->newLineButton(), TopicNewLine);
    connect(m_buttons, &AlignmentButtons::alignmentClicked, this, &DetailPanel::alignmentClicked);
    connect(m_buttons, &AlignmentButtons::newLineClicked, this, &DetailPanel::newLineClicked);
    m_body->addWidget(m_buttons);
    return m_buttons;
}

void DetailPanel::watchRightClick(QWidget *control, int topic)
{
    control->setProperty("Tag", topic);
    control->installEventFilter(this);
}

bool DetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release of a right button is handled, and it is consumed so the control does
    // nothing else with it; the position is in the control's coordinates.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && mouse->button() == Qt::RightButton) {
            emit whatsThisRequested(control, mouse->position().toPoint(), control->property("Tag").toInt());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- filling -------------------------------------------------------------------

void DetailPanel::releaseButtons()
{
    // Panels without buttons have nothing to release.
    if (!m_buttons)
        return;
    m_buttons->setAlignment(AlignNone);
    if (m_newLineFollowsBlock)
        m_buttons->setNewLine(false);
}

void DetailPanel::fill(const TWebChunk &chunk, Fill)
{
    if (!m_buttons)
        return;
    // The record is a variant; requires checks at compile time whether its type has Align or
    // NewLine, so records without one are skipped.
    std::visit(
        [this](const auto &record) {
            if constexpr (requires { record.Align; })
                m_buttons->setAlignment(record.Align);
            if constexpr (requires { record.NewLine; }) {
                // A stored 1 is a pressed new-line button; any other value releases it.
                if (m_newLineFollowsBlock)
                    m_buttons->setNewLine(record.NewLine == 1);
            }
        },
        chunk.details());
}

void DetailPanel::showText(QLineEdit *edit, const QString &text, Fill how)
{
    // Following a change, an equal text is left untouched so the cursor and selection survive;
    // opening always sets it.
    if (how == Fill::Changes && edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

void DetailPanel::showText(QPlainTextEdit *edit, const QString &text, Fill how)
{
    if (how == Fill::Changes && edit->toPlainText() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setPlainText(text);
}

bool DetailPanel::showItem(QComboBox *combo, const QString &text)
{
    // MatchFixedString ignores case, so "left" finds "Left"; with no match item 0 is shown and
    // false tells the caller to settle the value.
    const int item = combo->findText(text, Qt::MatchFixedString);
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(item < 0 ? 0 : item);
    return item >= 0;
}

// ---- editing -------------------------------------------------------------------

void DetailPanel::editDetails(const QString &field, const std::function<void(TWebChunk::Details &)> &change,
                              bool typed)
{
    const TWebChunk *chunk = m_document.currentBlock();
    // A change reported during loading, or after a block of another kind was selected, is dropped
    // here.
    if (m_document.isLoadingPage() || !chunk || chunk->Kind() != m_kind)
        return;
    // A copy: the change is made on it, and the whole record, with the current index and the field
    // name, goes to the history.
    TWebChunk::Details details = chunk->details();
    change(details);
    m_document.history().changeBlock(m_document.currentIndex(), std::move(details), field, typed);
}

// A click on a button is a step of its own (not typed).
void DetailPanel::alignmentClicked(int align)
{
    editDetails(
        QStringLiteral("Align"),
        [align](TWebChunk::Details &details) {
            std::visit(
                [align](auto &record) {
                    if constexpr (requires { record.Align; })
                        record.Align = std::uint8_t(align);
                },
                details);
        },
        false);
}

void DetailPanel::newLineClicked(bool down)
{
    editDetails(
        QStringLiteral("NewLine"),
        [down](TWebChunk::Details &details) {
            std::visit(
                [down](auto &record) {
                    // A pressed button is stored as 1 and a released one as 0, the values fill
                    // reads back.
                    if constexpr (requires { record.NewLine; })
                        record.NewLine = std::uint8_t(down ? 1 : 0);
                },
                details);
        },
        false);
}

}  // namespace velmora
