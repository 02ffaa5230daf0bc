#pragma once
// What the file commands need from the windows around them: the canvas's
// selection, the style list, the stage switch, the preview's
// HTML text and the page list. (The views follow the page document by
// themselves.) The main window implements it; tests use a small one.

#include <QImage>
#include <QString>

class QWidget;

namespace velmora {

class FileCommandsHost
{
public:
    virtual ~FileCommandsHost() = default;

    // The window questions and choosers are shown over.
    virtual QWidget *dialogParent() = 0;
    virtual void setWindowCaption(const QString &caption) = 0;

    // The first block becomes the selected one, highlighted on the canvas.
    virtual void selectFirstBlock() = 0;
    // The style list: the selected entry's text ("" with none), the first
    // entry, an entry by name (case ignored; an unknown name changes nothing).
    virtual QString currentStyleName() = 0;
    virtual void selectFirstStyle() = 0;
    virtual void selectStyleByName(const QString &name) = 0;

    virtual int currentStage() = 0;
    // True while leaving the choose stage opens the selected list entry.
    virtual bool openingFromList() = 0;
    virtual void showRedPill(int stage) = 0;

    // The page as rendered, scaled to a thumbnail; a null image when there
    // is none to be had.
    virtual QImage renderThumbnail() = 0;
    // The page's HTML holds edits the user made by hand, which the way out
    // the user took would drop: asks `question` first. True when the way
    // out may go on (the edits are then let go).
    virtual bool mayDropHTMLEdits(const QString &question) = 0;
    // Writes the page's HTML to `path`; false with a reason when not.
    virtual bool saveFromHTML(const QString &path, QString *error) = 0;
    // The send screen's referenced files and its file list are made afresh.
    virtual void refreshSendLists() = 0;
    // The page list is filled afresh from the folders.
    virtual void refreshPageList() = 0;

    // Shows the "File Save Information" window modally.
    virtual void showSaveInfo() = 0;
};

}  // namespace velmora
