#pragma once
// The upload window (`TfrmUpload`, "Uploading Files to Web Server"): shown
// while one page and its files go to one server or to several. The upload
// engines do the work on threads of their own (MultiPublish), so the window
// repaints and answers the whole time; a progress bar moves with the files
// sent and with the bytes of the file under way, and Cancel closes it at
// once, whatever the engines are doing, stopping every one.
//
// For one server, when the upload fails (and was not cancelled) the window
// says why before it closes: the engine's message, if it raised one, and
// the cause it found. A key or certificate not seen before is offered to be
// trusted instead. Nothing local is changed by a failed upload.
//
// For several servers each has a row: its name, its bar and what it does,
// then its result. When every server got the page the window closes as for
// one; when one did not, it stays open with the results and the outcome
// line ("Sent to A; B failed: ...") until the user closes it, after asking
// about each key or certificate not seen before.

#include "base/ui/dialogrunner.h"
#include "publish/multipublish.h"

#include <memory>
#include <QDialog>
#include <QList>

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
    // One job per server, in the order their rows show.
    explicit TfrmUpload(const QList<UploadJob> &jobs, QWidget *parent = nullptr);
    ~TfrmUpload() override;

    // Shows the window modally until the upload has ended or was cancelled
    // (and, after a failure on one of several servers, until the user
    // closes it), and returns UploadSucceeded. Tests and unattended runs
    // install a runner that shows and drives the window instead (null puts
    // the modal loop back); the runner returns once the window has closed.
    bool run();

    // Every server got the page.
    bool UploadSucceeded() const { return m_uploadSucceeded; }
    // At least one server got the page: it can be seen on the web.
    bool SentToAny() const { return m_sentToAny; }
    // Whether the server of the `index`th job got the page.
    bool SentTo(int index) const;
    bool Cancelled() const { return m_cancelled; }
    // The outcome in one line, and why (empty while the upload runs).
    QString outcomeText() const { return m_outcome; }
    // True once the window has closed.
    bool finished() const { return m_finished; }
    // True once every upload has ended (the window may still be open).
    bool uploadsEnded() const { return m_ended; }
    // The key or certificate the user agreed to trust when the upload of
    // the `index`th job stopped at it (empty when not asked or answered
    // No); the caller stores the decision.
    ServerIdentity identityToTrust(int index = 0) const { return m_identitiesToTrust.value(index); }

    // Cancel while the uploads run; Close once they have ended.
    void butCancelClick();

    QPushButton *butCancel() const { return m_butCancel; }
    QProgressBar *pbProgress() const { return m_pbProgress; }
    QLabel *lblFTPStatus() const { return m_lblFTPStatus; }
    // The rows of several servers, by job (none for one server).
    QProgressBar *serverProgress(int index) const { return m_rows.at(index).progress; }
    QLabel *serverStatus(int index) const { return m_rows.at(index).status; }

signals:
    // The window has closed, after an upload that worked or not.
    void closed(bool succeeded);

protected:
    void reject() override;  // Escape is Cancel
    void closeEvent(QCloseEvent *event) override;

private:
    struct ServerRow {
        QLabel *name;
        QProgressBar *progress;
        QLabel *status;
    };

    void makeServerRows();
    void connectEngine(int index);
    void timInitTimer();
    void ShowStatus(const QString &text);
    void showServerStatus(int index, const QString &text);
    void progressChanged(int index, int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    void serverFinished(int index, bool succeeded);
    void uploadsFinished(bool succeeded);
    // What went wrong on the server of the `index`th job, as the user reads
    // it: the engine's messages, then the cause when they do not say it.
    QStringList failureLines(int index) const;
    // A key or certificate seen for the first time: the user decides
    // whether to trust it. A changed one only gets its warning.
    bool offersTrust(int index) const;
    void askToTrust(int index, QStringList lines);
    void finish();

    std::unique_ptr<MultiPublish> m_publish;
    QList<ServerRow> m_rows;
    QList<QStringList> m_messages;  // by job: raised by its engine, shown when it ends
    QList<ServerIdentity> m_identitiesToTrust;
    QTimer *m_timInit;
    ImageBox *m_imgLogo;
    QLabel *m_lblUpProgress;
    QProgressBar *m_pbProgress;
    QLabel *m_lblUpFTPStat;
    QLabel *m_lblFTPStatus;
    QPushButton *m_butCancel;

    bool m_cancelled = false;
    bool m_uploadSucceeded = false;
    bool m_sentToAny = false;
    bool m_ended = false;
    bool m_finished = false;
    QString m_outcome;
};

}  // namespace velmora
