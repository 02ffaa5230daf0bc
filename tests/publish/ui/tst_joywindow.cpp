// The fireworks window: its texts, the fireworks going round with their
// sound, and the box that switches it off for good.
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/soundplayer.h"
#include "publish/ui/joywindow.h"
#include "support/testsupport.h"

#include <memory>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace velmora;

class TestJoyWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
    }
    void cleanup() { m_home.reset(); }

    void texts()
    {
        TfrmJoy joy;
        QCOMPARE(joy.windowTitle(), LoadStr(1000));
        for (int i = 1; i <= 4; ++i) {
            auto *label = joy.findChild<QLabel *>(QStringLiteral("lbl%1").arg(i));
            QCOMPARE(label->text(), LoadStr(1000 + i));
            // Every word of it fits its place.
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        }
        QCOMPARE(joy.chkJoy()->text(), LoadStr(30));
        QCOMPARE(joy.btnJoy()->text(), LoadStr(6));
        QCOMPARE(joy.imgJoy()->size(), QSize(160, 160));
    }

    // Eleven pictures, then round again; the sound with each first burst.
    void fireworksGoRound()
    {
        WriteSetting("General", "PlaySounds", "Yes");
        PlayWave("wavClick1");
        TfrmJoy joy;
        // The first picture is there before the first tick: the window
        // never shows an empty night.
        QCOMPARE(joy.imgJoy()->resourceName(), QStringLiteral("Fire1"));
        QVERIFY(!joy.imgJoy()->picture().isNull());
        QCOMPARE(joy.frame(), 0);
        QCOMPARE(LastPlayedWave(), QStringLiteral("wavClick1"));
        QVERIFY(joy.timAnimation()->isActive());
        QCOMPARE(joy.timAnimation()->interval(), 200);
        QStringList drawn{joy.imgJoy()->resourceName()};
        QStringList sounds;
        for (int tick = 0; tick < 12; ++tick) {
            PlayWave("wavClick1");
            joy.timAnimationTimer();
            drawn << joy.imgJoy()->resourceName();
            sounds << LastPlayedWave();
        }
        QCOMPARE(drawn.at(10), QStringLiteral("Fire11"));
        QCOMPARE(drawn.at(11), QStringLiteral("Fire1"));
        QCOMPARE(drawn.at(12), QStringLiteral("Fire2"));
        // With the first picture on screen, each round.
        QCOMPARE(sounds.indexOf("wavWorks"), 0);
        QCOMPARE(sounds.lastIndexOf("wavWorks"), 11);
        QCOMPARE(sounds.count("wavWorks"), 2);
        QCOMPARE(joy.frame(), 1);
    }

    void dontShowAgain_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("box ticked") << true;
        QTest::newRow("box left") << false;
    }
    void dontShowAgain()
    {
        QFETCH(bool, ticked);
        QVERIFY(TfrmJoy::wanted());
        TfrmJoy joy;
        joy.show();
        joy.chkJoy()->setChecked(ticked);
        QTest::mouseClick(joy.btnJoy(), Qt::LeftButton);
        QVERIFY(!joy.isVisible());
        QCOMPARE(ReadSetting("General", "ShowJoy"), ticked ? QStringLiteral("No") : QStringLiteral("ERROR"));
        QCOMPARE(TfrmJoy::wanted(), !ticked);
    }
};

QTEST_MAIN(TestJoyWindow)
#include "tst_joywindow.moc"
