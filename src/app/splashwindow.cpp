/*
 * The splash window drives the earliest part of the start. start() keeps the caller's callback,
 * and showAndWait prepares the settings and the home folder. It then shows a picture, or plays
 * splash.avi, and enters waitForTimer. waitForTimer spins a local event loop until the one-second
 * single-shot timer fires. timWaitTimer then runs the callback, hides the splash and quits the
 * loop, so start() returns only after the main window has been made. m_openMainWindow is set only
 * for the duration of start(), and SplashWaiting is true while the local loop runs.
 */
#include "app/splashwindow.h"

#include "app/terminationwatch.h"
#include "app/toplevelwindows.h"
#include "base/appfolders.h"
#include "base/appinfo.h"
#include "base/artwork.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "base/ui/imagebox.h"
#include "base/ui/mediaplayer.h"

#include <cstdio>
#include <exception>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace velmora {

namespace {

// This limit is handed to playVideo as its last argument.
constexpr int kVideoQuietLimitMs = 5000;  // a video that shows no progress this long is given up

// The labels are placed at fixed pixel positions with no layout, and their parent owns them.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                  int pixelSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}  // namespace

SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(ApplicationTitle);
    setFixedSize(464, 283);
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(silver);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(2);
    // The bevel is sized after setFixedSize, so rect() already spans the whole 464 by 283 window.
    bevel->setGeometry(rect());

    // The image boxes start hidden; showAndWait decides which of them appear.
    m_imgSplash = new ImageBox(QStringLiteral("imgSplash"), this);
    m_imgSplash->setGeometry(31, 31, 200, 200);
    m_imgSplash->hide();
    m_memAVI = new ImageBox(QStringLiteral("memAVI"), this);
    m_memAVI->setGeometry(31, 31, 200, 200);
    m_memAVI->setEnabled(false);
    m_imgPartner = new ImageBox(QStringLiteral("imgPartner"), this);
    m_imgPartner->setGeometry(275, 29, 168, 84);
    m_imgPartner->hide();

    makeLabel(this, QStringLiteral("Label1"), ApplicationTitle, QRect(231, 128, 233, 25), 16, true);
    makeLabel(this, QStringLiteral("lblNotice"), QStringLiteral("(c) Tarvish Software"),
              QRect(230, 158, 232, 16), 13, false);
    makeLabel(this, QStringLiteral("lblVersion"), VersionCaption, QRect(230, 180, 232, 16), 13, false);
    makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Quomar Professional 4 Aware"),
              QRect(230, 200, 232, 16), 13, false);

    m_timWait = new QTimer(this);
    m_timWait->setObjectName(QStringLiteral("timWait"));
    m_timWait->setInterval(1000);
    // A coarse timer may fire up to 5 % early or late; the wait is one second.
    m_timWait->setTimerType(Qt::PreciseTimer);
    m_timWait->setSingleShot(true);
    connect(m_timWait, &QTimer::timeout, this, &SplashWindow::timWaitTimer);

    // The icon is set only when the bitmap exists; otherwise the platform's default window icon
    // stays.
    if (HasResourceBitmap(QStringLiteral("AppIcon")))
        setWindowIcon(QIcon(QPixmap::fromImage(ResourceBitmap(QStringLiteral("AppIcon")))));
}

void SplashWindow::start(const QString &homeFolder, const std::function<void()> &openMainWindow)
{
    m_openMainWindow = openMainWindow;
    showAndWait(homeFolder);
    // The callback refers to the caller's variables: neither it nor the
    // timer that runs it is kept past this call.
    m_timWait->stop();
    m_openMainWindow = nullptr;
}

