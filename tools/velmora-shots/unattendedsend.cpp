#include "unattendedsend.h"

#include "app/mainwindow.h"
#include "app/stagetable.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "publish/ui/joywindow.h"
#include "publish/ui/sendpanel.h"
#include "publish/ui/uploadwindow.h"
#include "unattendedprompt.h"
#include "windowpicture.h"

#include <cstdio>
#include <functional>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace velmora {

namespace {

// How long the upload window may take to show some progress before its
// picture is given up.
constexpr int ProgressWaitMs = 120000;

int fail(const QString &why)
{
    std::fprintf(stderr, "velmora-shots: %s\n", qPrintable(QString(why).replace(u'\n', u' ')));
    return 1;
}

// Handles events until `done` or until `timeoutMs` ran out; true for done.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The send stage entered and the server chosen in its box, as a user does.
SendPanel *sendStageWithServer(MainWindow &window, const QString &serverName, const UnattendedPrompt &prompt,
                               QString &why)
{
    window.ShowRedPill(StageSend);
    if (window.CurrentStage() != StageSend) {
        why = prompt.lastQuestion();
        if (why.isEmpty())
            why = QStringLiteral("The send stage could not be entered.");
        return nullptr;
    }
    SendPanel *panel = window.sendPanel();
    QComboBox *box = panel->cmbServers();
    for (int row = 0; row < box->count(); ++row) {
        const int index = box->itemData(row).toInt();
        if (index >= 0 && index < window.serverList().size()
            && window.serverList().at(index).Name == serverName) {
            box->setCurrentIndex(row);
            panel->cmbServersChange();
            return panel;
        }
    }
    why = LoadStr(9401).arg(serverName);
    return nullptr;
}

// A left click on the flashing page; true when its flight began.
bool clickFlashingPage(SendPanel &panel)
{
    ImageBox *page = panel.imgUpload();
    const QPointF at = QRectF(page->rect()).center();
    const QPointF global = page->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &press);
    QCoreApplication::sendEvent(page, &release);
    return panel.timUpload()->isActive();
}

// Clicks the page and handles events until the click has run its course.
bool uploadByClick(SendPanel &panel, const UnattendedPrompt &prompt, QString &why)
{
    QEventLoop loop;
    bool succeeded = false;
    QObject::connect(&panel, &SendPanel::uploadEnded, &loop, [&](bool ok) {
        succeeded = ok;
        loop.quit();
    });
    if (!clickFlashingPage(panel)) {
        why = prompt.lastQuestion();
        return false;
    }
    loop.exec();
    if (!succeeded)
        why = panel.lastUploadOutcome().isEmpty() ? prompt.lastQuestion() : panel.lastUploadOutcome();
    return succeeded;
}

}  // namespace

int RunUnattendedSend(MainWindow &window, const QString &serverName, const QString &screenshot,
                      const UnattendedPrompt &prompt)
{
    QString why;
    SendPanel *panel = sendStageWithServer(window, serverName, prompt, why);
    if (!panel)
        return fail(why);

    TfrmJoy::setRunner([](TfrmJoy &joy) {
        joy.show();
        joy.btnJoy()->click();
    });
    const bool succeeded = uploadByClick(*panel, prompt, why);
    TfrmJoy::setRunner(nullptr);

    if (!SaveWindowPicture(window, screenshot))
        return 1;
    return succeeded ? 0 : fail(why);
}

int RunUploadScreenshot(MainWindow &window, const QString &serverName, const QString &screenshot,
                        const UnattendedPrompt &prompt)
{
    QString why;
    SendPanel *panel = sendStageWithServer(window, serverName, prompt, why);
    if (!panel)
        return fail(why);

    bool photographed = false;
    TfrmUpload::setRunner([&](TfrmUpload &upload) {
        upload.show();
        // A tenth of the way: the bar and the status both show the upload
        // under way.
        const bool moving = waitFor(
            [&] {
                return upload.finished()
                       || upload.pbProgress()->value() >= upload.pbProgress()->maximum() / 10;
            },
            ProgressWaitMs);
        if (moving && !upload.finished()) {
            photographed = SaveWindowPicture(upload, screenshot);
            upload.butCancelClick();
        } else if (!upload.finished()) {
            upload.butCancelClick();
        }
    });
    if (uploadByClick(*panel, prompt, why))
        why = panel->lastUploadOutcome();  // done too soon: a slower server gives the time
    TfrmUpload::setRunner(nullptr);
    if (photographed)
        return 0;
    return fail(LoadStr(9402).arg(why));
}

int RunJoyScreenshot(const QString &screenshot)
{
    TfrmJoy joy;
    joy.show();
    // The eighth picture (Fire8), when the sky is at its fullest.
    waitFor([&] { return joy.frame() == 7; }, 5000);
    return SaveWindowPicture(joy, screenshot) ? 0 : 1;
}

}  // namespace velmora
