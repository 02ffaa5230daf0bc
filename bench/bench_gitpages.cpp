// Publishing to a Git branch against the git program doing the same, in the
// same run: the page and its pictures published (the program's clone made
// afresh, files written into it, committed, pushed) to a new bare repository,
// against a plain clone of another new bare repository into which the same
// files are copied and then `git add`, `git commit` and `git push`ed.
//
//   bench_gitpages [RUNS] [CASES]   (defaults: 3, "200,big")
//
// CASES: a number N for N pictures of 20 KB, "big" for one picture of
// 50 MB. Printed: the best wall time of each side over RUNS runs and the
// ratio of the program's to git's; the goal is at most 1.20.
#include "base/appfolders.h"
#include "publish/uploadengine.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace velmora;

namespace {

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "bench_gitpages: %s\n", qPrintable(why));
    std::exit(1);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write " + path);
}

// Pictures compress as little as random bytes do.
QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

void run(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        fail(program + ' ' + arguments.join(' ') + ": "
             + QString::fromLocal8Bit(process.readAllStandardError()));
}

QString newBareRepository(const QString &folder)
{
    run(QDir::tempPath(), "git", {"init", "-q", "--bare", folder});
    return folder;
}

// The page and its pictures in `html`: `count` pictures of `size` bytes.
UploadJob makePage(const QString &html, int count, qint64 size)
{
    UploadJob job;
    QByteArray page = "<html><head><title>Bench Page</title></head><body>\n";
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("graphics/picture%1.jpg").arg(i);
        writeFile(html + '/' + name, randomBytes(size));
        page += "<img src=\"" + name.toUtf8() + "\">\n";
        job.Resources << UploadFile{name, html + '/' + name};
    }
    writeFile(html + "/bench.html", page + "</body></html>\n");
    job.HTMLFolder = html;
    job.PageFile = html + "/bench.html";
    job.Server.Name = "Bench";
    job.Server.Directory = "site";
    job.Preset = PresetForServer({}, job.Server);
    return job;
}

double publishWithEngine(UploadJob job, const QString &work)
{
    job.Server.Address = "git+file://" + newBareRepository(work + "/engine.git");
    job.Options.cloneFolder = work + "/engine-clone";
    QElapsedTimer timer;
    timer.start();
    UploadEngine engine(job);
    if (!engine.RunUpload())
        fail("the upload failed: " + engine.outcomeText());
    return timer.nsecsElapsed() / 1e9;
}

double publishWithGit(const UploadJob &job, const QString &work)
{
    const QString bare = newBareRepository(work + "/git.git");
    const QString clone = work + "/git-clone";
    QElapsedTimer timer;
    timer.start();
    run(work, "git", {"clone", "-q", bare, clone});
    run(work, "cp", {"-r", job.HTMLFolder + "/.", clone + "/site"});
    run(clone, "git", {"add", "-A"});
    run(clone, "git",
        {"-c", "user.name=Bench", "-c", "user.email=bench@example.invalid", "commit", "-q", "-m", "Publish"});
    run(clone, "git", {"push", "-q", "origin", "HEAD:refs/heads/gh-pages"});
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    const QStringList cases = QString::fromLocal8Bit(argc > 2 ? argv[2] : "200,big").split(',');
    QTemporaryDir home;
    InitAppFolder(home.path());

    std::printf("best of %d runs, wall seconds\n", runs);
    std::printf("%-10s %12s %12s %7s\n", "upload", "program s", "git s", "ratio");
    for (const QString &name : cases) {
        QTemporaryDir pageFolder;
        const bool big = name == QLatin1String("big");
        const UploadJob job
            = makePage(pageFolder.path(), big ? 1 : name.toInt(), big ? 50 * 1000 * 1000 : 20 * 1000);
        double bestEngine = 1e9;
        double bestGit = 1e9;
        for (int i = 0; i < runs; ++i) {
            QTemporaryDir work;
            bestEngine = qMin(bestEngine, publishWithEngine(job, work.path()));
            QTemporaryDir gitWork;
            bestGit = qMin(bestGit, publishWithGit(job, gitWork.path()));
        }
        const QString label = big ? QStringLiteral("1 x 50 MB") : name + QStringLiteral(" x 20 KB");
        std::printf("%-10s %12.3f %12.3f %7.2f\n", qPrintable(label), bestEngine, bestGit,
                    bestEngine / bestGit);
    }
    std::printf("ratio: the program's time over git's (add, commit, push); the goal is at most 1.20\n");
    return 0;
}
