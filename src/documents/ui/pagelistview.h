#pragma once
// The page list of the choose stage (`lvTemplates`): every template and
// saved page with its icon, read-only except while a name is being edited.
// A click asks for the entry's thumbnail, a double-click or Enter opens it,
// a right click asks for a menu; Delete and Rename work on the selected entry's
// files.

#include "documents/pagelist.h"

#include <QListWidget>

namespace velmora {

class PageListView : public QListWidget
{
    Q_OBJECT

public:
    explicit PageListView(QWidget *parent = nullptr);

    // Refills the list from the template and document folders. No entry is
    // selected afterwards.
    void GetTemplates();
    // Fills the list with `entries` (what GetTemplates reads).
    void showEntries(const QList<PageListEntry> &entries);

    // The selected entry, if any.
    bool hasSelectedEntry() const;
    PageListEntry selectedEntry() const;

    // Asks whether to delete the selected page; on Yes its file and
    // thumbnail go.
    void Delete1Click();
    // Edits the selected entry's name in place, waiting (the window stays
    // live) until the edit is accepted or cancelled, then renames the file
    // and its thumbnail.
    void Rename1Click();
    bool RenameUnderWay() const { return m_renameUnderWay; }

signals:
    // A left click on an entry: show its thumbnail.
    void thumbnailRequested(const QString &path);
    // A double-click on an entry, or Enter on the selected one: open it.
    void openRequested(const QString &path, bool asDocument);
    // A right-button release: the page menu when an entry is selected,
    // otherwise the What's-This menu.
    void popupRequested(const QPoint &globalPos, bool onEntry);
    // A rename editor opened (tests and the window use it to reach it).
    void renameStarted(QWidget *editor);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lvTemplatesClick(QListWidgetItem *item);
    void lvTemplatesDblClick(QListWidgetItem *item);

    bool m_renameUnderWay = false;
};

}  // namespace velmora
