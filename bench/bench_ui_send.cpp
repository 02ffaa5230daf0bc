// The send stage on loopback: how long a click on the flashing page takes to
// reach stage 4 (the page's flight, the upload of a page with three
// pictures, the mascot's walk; median of five), and, during a slow upload
// of a large picture, the longest wait of the user-interface thread (how
// live the upload window stays) and how long Cancel takes to close the
// window and to have the page back on the send stage.
//
//   bench_ui_send
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/imagebox.h"
#include "documents/documentformat.h"
#include "documents/ui/filecommands.h"
#include "model/webchunk.h"
#include "publish/serverstore.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/sendpanel.h"
#include "publish/ui/uploadwindow.h"
#include "support/standins/scriptedprompt.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

using namespace velmora;

namespace {

const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench-pass");

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "bench_ui_send: %s\n", why);
    std::exit(1);
}

// An FTP server on loopback in its own process group, gone with the object.
class Server
{
public:
    Server(const QString &root, const QString &fault)
    {
        QStringList arguments{QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/ftptestserver.py"),
                              QStringLiteral("--root"),
                              root,
                              QStringLiteral("--user"),
                              User,
                              QStringLiteral("--password"),
                              Password};
        if (!fault.isEmpty())
            arguments << QStringLiteral("--fault") << fault;
        // The child makes itself leader of its own process group, so the destructor's kill on the
        // negated pid reaches the script and anything it starts.
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!m_process.waitForStarted(15000))
            fail("python3 did not start");
        // Waits until a whole line is readable; if 15 s pass with no output, the loop ends and the
        // check below fails.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(15000)) { }
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            fail("the FTP server did not start");
        m_address = QStringLiteral("127.0.0.1:") + QString::fromLatin1(line.mid(5));
    }
    // SIGKILL goes to the whole group (negative pid), then waits up to 5 s for the process to be
    // reaped.
    ~Server()
    {
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_process;
    QString m_address;
};

// Creates missing parent folders, then fills the file with the pattern (i * 31 + 7) % 256, so byte
// 0 is 7, byte 1 is 38 and byte 9 is 30.
void writeBytes(const QString &path, int size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("cannot write the test files");
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) % 256);
    file.write(bytes);
}

// Uses the same User and Password as each Server, so logins succeed; files go under "site" on the
// server's root.
tWWWServerType1 server(const QString &name, const QString &address)
{
    tWWWServerType1 record;
    record.Name = name;
    record.Address = address;
    record.Directory = QStringLiteral("site");
    record.UserName = User;
    record.Password = Password;
    return record;
}

// A saved page showing the pictures (made in the graphics folder).
QString savedPage(const QStringList &pictures, int pictureSize)
{
    // Each picture is written into the graphics folder before its block is made, and the block
    // names it with a backslash as "graphics\name".
    std::vector<std::unique_ptr<TWebChunk>> blocks;
    for (const QString &picture : pictures) {
        writeBytes(JoinPath(GraphicsFolder(), picture), pictureSize);
        auto image = NewChunk(bkImage);
        image->Image()->FileName = QStringLiteral("graphics\\") + picture;
        blocks.push_back(std::move(image));
    }
    // Both calls write the same "Bench Page.qmp", so the second page replaces the first on disk.
    const QString path = JoinPath(DocumentFolder(), QStringLiteral("Bench Page.qmp"));
    if (!WriteDocument(path, QString(), QStringLiteral("Bench"), blocks).DocumentWritten)
        fail("cannot write the document");
    return path;
}

