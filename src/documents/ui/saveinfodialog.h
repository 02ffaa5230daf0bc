#pragma once
// The "File Save Information" window (`TfrmSaveInfo`): before a page is
// first named it advises naming the first page Index, offers a tutorial
// and can be switched off for good (the setting SaveInfo becomes "No").

#include "base/ui/dialogrunner.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora {

class TfrmSaveInfo : public QDialog, public DialogRunner<TfrmSaveInfo>
{
    Q_OBJECT

public:
    explicit TfrmSaveInfo(QWidget *parent = nullptr);

    // Whether the window is to be shown: the setting SaveInfo is not "No".
    static bool wanted();

    // run() shows the window modally, or hands it to the runner a test
    // installed (DialogRunner); with neither, it is passed by as if OK were
    // pressed, its box unticked.

    QCheckBox *chkDontShow() const { return m_chkDontShow; }
    QPushButton *btnJoy() const { return m_btnJoy; }
    QLabel *lblLink() const { return m_lblLink; }

signals:
    // The link label was clicked: the main window shows this help topic.
    void helpRequested(int topic);

private:
    void btnJoyClick();
    void lblLinkClick();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *m_lblMessage;
    QLabel *m_lblLink;
    QCheckBox *m_chkDontShow;
    QPushButton *m_btnJoy;
};

}  // namespace velmora
