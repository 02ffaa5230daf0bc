#include "styles/ui/stylepicker.h"

#include "documents/documentformat.h"
#include "shell/stringtable.h"
#include "shell/ui/prompt.h"
#include "styles/stylefile.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace velmora {

StylePicker::StylePicker(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lstStyles"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, [this] { emit styleClicked(); });
    updateColumns();
}

QString StylePicker::LoadStyles(const QString &path)
{
    const StyleLoadResult result = velmora::LoadStyles(path);
    StyleList = result.Styles;
    if (result.Stop != StyleLoadStop::Truncated && result.Stop != StyleLoadStop::BadColour)
        return QString();
    Prompt::current().ask(window(), PromptKind::Error, PromptButtons::Ok, result.Error);
    return result.Error;
}

void StylePicker::ShowStyles()
{
    m_selecting = true;
    clear();
    addItem(LoadStr(31));
    for (const TStyleChunk &style : StyleList)
        addItem(style.Name);
    setCurrentRow(-1);
    clearSelection();
    m_selecting = false;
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
    const int entry = selectedEntry();
    if (entry <= 0 || entry > StyleList.size())
        return nullptr;
    return &StyleList[entry - 1];
}

QString StylePicker::selectedText() const
{
    const int entry = selectedEntry();
    return entry < 0 ? QString() : item(entry)->text();
}

bool StylePicker::SelectStyleByName(const QString &name)
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(item(i)->text());
    const int found = velmora::SelectStyleByName(names, name);
    if (found < 0)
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

void StylePicker::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    updateColumns();
}

void StylePicker::updateColumns()
{
    // Six columns across the visible width; entries flow down each column
    // and on into the next, scrolling sideways when there are more.
    const int width = qMax(1, viewport()->width() / Columns);
    const int height = fontMetrics().height() + 2;
    setGridSize(QSize(width, height));
}

}  // namespace velmora
