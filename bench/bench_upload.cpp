// Upload speed on loopback, each protocol against the common tools sending
// the same files to the same server in the same run:
//
//   FTP         pyftpdlib and vsftpd     lftp (mirror -R), curl -T
//   FTP + TLS   vsftpd                   lftp (mirror -R), curl -T --ssl-reqd
//   SFTP        OpenSSH's sshd           sftp -b (put), curl -T
//   folder      a folder on this disk    cp -r && sync
//   S3          moto_server              s3cmd put --recursive
//
//   bench_upload [RUNS] [CASES] [ONLY]   (defaults: 3, "200,1000,big", all)
//
// CASES names what is sent, separated by commas: a number N for N pictures
// of 20 KB, "big" for one picture of 50 MB, "againN" for a page with N
// pictures of 20 KB published twice to the same folder, the second time
// unchanged (the time and the files sent of each, no tools). ONLY keeps the protocols whose
// row names contain it ("TLS", "SFTP", "folder", ...). Each upload (the page and its
// pictures, into a folder of its own) runs RUNS times; printed are the best
// wall time of each side, its processor time (user and system, the upload's
// own process and its children) in that run, the engine's pauses over all
// runs (gaps of more than half a second with nothing reported), and the
// ratio of the engine's time to the best tool's. The vsftpd and sshd servers
// need root (they log in a throwaway user); without it those rows are left
// out, as the S3 row is without moto_server or s3cmd. moto_server runs
// without checking signatures here (both sides sign all the same), so that
// its own checks do not weigh on the figures.
#include "publish/uploadengine.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace velmora;

namespace {

QList<qint64> serverGroups;  // the servers' process groups, once started

void stopServers()
{
    for (const qint64 group : std::as_const(serverGroups))
        ::kill(-pid_t(group), SIGTERM);
}

// Ends the run, and the servers with it.
[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "bench_upload: %s\n", qPrintable(why));
    stopServers();
    std::exit(1);
}

constexpr double PauseSeconds = 0.5;
constexpr int SmallBytes = 20 * 1024;
constexpr qint64 BigBytes = qint64(50) << 20;

void writeFile(const QString &path, qint64 size, quint32 seed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write the test files"));
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    while (size > 0) {
        const qint64 n = qMin<qint64>(size, block.size());
        generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block.constData(), n);
        size -= n;
    }
}

// Processor seconds of this process and of its children that have ended.
double processorSeconds()
{
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime)
           + seconds(children.ru_stime);
}

struct Timing {
    double seconds = 0;
    double processor = 0;
    int pauses = 0;
    int filesSent = 0;  // the engine's: files it reported as sent
    int files = 0;      // the engine's: files it reported on
};

// One page with its pictures, in a folder of its own.
struct Upload {
    QString html;          // the HTML folder: page.html and graphics/
    QStringList pictures;  // "graphics/NAME"
};

Upload makeUpload(const QString &folder, const QString &what)
{
    Upload upload;
    upload.html = folder + u'/' + what;
    writeFile(upload.html + QStringLiteral("/page.html"), 2000, 1);
    if (what == QLatin1String("big")) {
        upload.pictures << QStringLiteral("graphics/big.jpg");
        writeFile(upload.html + u'/' + upload.pictures.last(), BigBytes, 2);
        return upload;
    }
    for (int i = 0; i < what.toInt(); ++i) {
        upload.pictures << QStringLiteral("graphics/s%1.gif").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(upload.html + u'/' + upload.pictures.last(), SmallBytes, quint32(i + 3));
    }
    return upload;
}

// A server the uploads go to, as the engine and the tools reach it.
struct Server {
    QString name;
    QString address;  // for the engine
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    QString user;
    QString password;
    QString root;     // where the files land
    QString keyFile;  // SFTP: the login key
    QString work;     // the secure server's files
    FtpOptions options;
    QString trustedCertificate;
};

