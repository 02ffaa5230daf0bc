#pragma once
// The HTML change alert (`frmHTMLWarn`): asked the first time the user types
// into the HTML text made from the blocks. It explains that hand edits are lost
// on going back to the build stage and are not kept in the document, and
// asks whether to go on. "Don't show this screen again" stores
// ShowHTMLWarning "No" with either answer.

#include <QDialog>
#include <QElapsedTimer>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora {

class HtmlWarnWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HtmlWarnWindow(QWidget *parent = nullptr);

    // True once Yes was pressed; closing any other way leaves it false.
    bool answeredYes() const { return m_yes; }

    // For this long after it shows, the window takes no keys.
    static constexpr int KeysSettleMs = 400;

    QCheckBox *chkHTML() const { return m_chkHTML; }
    QPushButton *butYes() const { return m_butYes; }
    QPushButton *butNo() const { return m_butNo; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(bool yes);

    QLabel *m_lbl1;
    QLabel *m_lbl2;
    QCheckBox *m_chkHTML;
    QPushButton *m_butYes;
    QPushButton *m_butNo;
    bool m_yes = false;
    QElapsedTimer m_shown;
};

}  // namespace velmora
