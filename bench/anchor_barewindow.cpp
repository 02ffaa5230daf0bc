// The anchor of the start-up measure (scripts/bench-startup.sh): a bare Qt
// Widgets window, made and shown, timed from the start of main() like the
// program's --measure-startup.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    std::printf("bare window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
    return 0;
}
