// Times the document writer and reader on pages of 1,000 to 100,000 blocks,
// and the referred-file collector on pages of 1 to 100 MB, with the peak
// memory of each step (the high-water mark is reset before each).
#include "documents/documentformat.h"
#include "html/resourcecollector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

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

}  // namespace

int main()
{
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
    for (const int megabytes : {1, 10, 100}) {
        const QString path = folder + QStringLiteral("/page%1.html").arg(megabytes);
        {
            QFile::remove(path);
            QDir().mkpath(folder);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(pageOfSize(qint64(megabytes) * 1024 * 1024));
        }
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const QList<ResourceDetail> found = CollectResources(path, folder);
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("%-32s %10.3f %10.1f %12.2f  (%lld files)\n",
                    qPrintable(QStringLiteral("collect from %1 MB page").arg(megabytes)), seconds,
                    peakMemoryMiB(), QFileInfo(path).size() / 1048576.0, (long long)found.size());
        QFile::remove(path);
    }

    // Pages made to defeat a scan that searches again from each find.
    const QList<QPair<const char *, QByteArray>> hostile = {
        {"10 MB of bare \"src\"", QByteArray("src ").repeated(2621440) + "src=a.gif"},
        {"10 MB of unclosed comments", QByteArray("<!-- <b> ").repeated(1165085)},
    };
    for (const auto &[name, bytes] : hostile) {
        const QString path = folder + QStringLiteral("/hostile.html");
        {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const QList<ResourceDetail> found = CollectResources(path, folder);
        std::printf("%-32s %10.3f %10.1f %12.2f  (%lld files)\n", name, timer.nsecsElapsed() / 1e9,
                    peakMemoryMiB(), bytes.size() / 1048576.0, (long long)found.size());
    }
    return 0;
}
