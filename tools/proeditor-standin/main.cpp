// A stand-in for the professional editor Quomar Professional 4.
//
//   proeditor-standin --folder DIR [--class NAME]
//
// Opens a window titled "Quomar Professional 4" whose X11 class is NAME
// (TfrmMain unless told) and answers GetAppPath with DIR on the editor's
// link until the window is closed or SIGTERM comes. Prints "ready" once it
// answers.
#include "apppathserver.h"
#include "html/proeditorlink.h"

#include <csignal>
#include <cstdio>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

#ifdef VELMORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so that the link is closed and its
// socket file removed on the way out.
void quitOnSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Gives the window the X11 class `className` (the second part of WM_CLASS;
// the first, the instance, is the program's name). Qt would derive the
// class from the application's name; it is set here so that the window
// test sees exactly what it was asked for. False when not on X11.
bool setX11Class(QWidget &window, const QString &className)
{
#ifdef VELMORA_HAVE_XCB
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    const QByteArray value = QByteArray("proeditor-standin") + '\0' + className.toLatin1() + '\0';
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(value.size()), value.constData());
    xcb_flush(x11->connection());
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(className);
    return false;
#endif
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quitOnSignals(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A stand-in for Quomar Professional 4."));
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"),
                                          QStringLiteral("The editor's folder, answered to GetAppPath."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption classOption(QStringLiteral("class"),
                                         QStringLiteral("The window's X11 class (default TfrmMain)."),
                                         QStringLiteral("NAME"), QStringLiteral("TfrmMain"));
    parser.addOption(folderOption);
    parser.addOption(classOption);
    parser.process(app);
    if (!parser.isSet(folderOption)) {
        std::fprintf(stderr, "proeditor-standin: --folder DIR is needed\n");
        return 2;
    }
    const QString folder = QDir(parser.value(folderOption)).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "proeditor-standin: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }

    const QString socketPath = velmora::ProEditorSocketPath();
    AppPathServer server(folder);
    QString error;
    if (socketPath.isEmpty() || !server.listen(socketPath, &error)) {
        std::fprintf(stderr, "proeditor-standin: cannot answer on the link: %s\n",
                     qPrintable(socketPath.isEmpty() ? QStringLiteral("no runtime folder") : error));
        return 1;
    }

    QLabel window(QStringLiteral("Stand-in for Quomar Professional 4.\n\nAnswering GetAppPath with\n%1\n\n"
                                 "on the link at\n%2")
                      .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(socketPath)));
    window.setWindowTitle(QStringLiteral("Quomar Professional 4"));
    window.setMargin(16);
    // The class is set on the native window before it is mapped, as the
    // editor's own window has it from the start. Elsewhere only the link
    // is of use (the window cannot be recognised).
    if (!setX11Class(window, parser.value(classOption)))
        std::fprintf(stderr, "proeditor-standin: not on X11 (platform %s): the window has no class\n",
                     qPrintable(QGuiApplication::platformName()));
    window.show();

    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