Timing runEngine(const Server &server, const Upload &upload, const QString &directory)
{
    UploadJob job;
    job.Server.Address = server.address;
    job.Server.Directory = directory;
    job.Server.UserName = server.user;
    job.Server.Password = server.password;
    job.Server.KeyFile = server.keyFile;
    job.Server.TrustedCertificate = server.trustedCertificate;
    job.Options = server.options;
    job.HTMLFolder = upload.html;
    job.PageFile = upload.html + QStringLiteral("/page.html");
    for (const QString &picture : upload.pictures)
        job.Resources << UploadFile{picture, upload.html + u'/' + picture};
    UploadEngine engine(job);
    QEventLoop loop;
    QElapsedTimer clock;
    QList<double> moments;
    const auto mark = [&] { moments << clock.nsecsElapsed() / 1e9; };
    // Direct connections: the moment is taken on the engine's thread as it
    // happens, not when the report reaches this one.
    QObject::connect(&engine, &UploadEngine::progressChanged, &engine, mark, Qt::DirectConnection);
    QObject::connect(&engine, &UploadEngine::fileFinished, &engine, mark, Qt::DirectConnection);
    int files = 0;
    int filesSent = 0;
    QObject::connect(
        &engine, &UploadEngine::fileFinished, &engine,
        [&](const QString &, UploadEngine::Outcome outcome) {
            ++files;
            filesSent += outcome == UploadEngine::Outcome::Sent ? 1 : 0;
        },
        Qt::DirectConnection);
    QObject::connect(&engine, &UploadEngine::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    const double processor = processorSeconds();
    clock.start();
    engine.start();
    loop.exec();
    Timing timing;
    timing.seconds = clock.nsecsElapsed() / 1e9;
    timing.processor = processorSeconds() - processor;
    timing.files = files;
    timing.filesSent = filesSent;
    for (qsizetype i = 1; i < moments.size(); ++i)
        timing.pauses += moments.at(i) - moments.at(i - 1) > PauseSeconds ? 1 : 0;
    if (!engine.uploadSucceeded())
        fail(server.name + QStringLiteral(": the engine's upload failed: ") + engine.outcomeText());
    return timing;
}

Timing runTool(const QString &program, const QStringList &arguments, const QString &workingFolder,
               const QByteArray &input = QByteArray())
{
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    const double processor = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    tool.start(program, arguments);
    if (!input.isEmpty())
        tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(900000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        fail(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(tool.readAll().right(2000)));
    Timing timing;
    timing.seconds = clock.nsecsElapsed() / 1e9;
    timing.processor = processorSeconds() - processor;
    return timing;
}

// lftp: the HTML folder mirrored to the server, as it is.
Timing runLftp(const Server &server, const Upload &upload, const QString &directory, bool tls)
{
    QString script = QStringLiteral("set net:max-retries 1; set net:timeout 30; set cmd:fail-exit true; ");
    script += tls ? QStringLiteral("set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                                   "set ssl:verify-certificate false; ")
                  : QStringLiteral("set ftp:ssl-allow false; ");
    script += QStringLiteral("open -u '%1','%2' -p %3 %4; mirror -R --no-perms . '%5'; quit")
                  .arg(server.user, server.password)
                  .arg(server.port)
                  .arg(server.host, directory);
    return runTool(QStringLiteral("lftp"), {QStringLiteral("-c"), script}, upload.html);
}

// curl: every file of a folder with one -T, over one connection.
Timing runCurl(const Server &server, const Upload &upload, const QString &directory, const QString &kind)
{
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--ftp-create-dirs")};
    QString base;
    if (kind == QLatin1String("sftp")) {
        arguments << QStringLiteral("-k") << QStringLiteral("--key") << server.keyFile
                  << QStringLiteral("--pubkey") << server.keyFile + QStringLiteral(".pub")
                  << QStringLiteral("-u") << server.user + u':';
        base = QStringLiteral("sftp://%1:%2/~/%3/").arg(server.host).arg(server.port).arg(directory);
    } else {
        if (kind == QLatin1String("tls"))
            arguments << QStringLiteral("--ssl-reqd") << QStringLiteral("-k") << QStringLiteral("--tls-max")
                      << QStringLiteral("1.2");  // vsftpd wants the session of the control connection reused
        arguments << QStringLiteral("-u") << server.user + u':' + server.password;
        base = QStringLiteral("ftp://%1:%2/%3/").arg(server.host).arg(server.port).arg(directory);
    }
    QStringList names;
    for (const QString &picture : upload.pictures)
        names << QFileInfo(picture).fileName();
    // The page, then the pictures: two transfers in one command line.
    arguments << QStringLiteral("-T") << QStringLiteral("page.html") << base;
    arguments << QStringLiteral("-T")
              << (names.size() == 1 ? QStringLiteral("graphics/") + names.first()
                                    : QStringLiteral("graphics/{") + names.join(u',') + u'}')
              << base + QStringLiteral("graphics/");
    return runTool(QStringLiteral("curl"), arguments, upload.html);
}

// OpenSSH's sftp in batch mode: the directories made, the files put.
Timing runSftp(const Server &server, const Upload &upload, const QString &directory)
{
    const QByteArray batch
        = QStringLiteral("mkdir %1\nmkdir %1/graphics\nput page.html %1/\nput graphics/* %1/graphics/\n")
              .arg(directory)
              .toUtf8();
    const QString batchFile = upload.html + QStringLiteral("/../batch-") + directory;
    QFile file(batchFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(batch) != batch.size())
        fail(QStringLiteral("cannot write the sftp batch"));
    file.close();
    return runTool(QStringLiteral("sftp"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), batchFile, QStringLiteral("-i"),
                    server.keyFile, QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
                    QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                    QStringLiteral("-P"), QString::number(server.port), server.user + u'@' + server.host},
                   upload.html);
}

Timing runCopy(const Server &server, const Upload &upload, const QString &directory)
{
    return runTool(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("cp -r . \"$1\" && sync"), QStringLiteral("sh"),
                    server.root + u'/' + directory},
                   upload.html);
}

// s3cmd: the HTML folder put into the bucket under the folder's prefix, as it is.
Timing runS3cmd(const Server &server, const Upload &upload, const QString &directory)
{
    return runTool(QStringLiteral("s3cmd"),
                   {QStringLiteral("-c"), server.work, QStringLiteral("--no-progress"),
                    QStringLiteral("--quiet"), QStringLiteral("put"), QStringLiteral("--recursive"),
                    QStringLiteral("./"), server.address + u'/' + directory + u'/'},
                   upload.html);
}

// moto_server on a free port with a bucket, and s3cmd's settings for it
// (path style, in `work`); false when either program is missing.
bool startObjectStorage(Server &server, const QString &scratch)
{
    const QString moto = QStandardPaths::findExecutable(QStringLiteral("moto_server"));
    if (moto.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("s3cmd")).isEmpty())
        return false;
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        fail(QStringLiteral("no free port"));
    server.port = probe.serverPort();
    probe.close();
    auto *process = new QProcess;  // lives as long as the run
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(moto,
                   {QStringLiteral("-H"), server.host, QStringLiteral("-p"), QString::number(server.port)});
    if (!process->waitForStarted(15000))
        fail(QStringLiteral("moto_server did not start"));
    serverGroups << process->processId();
    QElapsedTimer waited;
    waited.start();
    for (bool up = false; !up; QThread::msleep(100)) {
        QTcpSocket socket;
        socket.connectToHost(server.host, quint16(server.port));
        up = socket.waitForConnected(200);
        if (!up && waited.elapsed() > 30000)
            fail(QStringLiteral("moto_server did not come up"));
    }
    server.name = QStringLiteral("S3, moto_server");
    server.user = QStringLiteral("AKIABENCHBENCHBENCH0");
    server.password = QStringLiteral("bench-secret");
    server.address = QStringLiteral("s3://velmora-bench");
    server.options.endpoint = QStringLiteral("http://%1:%2").arg(server.host).arg(server.port);
    server.options.region = QStringLiteral("us-east-1");
    server.work = scratch + QStringLiteral("/s3cmd.conf");
    QFile config(server.work);
    if (!config.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write s3cmd's settings"));
    const QString hostAndPort = QStringLiteral("%1:%2").arg(server.host).arg(server.port);
    config.write(
        QStringLiteral("[default]\naccess_key = %1\nsecret_key = %2\nhost_base = %3\nhost_bucket = %3\n"
                       "use_https = False\nsignature_v2 = False\nbucket_location = us-east-1\n")
            .arg(server.user, server.password, hostAndPort)
            .toUtf8());
    config.close();
    runTool(QStringLiteral("s3cmd"),
            {QStringLiteral("-c"), server.work, QStringLiteral("mb"), server.address}, scratch);
    return true;
}

// Starts a test server script; its "KEY value" lines until PORT, USER (and
// PASSWORD for the secure ones) are known.
QHash<QString, QString> startServer(const QStringList &arguments, int lines)
{
    auto *process = new QProcess;  // lives as long as the run
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process->waitForStarted(15000))
        fail(QStringLiteral("python3 did not start"));
    serverGroups << process->processId();
    QHash<QString, QString> values;
    while (values.size() < lines) {
        if (!process->canReadLine() && !process->waitForReadyRead(60000))
            return {};
        const QString line = QString::fromUtf8(process->readLine()).trimmed();
        values.insert(line.section(u' ', 0, 0), line.section(u' ', 1));
    }
    return values;
}

