// Times the document writer and reader on pages of 1,000 to 100,000 blocks
// next to the anchor, the same records written and read with stdio, run in
// turn several times: the medians count. "write" goes into a file and "read"
// reads it back, timed in CPU time (the format's own cost, whatever else the
// machine runs); "save" is the program's safe save, a new file flushed to the
// disk and renamed into place, timed on the clock, and the anchor does the
// same. The peak memory of each step is
// taken on its first run (the high-water mark is reset before each). Then
// the referred-file collector on pages of 1 to 100 MB and on a page whose
// 1,000 pictures have names in capitals on disk.
//
// Each collection runs in a child process that does nothing else
// (bench_documents --collect PAGE FOLDER), and its peak is the child's own
// high-water mark of resident memory (a fresh process image, so nothing of
// this big parent is counted). The first line of that table is the child on
// an empty page: the program's own base.
#include "documents/documentformat.h"
#include "html/resourcecollector.h"
#include "model/blockfields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include <malloc.h>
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

// ---- the stdio anchor --------------------------------------------------------

// A block as the anchor holds it: its texts in stored order (UTF-8) and its
// two bytes.
struct PlainBlock {
    std::int32_t kind = 0;
    std::uint8_t align = 0;
    std::uint8_t newLine = 0;
    std::string text[5];
};

struct PlainPage {
    std::string styleName;
    std::string title;
    std::vector<PlainBlock> blocks;
};

// The stored fields of each kind, in order, for the anchor's reader.
std::vector<StoredAs> storedLayout(TBlockKind kind)
{
    std::vector<StoredAs> layout;
    const auto chunk = TWebChunk::blank(kind);
    forEachField(std::as_const(*chunk).details(), [&layout](const char *, StoredAs storedAs, const auto &) {
        if (storedAs != StoredAs::Nothing)
            layout.push_back(storedAs);
    });
    return layout;
}

PlainPage plainPage(const PageState &page, const QString &styleName)
{
    PlainPage plain{styleName.toStdString(), page.PageTitle.toStdString(), {}};
    for (const auto &chunk : page.BlockList) {
        PlainBlock block;
        block.kind = chunk->Kind();
        int texts = 0;
        const auto add = [&block, &texts](const char *, StoredAs storedAs, const auto &field) {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QString>)
                block.text[texts++] = field.toStdString();
            else if (storedAs == StoredAs::Integer)
                block.align = field;
            else if (storedAs == StoredAs::Byte)
                block.newLine = field;
        };
        forEachField(std::as_const(*chunk).details(), add);
        plain.blocks.push_back(std::move(block));
    }
    return plain;
}

void putInteger(std::FILE *out, std::int32_t value)
{
    const auto v = std::uint32_t(value);
    const unsigned char bytes[4] = {(unsigned char)(v & 0xFF), (unsigned char)((v >> 8) & 0xFF),
                                    (unsigned char)((v >> 16) & 0xFF), (unsigned char)(v >> 24)};
    std::fwrite(bytes, 1, 4, out);
}

void putString(std::FILE *out, const std::string &text)
{
    putInteger(out, std::int32_t(text.size()) - 1);
    std::fwrite(text.data(), 1, text.size(), out);
}

// Writes the page into `path`; with `save`, as the program saves: into a new
// file, flushed to the disk, then renamed into place.
bool writePlain(const char *path, const std::vector<StoredAs> layouts[], const PlainPage &page, bool save)
{
    const std::string temporary = save ? std::string(path) + ".new" : std::string(path);
    std::FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return false;
    std::fputs("Quomar Velmora File1.11", out);
    putString(out, page.styleName);
    putString(out, page.title);
    putInteger(out, std::int32_t(page.blocks.size()));
    for (const PlainBlock &block : page.blocks) {
        putInteger(out, block.kind);
        const std::string *text = block.text;
        for (const StoredAs storedAs : layouts[block.kind]) {
            if (storedAs == StoredAs::Text)
                putString(out, *text++);
            else if (storedAs == StoredAs::Integer)
                putInteger(out, block.align);
            else
                std::fputc(block.newLine, out);
        }
    }
    putInteger(out, 4);
    putInteger(out, -1);
    std::fputs("End of Quomar Velmora File >=)", out);
    if (!save)
        return std::fclose(out) == 0;
    const bool ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    return std::fclose(out) == 0 && ok && std::rename(temporary.c_str(), path) == 0;
}

