// Quomar Velmora: the desktop program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quomar Velmora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quomar Velmora"));
    window.resize(631, 433);
    window.show();
    return app.exec();
}