// Takes the upper middle for an even count; for the five runs here it is index 2 of the sorted
// values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home, remote, slowRemote;
    InitAppFolder(home.filePath(QStringLiteral("home")));
    SettingsStore::setSharedPath(home.filePath(QStringLiteral("settings.ini")));
    OpenAppSubKey(QString(), true);
    writeBytes(JoinPath(GraphicsFolder(), QStringLiteral("button.gif")), 1500);
    ScriptedPrompt prompt;
    // Each joy window is answered by clicking its button at once, so no run waits on a person.
    TfrmJoy::setRunner([](TfrmJoy &joy) { joy.btnJoy()->click(); });

    Server fast(remote.path(), QString());
    // Slow enough that a 16 MB picture is still going when Cancel comes.
    Server slow(slowRemote.path(), QStringLiteral("throttle:1000000"));
    // Fast is stored first and Slow second; the check for "Fast" and setCurrentIndex(1) below rely
    // on this order.
    if (!SaveServerList(SettingsStore::shared(),
                        {server("Fast", fast.address()), server("Slow", slow.address())})
             .Saved)
        fail("cannot store the servers");

    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        fail("the main window did not show");
    SendPanel *panel = window.sendPanel();

    // Click to stage 4.
    window.fileCommands()->OpenDocument(savedPage({"a.jpg", "b.jpg", "c.jpg"}, 200 * 1024));
    std::vector<double> sends;
    for (int run = 0; run < 5; ++run) {
        // Each run goes back to stage 3, because the previous upload left the window on stage 4.
        window.ShowRedPill(3);
        if (window.CurrentStage() != 3 || panel->cmbServers()->currentText() != QLatin1String("Fast"))
            fail("the send stage did not show the fast server");
        // The spy is made before the click, so an early uploadEnded is still counted.
        QSignalSpy ended(panel, &SendPanel::uploadEnded);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(panel->imgUpload(), Qt::LeftButton, {}, QPoint(32, 32));
        // ended.first().first() is the first argument of the first signal, which must be true for
        // a working upload.
        if (!QTest::qWaitFor([&] { return ended.size() == 1; }, 60000) || !ended.first().first().toBool())
            fail("the upload did not work");
        sends.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf(
        "click on the page to stage 4, 3 pictures of 200 KB: %.0f ms (median of 5; the flight is 500 ms)\n",
        median(sends));

    // A slow upload, then Cancel.
    window.fileCommands()->OpenDocument(savedPage({"big.jpg"}, 16 * 1024 * 1024));
    window.ShowRedPill(3);
    panel->cmbServers()->setCurrentIndex(1);
    // All three are set from lambdas that capture them by reference, while the cancelled upload
    // runs.
    double longestWait = 0, toHidden = 0, toFlashing = 0;
    QElapsedTimer cancelClock;
    // The runner takes over showing the upload window. A 10 ms ticker records the longest gap
    // between ticks until Cancel, and the cancel clock starts just before the click.
    TfrmUpload::setRunner([&](TfrmUpload &upload) {
        upload.show();
        QElapsedTimer beat;
        beat.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestWait = std::max(longestWait, beat.nsecsElapsed() / 1e6);
            beat.restart();
        });
        ticker.start(10);
        // Two seconds into the picture.
        if (!QTest::qWaitFor([&] { return upload.pbProgress()->value() > 500; }, 30000))
            fail("the large picture did not start");
        QTest::qWait(2000);
        ticker.stop();
        // Also read by the uploadEnded handler connected below, so both Cancel times share one
        // starting point.
        cancelClock.start();
        QTest::mouseClick(upload.butCancel(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !upload.isVisible(); }, 5000))
            fail("Cancel did not close the upload window");
        toHidden = cancelClock.nsecsElapsed() / 1e6;
    });
    QSignalSpy ended(panel, &SendPanel::uploadEnded);
    // Connected only after the five fast runs, so it fires only for the cancelled upload.
    QObject::connect(panel, &SendPanel::uploadEnded, [&] { toFlashing = cancelClock.nsecsElapsed() / 1e6; });
    QTest::mouseClick(panel->imgUpload(), Qt::LeftButton, {}, QPoint(32, 32));
    if (!QTest::qWaitFor([&] { return ended.size() == 1; }, 60000))
        fail("the cancelled upload did not end");
    std::printf("longest wait of the interface during a slow upload: %.0f ms (timer of 10 ms)\n",
                longestWait);
    std::printf("Cancel to the upload window closed: %.1f ms\n", toHidden);
    std::printf("Cancel to the page back on the send stage (window let go): %.1f ms\n", toFlashing);
    // Both runners capture locals of main by reference, so they are cleared before those locals
    // go.
    TfrmUpload::setRunner(nullptr);
    TfrmJoy::setRunner(nullptr);
    window.document().setModified(false);
    return 0;
}
