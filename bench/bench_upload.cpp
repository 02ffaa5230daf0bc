// Upload speed on loopback: the upload engine against `curl -T` for the same
// files in the same run, to a local pyftpdlib server.
//
//   bench_upload [BIG_MB] [SMALL_COUNT]     (defaults: 50 and 200)
//
// Each upload runs three times. Printed per case: the best time of each
// side, the pauses counted over all three runs, and curl's best time with
// its pauses taken out, the time an upload without pauses needs.
//
// A pause is a gap of more than half a second in which nothing happens:
// between two transfers or inside one. For the engine the moments are its
// reports (each file's end and the byte progress within a file); for curl
// the time stamps of its verbose trace (commands, replies, data blocks).
#include "publish/uploadengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTime>
#include <cstdio>

#include <signal.h>
#include <unistd.h>

using namespace velmora;

namespace {

qint64 serverGroup = 0;  // the FTP server's process group, once started

// Ends the run, and the server with it.
[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "bench_upload: %s\n", why);
    if (serverGroup > 0)
        ::kill(-pid_t(serverGroup), SIGKILL);
    std::exit(1);
}

const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench-pass");
constexpr double PauseSeconds = 0.5;

void writeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("cannot write the test files");
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(42);
    while (size > 0) {
        const qint64 n = qMin<qint64>(size, block.size());
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block.constData(), n);
        size -= n;
    }
}

// One timed upload: how long it took and its pauses.
struct Timing {
    double seconds = 0;
    int pauses = 0;
    double pausedSeconds = 0;
};

// The pauses in a series of moments (seconds, in order).
void countPauses(const QList<double> &moments, Timing &timing)
{
    for (qsizetype i = 1; i < moments.size(); ++i) {
        const double gap = moments.at(i) - moments.at(i - 1);
        if (gap > PauseSeconds) {
            ++timing.pauses;
            timing.pausedSeconds += gap;
        }
    }
}

Timing uploadWithEngine(const QString &port, const QString &htmlFolder, const QString &directory,
                        const QStringList &references)
{
    UploadJob job;
    job.Server.Address = QStringLiteral("127.0.0.1:") + port;
    job.Server.Directory = directory;
    job.Server.UserName = User;
    job.Server.Password = Password;
    job.HTMLFolder = htmlFolder;
    job.PageFile = htmlFolder + QStringLiteral("/page.html");
    for (const QString &reference : references)
        job.Resources << UploadFile{reference, htmlFolder + u'/' + reference};
    UploadEngine engine(job);
    QEventLoop loop;
    QElapsedTimer clock;
    QList<double> moments;
    const auto mark = [&] { moments << clock.nsecsElapsed() / 1e9; };
    // Direct connections: the moment is taken on the engine's thread as it
    // happens, not when the report reaches this one.
    QObject::connect(&engine, &UploadEngine::progressChanged, &engine, mark, Qt::DirectConnection);
    QObject::connect(&engine, &UploadEngine::fileFinished, &engine, mark, Qt::DirectConnection);
    QObject::connect(&engine, &UploadEngine::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    clock.start();
    engine.start();
    loop.exec();
    Timing timing;
    timing.seconds = clock.nsecsElapsed() / 1e9;
    countPauses(moments, timing);
    if (!engine.uploadSucceeded()) {
        for (const UploadEngine::FileResult &result : engine.results())
            if (result.Result != UploadEngine::Outcome::Sent)
                std::fprintf(stderr, "%s: %s\n", qPrintable(result.RemoteName), qPrintable(result.Detail));
        fail("the engine's upload failed");
    }
    return timing;
}

// The time stamps of curl's verbose trace ("HH:MM:SS.uuuuuu ..."), in seconds.
QList<double> traceMoments(const QByteArray &trace)
{
    QList<double> moments;
    for (const QByteArray &line : trace.split('\n')) {
        const QTime time = QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("HH:mm:ss.zzz"));
        if (time.isValid())
            moments << time.msecsSinceStartOfDay() / 1e3;
    }
    return moments;
}

Timing uploadWithCurl(const QString &port, const QString &folder, const QString &directory,
                      const QStringList &names)
{
    QProcess curl;
    curl.setWorkingDirectory(folder);
    const QString files = names.size() == 1 ? names.first() : u'{' + names.join(u',') + u'}';
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-v"), QStringLiteral("--trace-time"),
                QStringLiteral("--ftp-create-dirs"), QStringLiteral("-u"), User + u':' + Password,
                QStringLiteral("-T"), files, QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(port, directory)});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        fail("curl failed");
    Timing timing;
    timing.seconds = clock.nsecsElapsed() / 1e9;
    countPauses(traceMoments(curl.readAllStandardError()), timing);
    return timing;
}

