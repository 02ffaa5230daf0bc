#pragma once
// The file commands' view of the main window: its canvas, style list,
// stage switch, preview text, send lists and page list.

#include "documents/ui/filecommandshost.h"

namespace velmora {

class MainWindow;

class WindowFileHost : public FileCommandsHost
{
public:
    explicit WindowFileHost(MainWindow &window) : m_window(window) { }

    QWidget *dialogParent() override;
    void setWindowCaption(const QString &caption) override;
    void selectFirstBlock() override;
    QString currentStyleName() override;
    void selectFirstStyle() override;
    void selectStyleByName(const QString &name) override;
    int currentStage() override;
    bool openingFromList() override;
    void showRedPill(int stage) override;
    QImage renderThumbnail() override;
    bool mayDropHTMLEdits(const QString &question) override;
    bool saveFromHTML(const QString &path, QString *error) override;
    void refreshSendLists() override;
    void refreshPageList() override;
    void showSaveInfo() override;

private:
    MainWindow &m_window;
};

}  // namespace velmora
