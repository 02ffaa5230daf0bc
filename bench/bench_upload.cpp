// Upload speed on loopback: the upload engine against `curl -T` for the same
// files in the same run, to a local pyftpdlib server.
//
//   bench_upload [BIG_MB] [SMALL_COUNT]     (defaults: 50 and 200)
//
// Prints the best of three runs of each and their ratio (engine / curl).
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

double uploadWithEngine(const QString &port, const QString &htmlFolder, const QString &directory,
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
    QObject::connect(&engine, &UploadEngine::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    engine.start();
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!engine.uploadSucceeded()) {
        for (const UploadEngine::FileResult &result : engine.results())
            if (result.Result != UploadEngine::Outcome::Sent)
                std::fprintf(stderr, "%s: %s\n", qPrintable(result.RemoteName), qPrintable(result.Detail));
        fail("the engine's upload failed");
    }
    return seconds;
}

double uploadWithCurl(const QString &port, const QString &folder, const QString &directory,
                      const QStringList &names)
{
    QProcess curl;
    curl.setWorkingDirectory(folder);
    const QString files = names.size() == 1 ? names.first() : u'{' + names.join(u',') + u'}';
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--ftp-create-dirs"),
                QStringLiteral("-u"), User + u':' + Password, QStringLiteral("-T"), files,
                QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(port, directory)});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        fail("curl failed");
    return clock.nsecsElapsed() / 1e9;
}

// The best of three runs: the machine is shared, the best run is the one
// least disturbed.
template <typename Run>
double best(Run run)
{
    double fastest = run();
    for (int i = 1; i < 3; ++i)
        fastest = qMin(fastest, run());
    return fastest;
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
    const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
                           + QStringLiteral("/../tests/support/ftptestserver.py");
    QProcess server;
    server.setChildProcessModifier([] { ::setpgid(0, 0); });
    server.start(QStringLiteral("/usr/bin/python3"),
                 {script, QStringLiteral("--root"), remote.path(), QStringLiteral("--user"), User,
                  QStringLiteral("--password"), Password});
    serverGroup = server.processId();
    while (server.waitForReadyRead(15000) && !server.canReadLine()) {
    }
    const QByteArray line = server.readLine().trimmed();
    if (!line.startsWith("PORT "))
        fail("the FTP server did not start");
    const QString port = QString::fromLatin1(line.mid(5));

    QStringList smallReferences;
    for (const QString &name : smallNames)
        smallReferences << QStringLiteral("graphics/") + name;

    struct Case {
        const char *what;
        double engine;
        double curl;
    };
    const QString graphics = html + QStringLiteral("/graphics");
    const Case cases[] = {
        {"big",
         best([&] { return uploadWithEngine(port, html, QStringLiteral("engine-big"), {QStringLiteral("graphics/big.bin")}); }),
         best([&] { return uploadWithCurl(port, graphics, QStringLiteral("curl-big"), {QStringLiteral("big.bin")}); })},
        {"small",
         best([&] { return uploadWithEngine(port, html, QStringLiteral("engine-small"), smallReferences); }),
         best([&] { return uploadWithCurl(port, graphics, QStringLiteral("curl-small"), smallNames); })},
    };

    ::kill(-pid_t(server.processId()), SIGTERM);
    server.waitForFinished(3000);

    std::printf("%-22s %10s %10s %8s\n", "upload", "engine s", "curl s", "ratio");
    for (const Case &c : cases) {
        QString what;
        if (qstrcmp(c.what, "big") == 0)
            what = QStringLiteral("1 file of %1 MB").arg(bigMb);
        else
            what = QStringLiteral("%1 files of 20 KB").arg(smallCount);
        std::printf("%-22s %10.3f %10.3f %8.2f\n", qPrintable(what), c.engine, c.curl, c.engine / c.curl);
    }
    return 0;
}
