/*
 * Builds a fixed-size modal notice with absolutely placed children and texts from the string
 * table. Its one setting, SaveInfo in the General section, is read by wanted() to decide whether
 * to show it and is written only by the OK button. The link label has no click signal of its own,
 * so an event filter turns a left-button release on it into helpRequested with the tutorial topic.
 */
#include "documents/ui/saveinfodialog.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace velmora {

namespace {

const QString kSection = QStringLiteral("General");
const QString kSaveInfo = QStringLiteral("SaveInfo");
constexpr int kTutorialTopic = 102;

}  // namespace

TfrmSaveInfo::TfrmSaveInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSaveInfo"));
    setWindowTitle(LoadStr(700));
    // The child geometries below are placed for exactly this size.
    setFixedSize(349, 144);
    QFont font(LoadStr(32));
    font.setPixelSize(11);
    setFont(font);

    m_lblMessage = new QLabel(LoadStr(701), this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setWordWrap(true);
    m_lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblMessage->setGeometry(12, 10, 325, 56);

    m_lblLink = new QLabel(LoadStr(702), this);
    m_lblLink->setObjectName(QStringLiteral("lblLink"));
    m_lblLink->setStyleSheet(QStringLiteral("color: blue;"));
    m_lblLink->setCursor(Qt::PointingHandCursor);
    m_lblLink->setGeometry(12, 70, 325, 16);
    m_lblLink->installEventFilter(this);

    m_chkDontShow = new QCheckBox(LoadStr(30), this);
    m_chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    m_chkDontShow->setGeometry(12, 108, 230, 20);

    m_btnJoy = new QPushButton(QStringLiteral("OK"), this);
    m_btnJoy->setObjectName(QStringLiteral("btnJoy"));
    m_btnJoy->setGeometry(262, 104, 75, 27);
    m_btnJoy->setDefault(true);
    connect(m_btnJoy, &QPushButton::clicked, this, &TfrmSaveInfo::btnJoyClick);

    // Centred on the primary screen's free area; without a primary screen the dialog keeps its
    // default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfrmSaveInfo::wanted()
{
    // Any value other than exactly "No", an empty one included, means the window is shown.
    return ReadSetting(kSection, kSaveInfo) != QLatin1String("No");
}

void TfrmSaveInfo::btnJoyClick()
{
    // Unticked writes nothing, so once switched off the window stays off.
    if (m_chkDontShow->isChecked())
        WriteSetting(kSection, kSaveInfo, QStringLiteral("No"));
    accept();
}

void TfrmSaveInfo::lblLinkClick()
{
    emit helpRequested(kTutorialTopic);
}

bool TfrmSaveInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the link label is taken and consumed; every other event goes
    // on to QDialog's handling.
    if (watched == m_lblLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lblLinkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