// Three runs: the best time (the machine is shared, the best run is the one
// least disturbed), the pauses of all of them and the best time less its
// pauses.
struct Summary {
    double best = 0;
    int pauses = 0;
    double bestWithoutPauses = 0;
};

template <typename Run>
Summary threeRuns(Run run)
{
    Summary summary;
    for (int i = 0; i < 3; ++i) {
        const Timing timing = run();
        summary.pauses += timing.pauses;
        if (i == 0 || timing.seconds < summary.best)
            summary.best = timing.seconds;
        const double withoutPauses = timing.seconds - timing.pausedSeconds;
        if (i == 0 || withoutPauses < summary.bestWithoutPauses)
            summary.bestWithoutPauses = withoutPauses;
    }
    return summary;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int bigMb = args.size() > 1 ? args.at(1).toInt() : 50;
    const int smallCount = args.size() > 2 ? args.at(2).toInt() : 200;

    QTemporaryDir local, remote;
    const QString html = local.filePath(QStringLiteral("HTMLFiles"));
    writeFile(html + QStringLiteral("/page.html"), 2000);
    writeFile(html + QStringLiteral("/graphics/big.bin"), qint64(bigMb) << 20);
    QStringList smallNames;
    for (int i = 0; i < smallCount; ++i) {
        smallNames << QStringLiteral("s%1.gif").arg(i, 3, 10, QLatin1Char('0'));
        writeFile(html + QStringLiteral("/graphics/") + smallNames.last(), 20 * 1024);
    }

    // The server in its own process group, ended with it.
    QProcess server;
    server.setChildProcessModifier([] { ::setpgid(0, 0); });
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/ftptestserver.py"),
                  QStringLiteral("--root"), remote.path(), QStringLiteral("--user"), User,
                  QStringLiteral("--password"), Password});
    if (!server.waitForStarted(15000))
        fail("python3 did not start");
    serverGroup = server.processId();
    while (!server.canReadLine() && server.waitForReadyRead(15000)) {
    }
    const QByteArray line = server.readLine().trimmed();
    if (!line.startsWith("PORT "))
        fail("the FTP server did not start");
    const QString port = QString::fromLatin1(line.mid(5));

    QStringList smallReferences;
    for (const QString &name : smallNames)
        smallReferences << QStringLiteral("graphics/") + name;

    struct Case {
        QString what;
        Summary engine;
        Summary curl;
    };
    const QString graphics = html + QStringLiteral("/graphics");
    const Case cases[] = {
        {QStringLiteral("1 file of %1 MB").arg(bigMb),
         threeRuns([&] { return uploadWithEngine(port, html, QStringLiteral("engine-big"), {QStringLiteral("graphics/big.bin")}); }),
         threeRuns([&] { return uploadWithCurl(port, graphics, QStringLiteral("curl-big"), {QStringLiteral("big.bin")}); })},
        {QStringLiteral("%1 files of 20 KB").arg(smallCount),
         threeRuns([&] { return uploadWithEngine(port, html, QStringLiteral("engine-small"), smallReferences); }),
         threeRuns([&] { return uploadWithCurl(port, graphics, QStringLiteral("curl-small"), smallNames); })},
    };

    ::kill(-pid_t(server.processId()), SIGTERM);
    server.waitForFinished(3000);

    std::printf("pauses: gaps over %.1f s, counted over 3 runs; times: the best of 3 runs\n", PauseSeconds);
    std::printf("%-20s %9s %7s %9s %7s %12s %9s\n", "upload", "engine s", "pauses", "curl s", "pauses",
                "curl-pauses", "ratio");
    for (const Case &c : cases) {
        std::printf("%-20s %9.3f %7d %9.3f %7d %12.3f %9.2f\n", qPrintable(c.what), c.engine.best,
                    c.engine.pauses, c.curl.best, c.curl.pauses, c.curl.bestWithoutPauses,
                    c.engine.best / c.curl.bestWithoutPauses);
    }
    std::printf("ratio: the engine's time over curl's time without its pauses\n");
    return 0;
}
