/*
 * Lays out a fixed-size window with a fireworks picture on the left and four wrapping texts on the
 * right, then a tick box and an OK button below whichever of the two is taller. A 200 ms timer
 * steps through eleven pictures in a loop, and the sound plays on the tick that follows the
 * drawing of each round's first picture. OK writes "No" to the ShowJoy setting when the box is
 * ticked, and from then on wanted() returns false.
 */
#include "publish/ui/joywindow.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/soundplayer.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace velmora {

namespace {

// The section and key of the setting that wanted() reads and btnJoyClick writes.
const QString kSection = QStringLiteral("General");
const QString kShowJoy = QStringLiteral("ShowJoy");
constexpr int kFrames = 11;  // Fire1 ... Fire11

}  // namespace

TfrmJoy::TfrmJoy(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("frmJoy"));
    setWindowTitle(LoadStr(1000));
    // The font family comes from the string table, while the size is fixed in pixels so that the
    // hard-coded geometry fits.
    QFont font(LoadStr(32));
    font.setPixelSize(11);
    setFont(font);

    m_imgJoy = new ImageBox(QStringLiteral("imgJoy"), this);
    m_imgJoy->setGeometry(12, 12, 160, 160);
    m_imgJoy->setAutoFillBackground(true);
    QPalette night = m_imgJoy->palette();
    night.setColor(QPalette::Window, Qt::black);
    m_imgJoy->setPalette(night);

    // The four texts one under the other beside the fireworks, each as tall
    // as its words need.
    constexpr int textLeft = 188;
    constexpr int textWidth = 280;
    int top = 12;
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(LoadStr(1001 + i), this);
        label->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (i == 0) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // Each label is measured at the fixed width, so a longer text grows downward and pushes
        // the next label down by its height plus 8.
        const int height = label->heightForWidth(textWidth);
        label->setGeometry(textLeft, top, textWidth, height);
        top += height + 8;
    }
    // The bottom row starts below the taller of the text column and the picture (12 + 160 + 8 =
    // 180), so it is never higher than 180.
    const int bottom = qMax(top, 12 + 160 + 8);

    m_chkJoy = new QCheckBox(LoadStr(30), this);
    m_chkJoy->setObjectName(QStringLiteral("chkJoy"));
    // The tick box sits 4 pixels lower than the button so that their middles line up.
    m_chkJoy->setGeometry(12, bottom + 4, 260, 20);

    m_btnJoy = new QPushButton(LoadStr(6), this);
    m_btnJoy->setObjectName(QStringLiteral("btnJoy"));
    // The button's right edge lines up with the right edge of the texts (188 + 280 = 468).
    m_btnJoy->setGeometry(textLeft + textWidth - 75, bottom, 75, 27);
    m_btnJoy->setDefault(true);
    connect(m_btnJoy, &QPushButton::clicked, this, &TfrmJoy::btnJoyClick);
    // The width is 468 + 12 = 480; the height leaves room for the 27-pixel button and a 12-pixel
    // margin.
    setFixedSize(textLeft + textWidth + 12, bottom + 27 + 12);

    // The first burst is there when the window shows, not a tick later.
    m_frame = 0;
    // Because m_soundDue is set, the first tick plays the sound while Fire1 is still on screen.
    m_imgJoy->drawResource(QStringLiteral("Fire1"));
    m_soundDue = true;
    m_timAnimation = new QTimer(this);
    m_timAnimation->setObjectName(QStringLiteral("timAnimation"));
    m_timAnimation->setInterval(200);
    connect(m_timAnimation, &QTimer::timeout, this, &TfrmJoy::timAnimationTimer);
    m_timAnimation->start();

    // Centred on the primary screen's free area; with no primary screen the window stays where Qt
    // places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfrmJoy::wanted()
{
    // Any value other than "No", including no value at all, shows the window.
    return ReadSetting(kSection, kShowJoy) != QLatin1String("No");
}

void TfrmJoy::timAnimationTimer()
{
    // The sound goes off while the first burst of each round is on screen
    // (the first sound may take a moment to start: the picture is there).
    if (m_soundDue)
        PlayWave(QStringLiteral("wavWorks"));
    // Wraps from 10 back to 0, so Fire1 comes again after Fire11.
    m_frame = (m_frame + 1) % kFrames;
    m_imgJoy->drawResource(QStringLiteral("Fire%1").arg(m_frame + 1));
    // The sound is due only after Fire1 has been drawn, so it plays on the following tick.
    m_soundDue = m_frame == 0;
}

void TfrmJoy::btnJoyClick()
{
    // Only a ticked box writes the setting; an unticked box leaves the stored value as it was.
    if (m_chkJoy->isChecked())
        WriteSetting(kSection, kShowJoy, QStringLiteral("No"));
    accept();
}

}  // namespace velmora
