#pragma once
// The page being built, as one object the views watch. It holds the page
// state (blocks, title, file name, changed mark, selected block), the name
// of the style the page is dressed in and whether it shows the logo,
// changes them only through its operations, and announces every change with
// a signal. The page's HTML is made from it alone (with the styles known). The canvas, the
// detail panels and the preview follow the signals, so none of them marks
// the page by hand, and an edit made elsewhere (an undo, say) shows
// everywhere.
//
// Edits (blocks added, removed, moved or changed; the title; the style)
// mark the page changed. Replacing the page, naming its file, selecting a
// block, the logo and setting the mark itself are not edits.
//
// The views edit through the page's history (history()), which makes each
// change a step that can be undone, and keeps the changed mark.

#include "model/pagestate.h"

#include <memory>
#include <QObject>
#include <QSet>
#include <QString>
#include <vector>

namespace velmora {

class PageHistory;

class PageDocument : public QObject
{
    Q_OBJECT

public:
    using Blocks = std::vector<std::unique_ptr<TWebChunk>>;

    explicit PageDocument(QObject *parent = nullptr);
    ~PageDocument() override;

    // The undo and redo history of this page.
    PageHistory &history() { return *m_history; }

    // ---- reading -----------------------------------------------------------
    // The whole state, for the document writer and the generator.
    const PageState &state() const { return m_state; }
    const Blocks &blocks() const { return m_state.BlockList; }
    int blockCount() const { return int(m_state.BlockList.size()); }
    // The block at `index`, or null outside the page.
    const TWebChunk *block(int index) const;
    const QString &title() const { return m_state.PageTitle; }
    // The style as the style list names it; "" before one is chosen.
    const QString &styleName() const { return m_styleName; }
    // The page shows the program's logo at its foot (ticked for every page
    // opened or started; not kept in the document).
    bool showsLogo() const { return m_showsLogo; }
    // Full path of the document; "" for a new page or one from a template.
    const QString &fileName() const { return m_state.DocFileName; }
    // The page has changes that are not saved.
    bool isModified() const { return m_state.DocumentChanged; }
    // The selected block, -1 (null) for none.
    int currentIndex() const { return m_state.CurrentIndex; }
    const TWebChunk *currentBlock() const { return block(m_state.CurrentIndex); }
    // A page is being opened or started: showing a panel keeps the keyboard
    // focus where it is, and what the user types is not taken.
    bool isLoadingPage() const { return m_loadingPage; }
    // Where `chunk` is in the page; -1 when it is not (or no longer) there.
    int indexOf(const TWebChunk *chunk) const;
    // The block's picture is being prepared beside the window (read,
    // turned, scaled): its brick says so until it is done.
    bool isPreparing(const TWebChunk *chunk) const { return chunk && m_preparing.contains(chunk); }

    // ---- edits -------------------------------------------------------------
    // Puts `chunk` into the page at `index` (0 ... blockCount()).
    void insertBlock(int index, std::unique_ptr<TWebChunk> chunk);
    // Takes the block at `index` out of the page and hands it over (null
    // when there is none), so that it can be put back.
    std::unique_ptr<TWebChunk> takeBlock(int index);
    // Takes the block at `from` out and puts it in again at `to`.
    void moveBlock(int from, int to);
    // Gives the block at `index` the details record `details`, which must be
    // of the block's kind. `field` names the field that changed as the
    // record names it ("Text", "URL", "Align" ...), "" for the whole record.
    // False (and nothing changed) for another kind or a block not there.
    bool changeBlock(int index, TWebChunk::Details details, const QString &field);
    void setTitle(const QString &title);
    // The user chose the style `name` for the page.
    void setStyle(const QString &name);

    // ---- not edits -----------------------------------------------------------
    // A page read from a file, or a new one, takes the place of this one:
    // its blocks and title; no block is selected. The file name and the
    // changed mark are the caller's to set.
    void replacePage(Blocks blocks, const QString &title);
    // The empty page with the default title.
    void clearPage();
    // The style list shows `name` for the page it was opened or started
    // with: remembered and shown (styleAdopted), but nothing changed.
    void adoptStyle(const QString &name);
    void setShowsLogo(bool shows);
    void setModified(bool modified);
    void setFileName(const QString &path);
    // Selects the block at `index`; anything outside the page selects none.
    void setCurrentIndex(int index);
    void setLoadingPage(bool loading) { m_loadingPage = loading; }
    void setPreparing(const TWebChunk *chunk, bool preparing);

signals:
    void blockAdded(int index);
    void blockRemoved(int index);
    void blockMoved(int from, int to);
    // `field` as given to changeBlock.
    void blockChanged(int index, const QString &field);
    void titleChanged(const QString &title);
    void styleChanged(const QString &name);
    void styleAdopted(const QString &name);
    void logoChanged(bool shows);
    // The changed mark went on or off.
    void modificationChanged(bool modified);
    // Every block may be another one: views start afresh.
    void pageReplaced();
    // A block's picture began or ended being prepared.
    void preparingChanged();

private:
    bool validIndex(int index) const { return index >= 0 && index < blockCount(); }

    PageState m_state;
    QString m_styleName;
    bool m_showsLogo = true;
    bool m_loadingPage = false;
    QSet<const TWebChunk *> m_preparing;
    // Last, so that it goes first: its steps work on the page above.
    std::unique_ptr<PageHistory> m_history;
};

}  // namespace velmora