bool getInteger(std::FILE *in, std::int32_t &value)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, in) != 4)
        return false;
    value = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
                         | std::uint32_t(b[3]) << 24);
    return true;
}

bool getString(std::FILE *in, std::string &text)
{
    std::int32_t count = 0;
    if (!getInteger(in, count))
        return false;
    text.resize(count < 0 ? 0 : size_t(count) + 1);
    return std::fread(text.data(), 1, text.size(), in) == text.size();
}

// Reads the page back; the number of blocks read, or -1.
int readPlain(const char *path, const std::vector<StoredAs> layouts[], PlainPage &page)
{
    std::FILE *in = std::fopen(path, "rb");
    if (!in)
        return -1;
    char header[23];
    std::int32_t count = 0;
    bool ok = std::fread(header, 1, sizeof header, in) == sizeof header && getString(in, page.styleName)
              && getString(in, page.title) && getInteger(in, count);
    if (ok)
        page.blocks.reserve(size_t(std::clamp(count, 0, 1 << 20)));
    for (std::int32_t i = 0; ok && i < count; ++i) {
        PlainBlock block;
        ok = getInteger(in, block.kind) && block.kind >= 0 && block.kind < BlockKindCount;
        if (!ok)
            break;
        std::string *text = block.text;
        for (const StoredAs storedAs : layouts[block.kind]) {
            std::int32_t align = 0;
            if (storedAs == StoredAs::Text) {
                ok = ok && getString(in, *text++);
            } else if (storedAs == StoredAs::Integer) {
                ok = ok && getInteger(in, align);
                block.align = std::uint8_t(align);
            } else {
                ok = ok && std::fread(&block.newLine, 1, 1, in) == 1;
            }
        }
        page.blocks.push_back(std::move(block));
    }
    std::fclose(in);
    return ok ? int(page.blocks.size()) : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The CPU time this thread has used, in ms. The machine may be shared with
// other work: time spent waiting for a core is not the program's cost.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// ---- the referred-file collector ------------------------------------------

QByteArray pageOfSize(qint64 bytes)
{
    QByteArray html = "<HTML><HEAD><TITLE>Big</TITLE></HEAD>\r\n<BODY BACKGROUND=\"backgrnd/waves.jpg\">\r\n";
    html.reserve(bytes + 1024);
    int i = 0;
    while (html.size() < bytes) {
        html += "<P ALIGN=\"Center\">Some text of paragraph " + QByteArray::number(i)
                + " that talks about the source of it all.</P>\r\n"
                  "<IMG SRC=\"graphics/picture"
                + QByteArray::number(i % 500) + ".gif\" HEIGHT=\"40\" ALT=\"x\">\r\n";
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
    const QList<ResourceDetail> found
        = CollectResources(QString::fromLocal8Bit(page), QString::fromLocal8Bit(folder));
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
    char *argv[] = {self, const_cast<char *>("--collect"), const_cast<char *>(pageArg.constData()),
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
    for (ssize_t n;
         used + 1 < sizeof answer && (n = ::read(out[0], answer + used, sizeof answer - 1 - used)) > 0;)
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
    std::printf("%-32s %10.3f %10.1f %12.2f %10.2f  (%lld files)\n", step, run.seconds, run.peakMiB, pageMiB,
                ratio, run.files);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--collect") == 0)
        return collectOnly(argv[2], argv[3]);

    // Large blocks are reused from the heap between runs, as in a program
    // that runs for a while, rather than mapped afresh for every run.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);

    QTemporaryDir dir;
    const QString style = QStringLiteral("Ocean");
    std::vector<StoredAs> layouts[BlockKindCount];
    for (int kind = 0; kind < BlockKindCount; ++kind)
        layouts[kind] = storedLayout(TBlockKind(kind));

    std::printf(
        "documents against the stdio anchor (medians; write and read in CPU time, save on the clock)\n");
    std::printf("%-18s %5s %10s %10s %7s %10s %10s\n", "step", "runs", "document", "anchor", "ratio",
                "peak MiB", "file MiB");
    for (const int blocks : {1000, 10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("bench%1.qmp").arg(blocks));
        const QByteArray plainPath = dir.filePath(QStringLiteral("plain%1.qmp").arg(blocks)).toLocal8Bit();
        const PageState page = pageOf(blocks);
        const PlainPage plain = plainPage(page, style);
        const int runs = blocks >= 100000 ? 7 : blocks >= 10000 ? 11 : 21;
        std::vector<double> writeMs, plainWriteMs, saveMs, plainSaveMs, readMs, plainReadMs;
        double writePeak = 0, savePeak = 0, readPeak = 0;
        for (int run = 0; run < runs; ++run) {
            // Into a file (the format's own cost).
            resetPeakMemory();
            double start = threadCpuMs();
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || !WriteDocument(file, style, page.PageTitle, page.BlockList)) {
                std::fprintf(stderr, "write failed: %s\n", qPrintable(file.errorString()));
                return 1;
            }
            file.close();
            writeMs.push_back(threadCpuMs() - start);
            if (run == 0)
                writePeak = peakMemoryMiB();
            start = threadCpuMs();
            if (!writePlain(plainPath.constData(), layouts, plain, false)) {
                std::fprintf(stderr, "the anchor's write failed\n");
                return 1;
            }
            plainWriteMs.push_back(threadCpuMs() - start);

            // Saved as the program saves, safe from a crash half-way: the
            // wait for the disk counts, so this is wall time.
            resetPeakMemory();
            QElapsedTimer timer;
            timer.start();
            const DocumentWriteResult written = WriteDocument(path, page, style);
            saveMs.push_back(msSince(timer));
            if (run == 0)
                savePeak = peakMemoryMiB();
            if (!written.DocumentWritten) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(written.Error));
                return 1;
            }
            timer.restart();
            if (!writePlain(plainPath.constData(), layouts, plain, true)) {
                std::fprintf(stderr, "the anchor's save failed\n");
                return 1;
            }
            plainSaveMs.push_back(msSince(timer));

            resetPeakMemory();
            start = threadCpuMs();
            PageState read;
            const DocumentReadResult result = ReadDocument(path, read);
            readMs.push_back(threadCpuMs() - start);
            if (run == 0)
                readPeak = peakMemoryMiB();
            if (result.BlocksRead != blocks) {
                std::fprintf(stderr, "read %d of %d blocks\n", result.BlocksRead, blocks);
                return 1;
            }
            read.ClearPage();
            start = threadCpuMs();
            PlainPage plainRead;
            const int plainBlocks = readPlain(plainPath.constData(), layouts, plainRead);
            plainReadMs.push_back(threadCpuMs() - start);
            if (plainBlocks != blocks) {
                std::fprintf(stderr, "the anchor read %d of %d blocks\n", plainBlocks, blocks);
                return 1;
            }
        }
        QFile ours(path), theirs(QString::fromLocal8Bit(plainPath));
        if (!ours.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly)
            || ours.readAll() != theirs.readAll()) {
            std::fprintf(stderr, "the anchor and the writer wrote different files\n");
            return 1;
        }
        const double fileMiB = QFileInfo(path).size() / 1048576.0;
        const auto print = [&](const char *step, const std::vector<double> &measure,
                               const std::vector<double> &anchor, double peak) {
            const QByteArray name = QByteArray(step) + ' ' + QByteArray::number(blocks);
            std::printf("%-18s %5d %7.2f ms %7.2f ms %6.2fx %10.1f %10.2f\n", name.constData(), runs,
                        median(measure), median(anchor), median(measure) / median(anchor), peak, fileMiB);
        };
        print("write", writeMs, plainWriteMs, writePeak);
        print("save", saveMs, plainSaveMs, savePeak);
        print("read", readMs, plainReadMs, readPeak);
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
