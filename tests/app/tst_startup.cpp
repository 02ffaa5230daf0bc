// The program as a whole: started the usual way (splash, one-second wait,
// main window), photographed, and ended by a termination signal without
// any question.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QStringList folders() const
    {
        return {QStringLiteral("--home"), m_dir.filePath(QStringLiteral("home")),
                QStringLiteral("--settings"), m_dir.filePath(QStringLiteral("settings.ini"))};
    }
    static QString program() { return qEnvironmentVariable("VELMORA_PROGRAM"); }

    // True once the process catches SIGTERM: on a loaded machine loading the
    // program's libraries alone can take longer than a fixed pause, and a
    // signal that arrives before main() would end it the default way.
    static bool waitForTerminationHandler(qint64 pid, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : status.readAll().split('\n')) {
                    if (line.startsWith("SigCgt:")
                        && (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1))))
                        return true;
                }
            }
            QTest::qWait(10);
        }
        return false;
    }

private slots:
    void screenshotOfAStage()
    {
        QProcess velmora;
        const QString png = m_dir.filePath(QStringLiteral("send.png"));
        velmora.start(program(), folders() << QStringLiteral("--screenshot") << png
                                           << QStringLiteral("--stage") << QStringLiteral("3"));
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitCode(), 0);
        const QImage shot(png);
        QCOMPARE(shot.width(), 631);
        QVERIFY(shot.height() > 433);  // the client area and the menu bar
        // The settings file was made at start and the home folder seeded.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("settings.ini"))));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("home/Help/index.html"))));
    }

    // The program takes a home folder, a settings file and one document;
    // the screenshot and measuring options go to velmora-shots beside it.
    void commandLineMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
        QTest::newRow("two documents") << QStringList{"a.qmp", "b.qmp"} << "only one document";
        QTest::newRow("home without a folder") << QStringList{"--home"} << "home";
        QTest::newRow("screenshot without a file") << QStringList{"--screenshot"} << "needs a PNG file";
    }
    void commandLineMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QProcess velmora;
        velmora.start(program(), arguments);
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitCode(), 2);
        const QString errors = QString::fromLocal8Bit(velmora.readAllStandardError());
        QVERIFY2(errors.contains(said), qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("Usage:")), qPrintable(errors));
    }

    void screenshotWithoutTheTools()
    {
        // A copy of the program in a folder of its own has no velmora-shots
        // beside it, and says so.
        const QString alone = m_dir.filePath(QStringLiteral("alone"));
        QVERIFY(QDir().mkpath(alone));
        const QString copy = alone + QStringLiteral("/velmora");
        QVERIFY(QFile::copy(program(), copy));
        QProcess velmora;
        const QString png = m_dir.filePath(QStringLiteral("x.png"));
        velmora.start(copy, folders() << QStringLiteral("--screenshot") << png);
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitCode(), 2);
        const QString errors = QString::fromLocal8Bit(velmora.readAllStandardError());
        QVERIFY2(errors.contains(alone + QStringLiteral("/velmora-shots")), qPrintable(errors));
        QVERIFY(!QFile::exists(png));
    }

    void theTerminalStaysQuiet()
    {
        // The preview starts the page engine, which reports its whole
        // set-up when nobody asks it not to.
        QProcess velmora;
        const QString png = m_dir.filePath(QStringLiteral("preview.png"));
        velmora.start(program(), folders() << QStringLiteral("--screenshot") << png
                                           << QStringLiteral("--stage") << QStringLiteral("2"));
        QVERIFY(velmora.waitForFinished(60000));
        QCOMPARE(velmora.exitCode(), 0);
        const QString errors = QString::fromLocal8Bit(velmora.readAllStandardError());
        QVERIFY2(!errors.contains(QLatin1String("Init Parameters")), qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("qt.webenginecontext")), qPrintable(errors));
    }

    void terminationSignalEndsAtOnce_data()
    {
        QTest::addColumn<int>("afterMs");
        // Counted from the moment the program listens for the signal.
        QTest::newRow("during the splash wait") << 300;
        QTest::newRow("with the main window shown") << 2500;
    }
    void terminationSignalEndsAtOnce()
    {
        QFETCH(int, afterMs);
        QProcess velmora;
        velmora.start(program(), folders());
        QVERIFY(velmora.waitForStarted());
        QVERIFY(waitForTerminationHandler(velmora.processId(), 30000));
        QTest::qWait(afterMs);
        velmora.terminate();  // SIGTERM
        QVERIFY(velmora.waitForFinished(5000));
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
