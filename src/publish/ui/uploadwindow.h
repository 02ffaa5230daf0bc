#pragma once
// The upload window (`TfrmUpload`, "Uploading Files to Web Server"): shown
// while one page and its files go to one server. The upload engine does the
// work on its own thread, so the window repaints and answers the whole
// time; its progress bar moves with the files sent and with the bytes of
// the file under way, and Cancel closes it at once, whatever the engine is
// doing.
//
// When the upload fails (and was not cancelled) the window says why before
// it closes: the engine's message, if it raised one, and the cause it
// found. A key or certificate not seen before is offered to be trusted
// instead. Nothing local is changed by a failed upload.

#include "base/ui/dialogrunner.h"
#include "publish/uploadengine.h"

#include <memory>
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora {

class ImageBox;

class TfrmUpload : public QDialog, public DialogRunner<TfrmUpload>
{
    Q_OBJECT

public:
    // `job` carries the window's own copy of the server record. The upload
    // starts 100 ms after the window was made (timInit), when it is on
    // screen.
    explicit TfrmUpload(const UploadJob &job, QWidget *parent = nullptr);
    ~TfrmUpload() override;

    // Shows the window modally until the upload has ended or was cancelled,
    // and returns UploadSucceeded. Tests and unattended runs install a
    // runner that shows and drives the window instead (null puts the modal
    // loop back); the runner returns once the window has closed.
    bool run();

    bool UploadSucceeded() const { return m_uploadSucceeded; }
    bool Cancelled() const { return m_cancelled; }
    // The outcome in one line, and why (empty while the upload runs).
    QString outcomeText() const { return m_outcome; }
    // True once the window has closed.
    bool finished() const { return m_finished; }
    // The key or certificate the user agreed to trust when the upload
    // stopped at it (empty when not asked or answered No); the caller
    // stores the decision.
    const ServerIdentity &identityToTrust() const { return m_identityToTrust; }

    void butCancelClick();

    QPushButton *butCancel() const { return m_butCancel; }
    QProgressBar *pbProgress() const { return m_pbProgress; }
    QLabel *lblFTPStatus() const { return m_lblFTPStatus; }

signals:
    // The window has closed, after an upload that worked or not.
    void closed(bool succeeded);

protected:
    void reject() override;  // Escape is Cancel
    void closeEvent(QCloseEvent *event) override;

private:
    void timInitTimer();
    void ShowStatus(const QString &text);
    void progressChanged(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    void engineFinished(bool succeeded);
    void finish();

    std::unique_ptr<UploadEngine> m_engine;
    QTimer *m_timInit;
    ImageBox *m_imgLogo;
    QLabel *m_lblUpProgress;
    QProgressBar *m_pbProgress;
    QLabel *m_lblUpFTPStat;
    QLabel *m_lblFTPStatus;
    QPushButton *m_butCancel;

    bool m_cancelled = false;
    bool m_uploadSucceeded = false;
    bool m_finished = false;
    QStringList m_messages;  // raised by the engine, shown when it ends
    QString m_outcome;
    ServerIdentity m_identityToTrust;
};

}  // namespace velmora
