// How long bringing a phone photo into a page takes, and how much memory it
// needs, against ImageMagick's convert doing the same scaling in the same
// run. Two pictures, made here: a 4000 x 3000 JPEG with orientation 6 and
// GPS tags (a portrait phone photo), and a 24-bit 4000 x 3000 PNG. Each is
// brought in by the import (to 1600 px, upright, without personal data)
// and by `convert -auto-orient -resize 1600x1600 -strip` (JPEG quality 85),
// each run a process of its own, so that its peak memory (maximum resident
// set size) is its alone. Figures are medians of wall time.
// Usage: bench_pictureimport [RUNS]
//        bench_pictureimport --import FILE FOLDER   (one import: the measured child)
#include "base/pathhelpers.h"
#include "model/imageimport.h"
#include "support/picturefixtures.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

const char *const Convert = "/usr/bin/convert";

struct Measure {
    double wallMs = 0;
    long peakKb = 0;
    bool ok = false;
};

// Runs `arguments` as a process of its own and waits for it.
Measure runMeasured(const QStringList &arguments)
{
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage { };
    wait4(child, &status, 0, &usage);
    Measure measure;
    measure.wallMs = timer.nsecsElapsed() / 1e6;
    measure.peakKb = usage.ru_maxrss;
    measure.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measure;
}

Measure medianOf(const QStringList &arguments, int runs)
{
    std::vector<Measure> all;
    for (int run = 0; run < runs; ++run)
        all.push_back(runMeasured(arguments));
    std::sort(all.begin(), all.end(), [](const Measure &a, const Measure &b) { return a.wallMs < b.wallMs; });
    Measure median = all[all.size() / 2];
    for (const Measure &measure : all)
        median.ok = median.ok && measure.ok;
    return median;
}

int importOne(const QString &file, const QString &folder)
{
    const ImportedImage image = ImportBlockImage(file, folder, JoinPath(folder, QStringLiteral("graphics")));
    if (!image.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(image.error));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "--import") {
        QCoreApplication app(argc, argv);
        return importOne(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    if (!QFile::exists(QString::fromLatin1(Convert))) {
        std::printf("%s is missing (package imagemagick): no anchor.\n", Convert);
        return 1;
    }
    QTemporaryDir folder;
    const QImage picture = test::PhotoPicture(QSize(4000, 3000));
    const QString jpeg = JoinPath(folder.path(), QStringLiteral("phone.jpg"));
    const QString png = JoinPath(folder.path(), QStringLiteral("scan.png"));
    QFile jpegFile(jpeg);
    QFile pngFile(png);
    if (!jpegFile.open(QIODevice::WriteOnly) || !pngFile.open(QIODevice::WriteOnly))
        return 1;
    jpegFile.write(test::PhoneTagged(test::EncodedPicture(picture, "jpeg"), 6));
    pngFile.write(test::EncodedPicture(picture, "png"));
    jpegFile.close();
    pngFile.close();

    const QString self = QCoreApplication::applicationFilePath();
    std::printf("%d runs each, medians; peak memory = maximum resident set size of the process\n", runs);
    std::printf("%-44s %10s %12s\n", "", "wall ms", "peak MB");
    const auto show = [](const char *what, const Measure &measure) {
        std::printf("%-44s %10.0f %12.1f%s\n", what, measure.wallMs, measure.peakKb / 1024.0,
                    measure.ok ? "" : "  (FAILED)");
    };
    const QString out = folder.path();
    show("JPEG 4000x3000, orientation 6, GPS: import",
         medianOf({self, QStringLiteral("--import"), jpeg, out}, runs));
    show("  convert -auto-orient -resize -strip",
         medianOf({QString::fromLatin1(Convert), jpeg, QStringLiteral("-auto-orient"),
                   QStringLiteral("-resize"), QStringLiteral("1600x1600"), QStringLiteral("-strip"),
                   QStringLiteral("-quality"), QStringLiteral("85"),
                   JoinPath(out, QStringLiteral("anchor.jpg"))},
                  runs));
    show("PNG 4000x3000, 24-bit: import", medianOf({self, QStringLiteral("--import"), png, out}, runs));
    show("  convert -resize -strip",
         medianOf({QString::fromLatin1(Convert), png, QStringLiteral("-resize"), QStringLiteral("1600x1600"),
                   QStringLiteral("-strip"), JoinPath(out, QStringLiteral("anchor.png"))},
                  runs));
    return 0;
}
