#include "html/ui/htmlwarnwindow.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

HtmlWarnWindow::HtmlWarnWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHTMLWarn"));
    // A caption without the close and resize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(LoadStr(1100));
    setFixedSize(387, 140);
    QFont font(LoadStr(32));
    font.setPixelSize(11);
    setFont(font);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);

    m_lbl1 = new QLabel(LoadStr(1101), this);
    m_lbl1->setObjectName(QStringLiteral("lbl1"));
    m_lbl2 = new QLabel(LoadStr(1102), this);
    m_lbl2->setObjectName(QStringLiteral("lbl2"));
    for (QLabel *label : {m_lbl1, m_lbl2}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
    }
    m_chkHTML = new QCheckBox(LoadStr(1103), this);
    m_chkHTML->setObjectName(QStringLiteral("chkHTML"));
    m_butYes = new QPushButton(LoadStr(4), this);
    m_butYes->setObjectName(QStringLiteral("butYes"));
    m_butNo = new QPushButton(LoadStr(5), this);
    m_butNo->setObjectName(QStringLiteral("butNo"));
    m_butYes->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkHTML);
    buttons->addStretch();
    buttons->addWidget(m_butYes);
    buttons->addWidget(m_butNo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addWidget(m_lbl1);
    layout->addWidget(m_lbl2);
    layout->addStretch();
    layout->addLayout(buttons);

    // The keyboard starts on Yes, and keys that come in the first moment
    // are dropped: they were typed for the text before the alert showed, and
    // must not tick "Don't show this again" or answer for the user.
    m_butYes->setFocus();
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    connect(m_butYes, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_butNo, &QPushButton::clicked, this, [this] { answer(false); });
}

void HtmlWarnWindow::showEvent(QShowEvent *event)
{
    m_shown.start();
    QDialog::showEvent(event);
}

bool HtmlWarnWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (!m_shown.isValid() || m_shown.elapsed() < KeysSettleMs)
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void HtmlWarnWindow::answer(bool yes)
{
    m_yes = yes;
    // The choice not to be asked again holds whichever way the user answers.
    if (m_chkHTML->isChecked())
        WriteSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"), QStringLiteral("No"));
    done(yes ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace velmora
