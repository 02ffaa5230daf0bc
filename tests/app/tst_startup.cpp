// The program as a whole: started the usual way (splash, one-second wait,
// main window), photographed, and ended by a termination signal without
// any question.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QStringList folders() const
    {
        return {QStringLiteral("--home"), m_dir.filePath(QStringLiteral("home")), QStringLiteral("--settings"),
                m_dir.filePath(QStringLiteral("settings.ini"))};
    }
    static QString program() { return qEnvironmentVariable("VELMORA_PROGRAM"); }

private slots:
    void screenshotOfAStage()
    {
        QProcess velmora;
        const QString png = m_dir.filePath(QStringLiteral("send.png"));
        velmora.start(program(), folders() << QStringLiteral("--screenshot") << png << QStringLiteral("--stage")
                                           << QStringLiteral("3"));
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitCode(), 0);
        const QImage shot(png);
        QCOMPARE(shot.width(), 631);
        QVERIFY(shot.height() > 433);  // the client area and the menu bar
        // The settings file was made at start and the home folder seeded.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("settings.ini"))));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("home/Help/index.html"))));
    }

    void terminationSignalEndsAtOnce_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("during the splash wait") << 800;
        QTest::newRow("with the main window shown") << 2500;
    }
    void terminationSignalEndsAtOnce()
    {
        QFETCH(int, afterMs);
        QProcess velmora;
        velmora.start(program(), folders());
        QVERIFY(velmora.waitForStarted());
        QTest::qWait(afterMs);
        velmora.terminate();  // SIGTERM
        QVERIFY(velmora.waitForFinished(5000));
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
