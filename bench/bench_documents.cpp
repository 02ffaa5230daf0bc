// Times the document writer and reader on pages of 1,000 to 100,000 blocks,
// with the peak memory of each step (the high-water mark is reset before
// each), and the referred-file collector on pages of 1 to 100 MB and on a
// page whose 1,000 pictures have names in capitals on disk.
//
// Each collection runs in a child process that does nothing else
// (bench_documents --collect PAGE FOLDER), and its peak is the child's own
// high-water mark of resident memory (a fresh process image, so nothing of
// this big parent is counted). The first line of that table is the child on
// an empty page: the program's own base.
#include "documents/documentformat.h"
#include "html/resourcecollector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace velmora;

namespace {

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// VmHWM in MiB, from /proc/self/status.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

PageState pageOf(int blocks)
{
    PageState page;
    page.PageTitle = QStringLiteral("Benchmark page");
    for (int i = 0; i < blocks; ++i) {
        auto chunk = NewChunk(TBlockKind(i % BlockKindCount));
        if (auto *para = chunk->Para())
            para->Text = QStringLiteral("Paragraph %1 with some text about caf\u00e9s.").arg(i);
        if (auto *image = chunk->Image())
            image->FileName = QStringLiteral("graphics\\picture%1.gif").arg(i);
        if (auto *heading = chunk->Heading())
            heading->Text = QStringLiteral("Heading %1").arg(i);
        if (auto *link = chunk->Link())
            link->LinkText = QStringLiteral("Link %1").arg(i);
        page.BlockList.push_back(std::move(chunk));
    }
    return page;
}

QByteArray pageOfSize(qint64 bytes)
{
    QByteArray html = "<HTML><HEAD><TITLE>Big</TITLE></HEAD>\r\n<BODY BACKGROUND=\"backgrnd/waves.jpg\">\r\n";
    html.reserve(bytes + 1024);
    int i = 0;
    while (html.size() < bytes) {
        html += "<P ALIGN=\"Center\">Some text of paragraph " + QByteArray::number(i)
                + " that talks about the source of it all.</P>\r\n"
                  "<IMG SRC=\"graphics/picture" + QByteArray::number(i % 500) + ".gif\" HEIGHT=\"40\" ALT=\"x\">\r\n";
        if (i % 50 == 0)
            html += "<!-- <IMG SRC=\"graphics/old.gif\"> -->\r\n<!-- a note -->\r\n";
        if (i % 97 == 0)
            html += "<A HREF=\"http://example.org/\"><IMG SRC=\"http://example.org/x.gif\"></A>\r\n";
        ++i;
    }
    return html + "</BODY></HTML>\r\n";
}

// The child's part: collect once, print the seconds taken, the number of
// files found and the peak.
int collectOnly(const char *page, const char *folder)
{
    QElapsedTimer timer;
    timer.start();
    const QList<ResourceDetail> found =
        CollectResources(QString::fromLocal8Bit(page), QString::fromLocal8Bit(folder));
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.3f %lld %.1f\n", seconds, (long long)found.size(), peakMemoryMiB());
    return 0;
}

struct ChildRun {
    double seconds = -1;
    long long files = -1;
    double peakMiB = -1;
};

// Runs this program with --collect on `page` and reads back what the child
// printed.
ChildRun collectInChild(const QString &page, const QString &folder)
{
    ChildRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray pageArg = page.toLocal8Bit();
    const QByteArray folderArg = folder.toLocal8Bit();
    char self[] = "/proc/self/exe";
    char *argv[] = {self, const_cast<char *>("--collect"),
                    const_cast<char *>(pageArg.constData()),
                    const_cast<char *>(folderArg.constData()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    char answer[128] = {};
    size_t used = 0;
    for (ssize_t n; used + 1 < sizeof answer
                    && (n = ::read(out[0], answer + used, sizeof answer - 1 - used)) > 0;)
        used += size_t(n);
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    std::sscanf(answer, "%lf %lld %lf", &run.seconds, &run.files, &run.peakMiB);
    return run;
}

void printCollection(const char *step, const ChildRun &run, qint64 pageBytes, double baseMiB)
{
    const double pageMiB = pageBytes / 1048576.0;
    const double ratio = pageMiB > 0 && baseMiB >= 0 ? (run.peakMiB - baseMiB) / pageMiB : 0;
    std::printf("%-32s %10.3f %10.1f %12.2f %10.2f  (%lld files)\n", step, run.seconds, run.peakMiB,
                pageMiB, ratio, run.files);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--collect") == 0)
        return collectOnly(argv[2], argv[3]);

    QTemporaryDir dir;
    std::printf("%-32s %10s %10s %12s\n", "step", "seconds", "peak MiB", "file MiB");
    for (const int blocks : {1000, 10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("bench%1.qmp").arg(blocks));
        PageState page = pageOf(blocks);

        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const DocumentWriteResult written = WriteDocument(path, page, QStringLiteral("Ocean"));
        const double writeSeconds = timer.nsecsElapsed() / 1e9;
        const double writePeak = peakMemoryMiB();
        const double fileMiB = QFileInfo(path).size() / 1048576.0;
        if (!written.DocumentWritten) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(written.Error));
            return 1;
        }
        std::printf("%-32s %10.3f %10.1f %12.2f\n", qPrintable(QStringLiteral("write %1 blocks").arg(blocks)),
                    writeSeconds, writePeak, fileMiB);

        page.ClearPage();
        resetPeakMemory();
        timer.restart();
        PageState read;
        const DocumentReadResult result = ReadDocument(path, read);
        const double readSeconds = timer.nsecsElapsed() / 1e9;
        if (result.BlocksRead != blocks) {
            std::fprintf(stderr, "read %d of %d blocks\n", result.BlocksRead, blocks);
            return 1;
        }
        std::printf("%-32s %10.3f %10.1f %12.2f\n", qPrintable(QStringLiteral("read %1 blocks").arg(blocks)),
                    readSeconds, peakMemoryMiB(), fileMiB);
    }

    const QString folder = dir.filePath(QStringLiteral("HTMLFiles"));
    QDir().mkpath(folder);
    const auto writePage = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The last column: the child's peak above its base, per byte of page.
    std::printf("\n%-32s %10s %10s %12s %10s\n", "collector (child process)", "seconds", "peak MiB",
                "file MiB", "over base");
    const QString empty = folder + QStringLiteral("/empty.html");
    writePage(empty, QByteArray());
    const ChildRun base = collectInChild(empty, folder);
    printCollection("base (empty page)", base, 0, -1);

    const QList<QPair<QString, std::function<QByteArray()>>> pages = {
        {QStringLiteral("collect from 1 MB page"), [] { return pageOfSize(1 << 20); }},
        {QStringLiteral("collect from 10 MB page"), [] { return pageOfSize(10 << 20); }},
        {QStringLiteral("collect from 100 MB page"), [] { return pageOfSize(100 << 20); }},
        // Pages made to defeat a scan that searches again from each find.
        {QStringLiteral("10 MB of bare \"src\""),
         [] { return QByteArray("src ").repeated(2621440) + "src=a.gif"; }},
        {QStringLiteral("10 MB of unclosed comments"),
         [] { return QByteArray("<!-- <b> ").repeated(1165085); }},
    };
    const QString path = folder + QStringLiteral("/page.html");
    for (const auto &[step, makePage] : pages) {
        const QByteArray bytes = makePage();
        if (!writePage(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        printCollection(qPrintable(step), collectInChild(path, folder), bytes.size(), base.peakMiB);
        QFile::remove(path);
    }

    // The page names its pictures in lower case and the disk holds them in
    // capitals: each is found by looking through its folder.
    const QString capitals = dir.filePath(QStringLiteral("Capitals"));
    QDir().mkpath(capitals + QStringLiteral("/graphics"));
    QByteArray capitalsPage;
    for (int i = 0; i < 1000; ++i) {
        writePage(capitals + QStringLiteral("/graphics/Picture%1.GIF").arg(i), "GIF89a");
        capitalsPage += "<IMG SRC=\"graphics/picture" + QByteArray::number(i) + ".gif\">\r\n";
    }
    const QString capitalsPath = capitals + QStringLiteral("/page.html");
    writePage(capitalsPath, capitalsPage);
    printCollection("1,000 pictures named in capitals", collectInChild(capitalsPath, capitals),
                    capitalsPage.size(), -1);
    return 0;
}
