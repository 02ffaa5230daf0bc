// How page generation grows with the page: pages of 1,000, 10,000 and
// 100,000 mixed blocks, each generated several times; the best time counts.
// A linear generator shows the same rate (MB/s) and time per block at every
// size.
#include "base/settingsstore.h"
#include "html/pagegenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>

using namespace velmora;

namespace {

std::vector<std::unique_ptr<TWebChunk>> mixedPage(int count)
{
    std::vector<std::unique_ptr<TWebChunk>> blocks;
    blocks.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto chunk = NewChunk(static_cast<TBlockKind>(i % BlockKindCount));
        const QString n = QString::number(i);
        const auto align = static_cast<std::uint8_t>(i % 4);
        if (auto *p = chunk->Para()) {
            p->Text = "Paragraph " + n + " has a few lines.\r\nSecond line of it.\r\nThird line.";
            p->Align = align;
            p->NewLine = i % 2;
        } else if (auto *l = chunk->Link()) {
            *l = {"See", "http://www.example.org/page" + n + ".html", "page " + n, "for more.", align, 1};
        } else if (auto *im = chunk->Image()) {
            *im = {"graphics\\picture" + n + ".gif", "120", "200", "Picture " + n,
                   i % 3 ? QString("http://") : "http://www.example.org/", align, 0};
        } else if (auto *h = chunk->Heading()) {
            h->Size = QString::number(1 + i % 6) + " (Size)";
            h->Text = "Heading number " + n;
            h->Align = align;
        } else if (auto *e = chunk->Email()) {
            *e = {"Write to", "someone" + n + "@example.org", "me", "any time.", align, 1};
        } else if (auto *line = chunk->Line()) {
            line->Width = i % 2 ? QString() : QStringLiteral("80");
        }
        blocks.push_back(std::move(chunk));
    }
    return blocks;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SettingsStore::setSharedPath(dir.filePath("settings.ini"));  // the user's settings stay untouched

    std::printf("%10s %8s %12s %10s %12s\n", "blocks", "runs", "best ms", "MB/s", "us/block");
    for (const int count : {1000, 10000, 100000}) {
        const auto blocks = mixedPage(count);
        const int runs = count >= 100000 ? 5 : 20;
        qint64 bestNs = std::numeric_limits<qint64>::max();
        qsizetype size = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QString html = BuildPageHTML("Benchmark page", blocks, nullptr, true);
            bestNs = std::min(bestNs, timer.nsecsElapsed());
            size = html.size();
        }
        const double seconds = bestNs / 1e9;
        // The page is ASCII here: one character is one byte of the HTML file.
        std::printf("%10d %8d %12.2f %10.1f %12.3f\n", count, runs, bestNs / 1e6,
                    size / 1e6 / seconds, bestNs / 1e3 / count);
    }
    return 0;
}
