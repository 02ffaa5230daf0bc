#pragma once
// The splash window (`frmSplash`): the first window of the program. It does
// the earliest start-up work (the settings file, the home folder), shows a
// picture or a short video, waits a second and then has the main window
// made and shown. It is not shown while the professional editor runs.

#include <functional>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

class QTimer;

namespace velmora {

class ImageBox;

class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr);

    // The start: does the earliest work for `homeFolder`, shows the window
    // and waits; `openMainWindow` makes and shows the main window at the end
    // of the wait. Returns once it has run (or a termination signal came);
    // no copy of `openMainWindow` is kept.
    void start(const QString &homeFolder, const std::function<void()> &openMainWindow);

    // Shows the pictures without waiting (for a screenshot of the window).
    void showPictures();

    // True while start() waits for its timer.
    bool SplashWaiting = false;

    // How long the last wait for the timer lasted, in ms, up to the moment
    // the main window is made (-1 before the first).
    qint64 lastWaitMs() const { return m_lastWaitMs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showAndWait(const QString &homeFolder);
    void ShowAVI(bool play);
    void waitForTimer();
    void timWaitTimer();
    void centre();

    ImageBox *m_imgSplash;
    ImageBox *m_memAVI;
    ImageBox *m_imgPartner;
    QTimer *m_timWait;
    QString m_videoFile;  // splash.avi, when the program folder has one
    QEventLoop m_wait;
    QElapsedTimer m_waitClock;
    qint64 m_lastWaitMs = -1;
    std::function<void()> m_openMainWindow;
};

}  // namespace velmora
