// The interface size chosen for a screen and the factor a size draws at.
#include "base/interfacescale.h"

#include <QTest>

using namespace velmora;

// Each row of fittingSize_data is checked against the largest of the sizes 100, 150, 175 and 200
// at which the window still fits. For example, at 1080 lines two thirds is 720 pixels, which holds
// 451 × 1.5 = 676.5.
class TestInterfaceScale : public QObject
{
    Q_OBJECT

private slots:
    // The main window, 451 pixels high at 100 %, in two thirds of the screen.
    void fittingSize_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("size");
        QTest::newRow("too small for any: the smallest") << 600 << 100;
        QTest::newRow("offscreen's 800") << 800 << 100;
        QTest::newRow("1080 lines") << 1080 << 150;
        // 451 × 1.75 = 789.25 pixels. Two thirds of 1183 is 788.67, which is too little, while two
        // thirds of 1184 is 789.33, so 175 % starts on the next row.
        QTest::newRow("a pixel short of 175 %") << 1183 << 150;
        QTest::newRow("just 175 %") << 1184 << 175;
        // 451 × 2 = 902, which equals 1353 × 2 / 3, so a window that exactly fills two thirds
        // still counts as fitting.
        QTest::newRow("exactly two thirds at 200 %") << 1353 << 200;
        QTest::newRow("1440 lines") << 1440 << 200;
        QTest::newRow("4K: no size beyond 200 %") << 2160 << 200;
    }
    void fittingSize()
    {
        QFETCH(int, screenHeight);
        QFETCH(int, size);
        QCOMPARE(FittingInterfaceSize(screenHeight), size);
    }

    void factor_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("existing");
        QTest::addColumn<double>("factor");
        QTest::newRow("100 %") << 100 << 1.0 << 1.0;
        QTest::newRow("175 %") << 175 << 1.0 << 1.75;
        // The size is multiplied onto the factor the user already has: 1.50 × 2.0 = 3.0.
        QTest::newRow("150 % on a screen the user doubled") << 150 << 2.0 << 3.0;
        // A value that is not one of the sizes, or 0 on the next row, leaves the existing factor
        // unchanged.
        QTest::newRow("not a size: as the user asked") << 130 << 1.25 << 1.25;
        QTest::newRow("not chosen yet") << 0 << 1.0 << 1.0;
        // An existing factor of 0 is not multiplied by; the size alone gives 200 / 100 = 2.0.
        QTest::newRow("no usable factor of the user's") << 200 << 0.0 << 2.0;
    }
    void factor()
    {
        QFETCH(int, size);
        QFETCH(double, existing);
        QFETCH(double, factor);
        QCOMPARE(InterfaceScaleFactor(size, existing), factor);
    }
};

QTEST_APPLESS_MAIN(TestInterfaceScale)
#include "tst_interfacescale.moc"
