// How long finding pictures in another letter case takes: a page whose links
// name pictures in lower case while the folder holds them as Picture0001.GIF
// (and links to pictures that are missing), against grep doing the same
// matching: the folder listed once and each link's name matched against it
// without regard to case (ls | tr A-Z a-z | grep -x -F -f names). Three ways are timed,
// in turn, several times each, as medians of wall time:
//   - one listing per link, as each look-up alone does it;
//   - the preview's step (ReferencesAsOnDisk) and the collect
//     (CollectResourcesFromText), each listing a folder once for the page;
//   - the grep anchor, a whole process.
// Usage: bench_filecase [RUNS]
#include "base/filecase.h"
#include "html/resourcecollector.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

using namespace velmora;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double wallMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

QString pictureName(int i)
{
    return QStringLiteral("Picture%1.GIF").arg(i, 5, 10, QLatin1Char('0'));
}

struct Case {
    const char *what;
    int pictures;  // in the folder
    int links;     // in the page, in lower case
    int missing;   // of those, links to pictures the folder lacks
};

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const Case cases[] = {
        {"1,000 links in another case", 1000, 1000, 0},
        {"300 missing of 3,000", 3000, 300, 300},
        {"1,000 links, 3,000 pictures", 3000, 1000, 0},
    };
    std::printf("pictures named in another letter case (medians of %d runs, wall time)\n", runs);
    std::printf("%-30s %14s %12s %12s %10s %8s %8s\n", "case", "listing/link", "preview", "collect", "grep",
                "preview", "collect");
    std::printf("%-30s %14s %12s %12s %10s %8s %8s\n", "", "", "", "", "anchor", "/grep", "/grep");
    for (const Case &c : cases) {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("graphics"));
        QDir().mkpath(folder);
        for (int i = 0; i < c.pictures; ++i) {
            QFile file(QDir(folder).filePath(pictureName(i)));
            if (!file.open(QIODevice::WriteOnly))
                return 1;
        }
        QString page = QStringLiteral("<HTML><BODY>\r\n");
        QByteArray names;
        for (int i = 0; i < c.links; ++i) {
            // The missing ones are named past the last picture.
            const int number = i < c.missing ? c.pictures + i : i * (c.pictures / c.links);
            const QString name = pictureName(number).toLower();
            page += QStringLiteral("<IMG SRC=\"graphics/%1\">\r\n").arg(name);
            names += name.toUtf8() + '\n';
        }
        page += QStringLiteral("</BODY></HTML>\r\n");
        const QString pagePath = home.filePath(QStringLiteral("page.html"));
        QFile namesFile(home.filePath(QStringLiteral("names.txt")));
        if (!namesFile.open(QIODevice::WriteOnly) || namesFile.write(names) != names.size())
            return 1;
        namesFile.close();

        std::vector<double> perLink, preview, collect, grep;
        qsizetype found = 0;
        for (int run = 0; run < runs; ++run) {
            perLink.push_back(wallMs([&] {
                for (int i = 0; i < c.links; ++i) {
                    const int number = i < c.missing ? c.pictures + i : i * (c.pictures / c.links);
                    found += ExistingPathAnyCase(QDir(folder).filePath(pictureName(number).toLower())).size();
                }
            }));
            preview.push_back(wallMs([&] { found += ReferencesAsOnDisk(page, home.path()).size(); }));
            collect.push_back(
                wallMs([&] { found += CollectResourcesFromText(page, pagePath, home.path()).size(); }));
            grep.push_back(wallMs([&] {
                QProcess shell;
                shell.start(QStringLiteral("sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("ls -f \"$0\" | tr A-Z a-z | grep -c -x -F -f \"$1\""), folder,
                             namesFile.fileName()});
                shell.waitForFinished(-1);
                found += shell.readAllStandardOutput().size();
            }));
        }
        const double g = median(grep);
        std::printf("%-30s %11.2f ms %9.2f ms %9.2f ms %7.2f ms %7.2fx %7.2fx\n", c.what, median(perLink),
                    median(preview), median(collect), g, median(preview) / g, median(collect) / g);
        if (found == 0)
            std::printf("(nothing found)\n");
    }
    return 0;
}
