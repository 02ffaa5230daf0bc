#pragma once
// The About window (`frmAbout`): the product picture, name and version. A
// click anywhere closes it. It keeps a small surprise for whoever types the
// right word into it.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velmora {

class ImageBox;

class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // Whether the surprise is showing.
    bool surpriseShown() const { return m_surprise; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void txtHeheChange(const QString &text);

    ImageBox *m_imgAbout;
    ImageBox *m_imgVB;
    QLabel *m_lblNotice;
    QLabel *m_lblVersion;
    QLineEdit *m_txtHehe;
    bool m_surprise = false;
};

}  // namespace velmora
