/*
 * Builds the About dialog at fixed pixel positions on a silver background: the product picture, a
 * notice and the version line. A left click on the dialog or on either picture accepts it. A line
 * edit placed below the visible area holds the focus, so every key typed goes into it. When its
 * text becomes exactly kHiddenWord, the picture and notice are hidden, a second picture is drawn
 * and shown, the version line is widened to the whole window, a sound plays and surpriseShown()
 * turns true.
 */
#include "app/aboutwindow.h"

#include "base/appinfo.h"
#include "base/stringtable.h"
#include "base/ui/controltable.h"
#include "base/ui/imagebox.h"
#include "base/ui/soundplayer.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace velmora {

namespace {
const QString kHiddenWord = QStringLiteral("erfewojm");
}

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // A dialog border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The window is fixed at 370 by 230 pixels, so the field at y 257 lies wholly outside it and
    // is never seen.
    setFixedSize(370, 230);
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(silver);

    QFont windowFont(InterfaceFontName());
    windowFont.setPixelSize(13);
    setFont(windowFont);
    setWindowTitle(LoadStr(1200));

    m_imgAbout = new ImageBox(QStringLiteral("imgAbout"), this);
    m_imgAbout->setGeometry(2, 18, 366, 139);
    m_imgAbout->drawResource(QStringLiteral("About"));
    connect(m_imgAbout, &ImageBox::clicked, this, &QDialog::accept);

    m_imgVB = new ImageBox(QStringLiteral("imgVB"), this);
    m_imgVB->setGeometry(64, 0, 241, 184);
    // The picture stays hidden until the word is typed. Its rectangle covers the notice's, and the
    // notice is hidden when the picture appears.
    m_imgVB->hide();
    connect(m_imgVB, &ImageBox::clicked, this, &QDialog::accept);

    m_lblNotice = new QLabel(LoadStr(1201), this);
    m_lblNotice->setObjectName(QStringLiteral("lblNotice"));
    m_lblNotice->setGeometry(87, 166, 196, 16);
    m_lblNotice->setAlignment(Qt::AlignCenter);
    // A click on the label passes through to the dialog's mousePressEvent, which closes the
    // dialog.
    m_lblNotice->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lblVersion = new QLabel(VersionCaption, this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setGeometry(65, 188, 241, 16);
    m_lblVersion->setAlignment(Qt::AlignCenter);
    m_lblVersion->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Below the visible area: never seen, but it has the focus and takes
    // every key typed into the window.
    m_txtHehe = new QLineEdit(this);
    m_txtHehe->setObjectName(QStringLiteral("txtHehe"));
    m_txtHehe->setGeometry(128, 257, 121, 21);
    m_txtHehe->setFocus();
    // Where a screen reader starts: it says the window's title.
    m_txtHehe->setAccessibleName(windowTitle());
    connect(m_txtHehe, &QLineEdit::textChanged, this, &AboutWindow::txtHeheChange);
}

void AboutWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mousePressEvent(event);
}

void AboutWindow::txtHeheChange(const QString &text)
{
    // The whole text must equal the word, with nothing before or after it. Nothing undoes the
    // surprise if typing goes on.
    if (text != kHiddenWord)
        return;
    m_surprise = true;
    m_lblVersion->setGeometry(0, m_lblVersion->y(), frameGeometry().width(), m_lblVersion->height());
    m_lblVersion->setText(QStringLiteral("You bloody beauty erfewojm!"));
    m_lblNotice->hide();
    m_imgAbout->hide();
    m_imgVB->drawResource(QStringLiteral("VBSlab"));
    m_imgVB->show();
    PlayWave(QStringLiteral("wavMate"));
}

}  // namespace velmora
