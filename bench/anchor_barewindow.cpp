// The anchor of the start-up measure (scripts/bench-startup.sh): the least a
// desktop program shows, a window with a menu bar and a label, made and
// shown, timed from the start of main() like the program's
// --measure-startup.
#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QLabel(QStringLiteral("A bare window"), &window));
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    std::printf("bare window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
    return 0;
}