// The engine's first connection shows the key or certificate; it is
// trusted for the runs that follow.
void trustServer(Server &server, const QString &scratch)
{
    UploadJob job;
    job.Server.Address = server.address;
    job.Server.UserName = server.user;
    job.Server.Password = server.password;
    job.Server.KeyFile = server.keyFile;
    job.Options = server.options;
    job.HTMLFolder = scratch;
    job.PageFile = scratch + QStringLiteral("/none.html");
    UploadEngine engine(job);
    engine.start();
    engine.wait(60000);
    const ServerIdentity shown = engine.refusedIdentity();
    if (shown.isEmpty())
        fail(server.name + QStringLiteral(" showed no key or certificate: ") + engine.outcomeText());
    if (shown.IdentityKind == ServerIdentity::Kind::Certificate) {
        server.trustedCertificate = shown.Fingerprint;
        return;
    }
    QFile file(server.options.knownHostsFile);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write the known-hosts file"));
    file.write(QStringLiteral("[%1]:%2 %3 ").arg(server.host).arg(server.port).arg(shown.KeyType).toUtf8()
               + shown.Key.toBase64() + '\n');
}

struct Row {
    QString protocol;
    QString what;
    Timing engine;
    QList<QPair<QString, Timing>> tools;
};

// The best of RUNS runs (the machine is shared: the best run is the one
// least disturbed), the pauses of all of them.
Timing best(int runs, const std::function<Timing(int)> &run)
{
    Timing result;
    int pauses = 0;
    for (int i = 0; i < runs; ++i) {
        const Timing timing = run(i);
        pauses += timing.pauses;
        if (i == 0 || timing.seconds < result.seconds)
            result = timing;
    }
    result.pauses = pauses;
    return result;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 3;
    const QStringList cases = (args.size() > 2 ? args.at(2) : QStringLiteral("200,1000,big")).split(u',');
    const QString only = args.size() > 3 ? args.at(3) : QString();
    ::signal(SIGINT, [](int) {
        stopServers();
        std::_Exit(130);
    });

    QTemporaryDir local, remoteFtp, remoteFolder, secureWork, sshWork, secureRoot, sshRoot;
    QFile::setPermissions(secureWork.path(),
                          QFile::permissions(secureWork.path()) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(sshWork.path(),
                          QFile::permissions(sshWork.path()) | QFile::ExeOther | QFile::ReadOther);
    const QString scripts = QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/");

    QList<Server> servers;
    Server pyftpd;
    pyftpd.name = QStringLiteral("FTP, pyftpdlib");
    pyftpd.user = QStringLiteral("bench");
    pyftpd.password = QStringLiteral("bench-pass");
    pyftpd.root = remoteFtp.path();
    const auto ftp
        = startServer({scripts + QStringLiteral("ftptestserver.py"), QStringLiteral("--root"), pyftpd.root,
                       QStringLiteral("--user"), pyftpd.user, QStringLiteral("--password"), pyftpd.password},
                      1);
    if (ftp.value(QStringLiteral("PORT")).isEmpty())
        fail(QStringLiteral("the FTP server did not start"));
    pyftpd.port = ftp.value(QStringLiteral("PORT")).toInt();
    pyftpd.address = QStringLiteral("127.0.0.1:%1").arg(pyftpd.port);
    servers << pyftpd;

    const bool root = ::geteuid() == 0;
    if (root) {
        const auto vsftpd = startServer(
            {scripts + QStringLiteral("securetestserver.py"), QStringLiteral("--kind"),
             QStringLiteral("ftpes"), QStringLiteral("--work"), secureWork.path(), QStringLiteral("--root"),
             secureRoot.path(), QStringLiteral("--lifetime"), QStringLiteral("3600")},
            3);
        const auto sshd = startServer({scripts + QStringLiteral("securetestserver.py"),
                                       QStringLiteral("--kind"), QStringLiteral("sftp"),
                                       QStringLiteral("--work"), sshWork.path(), QStringLiteral("--root"),
                                       sshRoot.path(), QStringLiteral("--lifetime"), QStringLiteral("3600")},
                                      3);
        if (vsftpd.isEmpty() || sshd.isEmpty())
            fail(QStringLiteral("vsftpd or sshd did not start"));
        Server plain;
        plain.name = QStringLiteral("FTP, vsftpd");
        plain.port = vsftpd.value(QStringLiteral("PORT")).toInt();
        plain.user = vsftpd.value(QStringLiteral("USER"));
        plain.password = vsftpd.value(QStringLiteral("PASSWORD"));
        plain.root = secureRoot.path();
        plain.address = QStringLiteral("127.0.0.1:%1").arg(plain.port);
        servers << plain;
        Server tls = plain;
        tls.name = QStringLiteral("FTP+TLS, vsftpd");
        tls.address = QStringLiteral("ftpes://127.0.0.1:%1").arg(tls.port);
        trustServer(tls, local.path());
        servers << tls;
        Server sftp;
        sftp.name = QStringLiteral("SFTP, sshd");
        sftp.port = sshd.value(QStringLiteral("PORT")).toInt();
        sftp.user = sshd.value(QStringLiteral("USER"));
        sftp.root = sshRoot.path();
        sftp.keyFile = sshWork.filePath(QStringLiteral("client_key"));
        sftp.address = QStringLiteral("sftp://127.0.0.1:%1").arg(sftp.port);
        sftp.options.knownHostsFile = local.filePath(QStringLiteral("known_hosts"));
        trustServer(sftp, local.path());
        servers << sftp;
    } else {
        std::fprintf(stderr, "bench_upload: not root, so vsftpd and sshd are left out\n");
    }
    Server folder;
    folder.name = QStringLiteral("folder");
    folder.root = remoteFolder.path();
    folder.address = QStringLiteral("file://") + folder.root;
    servers << folder;

    Server storage;
    if (startObjectStorage(storage, local.path()))
        servers << storage;
    else
        std::fprintf(stderr, "bench_upload: no moto_server or no s3cmd, so S3 is left out\n");

    QList<Row> rows;
    QList<Row> againRows;  // tools: the first publish, then the second
    for (const QString &what : cases) {
        if (what.startsWith(QLatin1String("again"))) {
            const QString count = what.mid(5);
            const Upload upload = makeUpload(local.path(), count);
            for (const Server &server : std::as_const(servers)) {
                if (!server.name.contains(only))
                    continue;
                Row row;
                row.protocol = server.name;
                row.what = QStringLiteral("%1 x 20 KB").arg(count);
                const QString directory = QStringLiteral("again-%1-%2").arg(count).arg(againRows.size());
                row.tools << qMakePair(QStringLiteral("first"), runEngine(server, upload, directory));
                row.tools << qMakePair(QStringLiteral("again"),
                                       best(runs, [&](int) { return runEngine(server, upload, directory); }));
                againRows << row;
                std::fprintf(stderr, "bench_upload: %s, published again, done\n", qPrintable(row.protocol));
            }
            continue;
        }
        const Upload upload = makeUpload(local.path(), what);
        const QString label = what == QLatin1String("big") ? QStringLiteral("1 x 50 MB")
                                                           : QStringLiteral("%1 x 20 KB").arg(what);
        for (const Server &server : std::as_const(servers)) {
            if (!server.name.contains(only))
                continue;
            Row row;
            row.protocol = server.name;
            row.what = label;
            // A folder of its own for every upload: a tool that compares
            // (lftp's mirror) finds nothing there to skip.
            const auto directory = [&, index = rows.size()](const QString &side, int run) {
                return QStringLiteral("%1-%2-%3-%4").arg(side, what).arg(index).arg(run);
            };
            row.engine = best(runs, [&](int run) {
                return runEngine(server, upload, directory(QStringLiteral("engine"), run));
            });
            if (server.name.startsWith(QLatin1String("S3"))) {
                row.tools << qMakePair(QStringLiteral("s3cmd put"), best(runs, [&](int run) {
                                           return runS3cmd(server, upload,
                                                           directory(QStringLiteral("s3cmd"), run));
                                       }));
            } else if (server.name == QLatin1String("folder")) {
                row.tools << qMakePair(QStringLiteral("cp -r && sync"), best(runs, [&](int run) {
                                           return runCopy(server, upload,
                                                          directory(QStringLiteral("cp"), run));
                                       }));
            } else if (server.name.startsWith(QLatin1String("SFTP"))) {
                row.tools << qMakePair(QStringLiteral("sftp -b"), best(runs, [&](int run) {
                                           return runSftp(server, upload,
                                                          directory(QStringLiteral("sftp"), run));
                                       }));
                row.tools << qMakePair(QStringLiteral("curl"), best(runs, [&](int run) {
                                           return runCurl(server, upload,
                                                          directory(QStringLiteral("curl"), run),
                                                          QStringLiteral("sftp"));
                                       }));
            } else {
                const bool tls = server.address.startsWith(QLatin1String("ftpes"));
                row.tools << qMakePair(QStringLiteral("lftp"), best(runs, [&](int run) {
                                           return runLftp(server, upload,
                                                          directory(QStringLiteral("lftp"), run), tls);
                                       }));
                row.tools << qMakePair(QStringLiteral("curl"), best(runs, [&](int run) {
                                           return runCurl(
                                               server, upload, directory(QStringLiteral("curl"), run),
                                               tls ? QStringLiteral("tls") : QStringLiteral("plain"));
                                       }));
            }
            rows << row;
            std::fprintf(stderr, "bench_upload: %s, %s done\n", qPrintable(row.protocol), qPrintable(label));
        }
    }
    stopServers();

    std::printf("times: the best of %d runs, wall seconds (processor seconds of that run); "
                "pauses: gaps over %.1f s with nothing reported, over all runs\n",
                runs, PauseSeconds);
    std::printf("%-16s %-12s %16s %6s   %-38s %7s\n", "protocol", "upload", "engine s (cpu)", "pauses",
                "tools s (cpu)", "ratio");
    for (const Row &row : std::as_const(rows)) {
        QStringList tools;
        double bestTool = 0;
        for (const auto &[name, timing] : row.tools) {
            tools << QStringLiteral("%1 %2 (%3)")
                         .arg(name)
                         .arg(timing.seconds, 0, 'f', 3)
                         .arg(timing.processor, 0, 'f', 2);
            if (bestTool == 0 || timing.seconds < bestTool)
                bestTool = timing.seconds;
        }
        std::printf("%-16s %-12s %8.3f (%5.2f) %6d   %-38s %7.2f\n", qPrintable(row.protocol),
                    qPrintable(row.what), row.engine.seconds, row.engine.processor, row.engine.pauses,
                    qPrintable(tools.join(QStringLiteral(", "))), row.engine.seconds / bestTool);
    }
    std::printf("ratio: the engine's time over the best tool's; the goal is at most 1.20\n");
    if (againRows.isEmpty())
        return 0;
    std::printf("\nthe same page published twice to the same folder; the second time (the best of %d) "
                "nothing changed\n",
                runs);
    std::printf("%-16s %-12s %24s %24s\n", "protocol", "pictures", "first s (files sent)",
                "again s (files sent)");
    for (const Row &row : std::as_const(againRows)) {
        const Timing &first = row.tools.at(0).second;
        const Timing &again = row.tools.at(1).second;
        std::printf("%-16s %-12s %11.3f (%4d of %4d) %11.3f (%4d of %4d)\n", qPrintable(row.protocol),
                    qPrintable(row.what), first.seconds, first.filesSent, first.files, again.seconds,
                    again.filesSent, again.files);
    }
    return 0;
}
