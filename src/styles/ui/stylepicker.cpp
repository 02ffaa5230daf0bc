#include "styles/ui/stylepicker.h"

#include "base/ui/prompt.h"
#include "model/pagedocument.h"
#include "model/pagehistory.h"

#include <cmath>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace velmora {

StylePicker::StylePicker(StyleCatalog &styles, QWidget *parent) : QListWidget(parent), m_styles(styles)
{
    setObjectName(QStringLiteral("lstStyles"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, [this] { emit styleClicked(); });
    // The page's style stays marked when the keyboard goes elsewhere.
    QPalette marked = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        marked.setColor(QPalette::Inactive, role, marked.color(QPalette::Active, role));
    setPalette(marked);
    updateColumns();
}

void StylePicker::showPage(PageDocument &page)
{
    m_page = &page;
    connect(this, &StylePicker::styleClicked, this, &StylePicker::takeChoice);
    connect(&page, &PageDocument::styleChanged, this, &StylePicker::followPage);
    connect(&page, &PageDocument::styleAdopted, this, &StylePicker::followPage);
}

void StylePicker::takeChoice()
{
    if (m_page->isLoadingPage())
        return;
    setEnabled(false);
    const QString chosen = selectedText();
    if (chosen == m_page->styleName())
        emit styleChosenAgain();
    else
        m_page->history().setStyle(chosen);
    setEnabled(true);
    setFocus();
}

void StylePicker::followPage(const QString &name)
{
    if (selectedText() != name)
        SelectStyleByName(name);
}

QString StylePicker::LoadStyles(const QString &path)
{
    const QString error = m_styles.load(path);
    if (!error.isEmpty())
        Prompt::current().ask(window(), PromptKind::Error, PromptButtons::Ok, error);
    return error;
}

void StylePicker::ShowStyles()
{
    m_selecting = true;
    clear();
    addItems(m_styles.entryNames());
    setCurrentRow(-1);
    clearSelection();
    m_selecting = false;
    updateColumns();
    if (m_page && !m_page->styleName().isEmpty())
        SelectStyleByName(m_page->styleName());
}

int StylePicker::selectedEntry() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void StylePicker::selectEntry(int index)
{
    m_selecting = true;
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        scrollToItem(item(index));
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    m_selecting = false;
}

const TStyleChunk *StylePicker::selectedStyle() const
{
    return m_styles.styleAt(selectedEntry());
}

QString StylePicker::selectedText() const
{
    const int entry = selectedEntry();
    return entry < 0 ? QString() : item(entry)->text();
}

bool StylePicker::SelectStyleByName(const QString &name)
{
    const int found = m_styles.entryOf(name);
    if (found < 0 || found >= count())
        return false;
    selectEntry(found);
    return true;
}

void StylePicker::keyPressEvent(QKeyEvent *event)
{
    // A choice made with the arrow keys counts like a click.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (!m_selecting && currentRow() != before && currentRow() >= 0)
        emit styleClicked();
}

void StylePicker::mousePressEvent(QMouseEvent *event)
{
    // The right button leaves the choice as it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void StylePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit helpRequested(viewport()->mapTo(this, event->position().toPoint()));
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void StylePicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void StylePicker::contextMenuEvent(QContextMenuEvent *event)
{
    // The help menu opens on the release of the button, nothing else.
    event->accept();
}

void StylePicker::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    updateColumns();
}

void StylePicker::changeEvent(QEvent *event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateColumns();
}

void StylePicker::updateColumns()
{
    // Entries flow down each column and on into the next. Columns are a
    // sixth of the width, or wider when a name needs it; rows are as many
    // as fit. When everything fits, the rows share the whole height and no
    // scroll bar shows; otherwise the scroll bar takes its part. The view
    // would lay the entries out in whatever height it has at the moment, so
    // the scroll bar is switched here, not left to the view.
    const QFontMetricsF metrics(font());
    qreal longest = 0;
    for (int i = 0; i < count(); ++i)
        longest = qMax(longest, metrics.horizontalAdvance(item(i)->text()));
    // The text stands this far inside its cell on either side.
    const int inset = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QSize room = maximumViewportSize();
    const int width = qMax(qMax(1, room.width() / Columns), int(std::ceil(longest)) + 2 * inset);
    const int rowHeight = qMax(1, fontMetrics().height());
    // A column takes another entry while it ends above the last pixel row.
    const auto rowsIn = [rowHeight](int height) { return qMax(1, (height - 1) / rowHeight); };

    int height = room.height();
    int rows = rowsIn(height);
    const bool fits = (count() + rows - 1) / rows * width <= room.width();
    if (!fits) {
        height -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalScrollBar());
        rows = rowsIn(height);
    }
    setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    const QSize cell(width, qMax(rowHeight, height / rows));
    setGridSize(cell);
    // Each entry fills its cell, no taller than a line of text.
    for (int i = 0; i < count(); ++i) {
        if (item(i)->sizeHint() != cell)
            item(i)->setSizeHint(cell);
    }
}

}  // namespace velmora
