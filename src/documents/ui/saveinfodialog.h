#pragma once
// The "File Save Information" window (`TfrmSaveInfo`): before a page is
// first named it advises naming the first page Index, offers a tutorial
// and can be switched off for good (the setting SaveInfo becomes "No").

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora {

class TfrmSaveInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSaveInfo(QWidget *parent = nullptr);

    // Whether the window is to be shown: the setting SaveInfo is not "No".
    static bool wanted();

    // Shows the window modally. Tests install a runner that answers it
    // instead (null puts the modal loop back); while questions are answered
    // from a script (a Prompt other than the dialogs) and no runner is
    // installed, it is passed by as if OK were pressed.
    void run();
    using Runner = std::function<void(TfrmSaveInfo &)>;
    static void setRunner(Runner runner);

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