void SplashWindow::showAndWait(const QString &homeFolder)
{
    // The window is never shown in this branch, but the one-second wait and the callback still
    // run. The result of InitAppFolder is ignored here.
    if (ProEditorWindowOpen()) {
        // The professional editor runs: no splash, but the settings and the
        // home folder are made all the same.
        OpenAppSubKey(QString(), true);
        InitAppFolder(homeFolder);
        waitForTimer();
        return;
    }

    OpenAppSubKey(QString(), true);
    // A folder that cannot be used is only reported on stderr, and the start goes on.
    if (!InitAppFolder(homeFolder))
        std::fprintf(stderr, "velmora: cannot use the folder %s\n", qPrintable(homeFolder));

    const QString partner = JoinPath(AppFolder(), QStringLiteral("splash.bmp"));
    if (QFileInfo::exists(partner)) {
        // QImage::scaled with no mode ignores the aspect ratio, so the picture fills the 168 by 84
        // box exactly.
        m_imgPartner->setPicture(QImage(partner).scaled(m_imgPartner->size()));
        m_imgPartner->show();
    }

    const QString video = JoinPath(AppFolder(), QStringLiteral("splash.avi"));
    // The window is centred before show(), so it first appears in its final place.
    centre();
    // Without the media module the picture stands in for the video.
    if (!QFileInfo::exists(video) || !SharedMediaPlayer()) {
        m_memAVI->hide();
        m_imgSplash->drawResource(QStringLiteral("Splash"));
        m_imgSplash->show();
        show();
        // Passing false only starts the wait; no video is played.
        ShowAVI(false);
    } else {
        // The path is kept for ShowAVI, which reads it from the member.
        m_videoFile = video;
        show();
        ShowAVI(true);
    }
}

// This is the picture branch of showAndWait without show() or the wait, and the partner picture is
// not loaded.
void SplashWindow::showPictures()
{
    m_memAVI->hide();
    m_imgSplash->drawResource(QStringLiteral("Splash"));
    m_imgSplash->show();
    centre();
}

void SplashWindow::centre()
{
    // primaryScreen() can be null, in which case the window keeps its position. With an available
    // area of 1920 by 1040 at (0, 0), the centre is (959, 519). The window's centre is (231, 141),
    // so the window moves to (728, 378).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::ShowAVI(bool play)
{
    // Played to the end; a video that cannot play or stops making progress
    // ends the wait for it.
    if (play && !TerminationWatch::requested()) {
        if (MediaPlayer *player = SharedMediaPlayer()) {
            player->playVideo(
                m_videoFile,
                [this](const QImage &frame) {
                    // Each frame is fitted into the 200 by 200 box keeping its aspect ratio, so
                    // the box can show bands at the edges.
                    m_memAVI->setPicture(
                        frame.scaled(m_memAVI->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
                },
                kVideoQuietLimitMs);
        }
    }
    // The wait starts in every case, whether or not a video was started.
    waitForTimer();
}

void SplashWindow::waitForTimer()
{
    // When termination was already requested, no loop runs and start() returns without calling the
    // callback.
    if (TerminationWatch::requested())
        return;
    SplashWaiting = true;
    // The clock starts together with the timer, so lastWaitMs covers the time from here until
    // timWaitTimer begins.
    m_waitClock.start();
    m_timWait->start();
    // This blocks in a nested event loop. Painting, timers and video frames are still processed
    // until m_wait.quit().
    m_wait.exec();
    SplashWaiting = false;
}

void SplashWindow::timWaitTimer()
{
    // The time is taken before the callback, so it excludes the time spent making the main window.
    m_lastWaitMs = m_waitClock.elapsed();
    // The wait ends even when making the main window failed.
    try {
        if (m_openMainWindow)
            m_openMainWindow();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "velmora: the main window could not be opened: %s\n", error.what());
    }
    // The callback has already shown the main window, so hiding the splash now reveals a drawn
    // window.
    hide();
    m_timWait->stop();
    SplashWaiting = false;
    // This makes m_wait.exec() in waitForTimer return, and start() continues from there.
    m_wait.quit();
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    // Without this bitmap, only the auto-filled silver background shows.
    if (!HasResourceBitmap(QStringLiteral("SPLASH_BACK")))
        return;
    QPainter painter(this);
    DrawResourceBitmap(painter, QStringLiteral("SPLASH_BACK"), 0, 0);
}

}  // namespace velmora
