/*
 * Shows a MultiPublish running one or more upload jobs: one server gets a single bar and status
 * line, while several get a scrolling row each, with name, bar and status. connectEngine routes
 * each engine's signals by index to its bar and status, and collects its messages for the failure
 * prompt. A single-shot timer starts the publish just after construction. uploadsFinished records
 * the outcome, asks about refused identities, and either closes or turns Cancel into Close.
 * Cancel, Escape and the close box all go through butCancelClick, and finish is the only place
 * that closes, guarded by m_finished.
 */
#include "publish/ui/uploadwindow.h"

#include "base/artwork.h"
#include "base/stringtable.h"
#include "base/ui/imagebox.h"
#include "base/ui/prompt.h"
#include "publish/servertrust.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace velmora {

namespace {

// Keys passed to LoadStr: every caption and message of the window comes from the string table.
enum Text {
    TextCaption = 200,
    TextUploadProgress = 201,
    TextFTPStatus = 202,
    TextCancelled = 203,
    TextCancel = 7,
    TextFont = 32,
    TextFailed = 9327,
    TextFilesSent = 9400,
    TextTrustQuestion = 9629,
    TextClose = 10,
    TextWaiting = 11905,
    TextNotSent = 11907,
};

// The bar counts in thousandths: half for the files sent, half for the
// bytes, so that it moves with every file and during a large one.
constexpr int ProgressSteps = 1000;

// The rows of several servers: so many show at once, the others scroll.
constexpr int RowHeight = 72;
// With more than this many servers the scroll area stays this many rows high and gets a vertical
// scroll bar beside the rows.
constexpr int RowsShown = 4;

// Averages the file fraction and the byte fraction. For example, 3 of 4 files and 500 of 2000
// bytes give (0.75 + 0.25) / 2 * 1000 = 500. With no byte total the bar follows files alone, and
// with no file total it stays at 0. qBound keeps a done count above its total from going past
// 1000.
int ProgressValue(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal)
{
    const double files = filesTotal > 0 ? double(filesDone) / filesTotal : 0.0;
    const double bytes = bytesTotal > 0 ? double(bytesDone) / double(bytesTotal) : files;
    return qBound(0, int(ProgressSteps * (files + bytes) / 2), ProgressSteps);
}

QProgressBar *makeProgressBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, ProgressSteps);
    bar->setValue(0);
    bar->setTextVisible(true);
    // No text until progressChanged sets one; serverFinished treats a still empty format as a bar
    // that never moved.
    bar->setFormat(QString());
    return bar;
}

}  // namespace

// A single job is run as a list of one, so all later code works by index.
TfrmUpload::TfrmUpload(const UploadJob &job, QWidget *parent) : TfrmUpload(QList<UploadJob>{job}, parent) { }

TfrmUpload::TfrmUpload(const QList<UploadJob> &jobs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_publish(std::make_unique<MultiPublish>(jobs))
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(LoadStr(TextCaption));
    setModal(true);
    QFont font(LoadStr(TextFont));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(400, 160);
    // Sized to the server count up front so the engine handlers can write at their index directly.
    m_messages.resize(m_publish->count());
    m_identitiesToTrust.resize(m_publish->count());

    m_imgLogo = new ImageBox(QStringLiteral("imgLogo"), this);
    m_imgLogo->setGeometry(12, 12, 72, 72);
    // The logo is only drawn when the resource exists; otherwise the box stays empty.
    if (HasResourceBitmap(QStringLiteral("Splash")))
        m_imgLogo->setPicture(
            ResourceBitmap(QStringLiteral("Splash"))
                .scaled(m_imgLogo->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    m_lblUpProgress = new QLabel(LoadStr(TextUploadProgress), this);
    m_lblUpProgress->setObjectName(QStringLiteral("lblUpProgress"));
    m_lblUpProgress->setGeometry(96, 12, 292, 16);

    m_pbProgress = makeProgressBar(this);
    m_pbProgress->setObjectName(QStringLiteral("pbProgress"));
    m_pbProgress->setGeometry(96, 30, 292, 22);

    m_lblUpFTPStat = new QLabel(LoadStr(TextFTPStatus), this);
    m_lblUpFTPStat->setObjectName(QStringLiteral("lblUpFTPStat"));
    m_lblUpFTPStat->setGeometry(96, 62, 292, 16);

    auto *bvlFTP = new QFrame(this);
    bvlFTP->setObjectName(QStringLiteral("bvlFTP"));
    bvlFTP->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bvlFTP->setGeometry(96, 80, 292, 26);
    m_lblFTPStatus = new QLabel(bvlFTP);
    m_lblFTPStatus->setObjectName(QStringLiteral("lblFTPStatus"));
    m_lblFTPStatus->setGeometry(3, 2, 286, 22);

    m_butCancel = new QPushButton(LoadStr(TextCancel), this);
    m_butCancel->setObjectName(QStringLiteral("butCancel"));
    m_butCancel->setGeometry(313, 121, 75, 27);
    m_butCancel->setDefault(true);
    connect(m_butCancel, &QPushButton::clicked, this, &TfrmUpload::butCancelClick);

    // Rows only for several servers; with one, m_rows stays empty, and that is how
    // showServerStatus, progressChanged and serverFinished tell the two layouts apart.
    if (m_publish->count() > 1)
        makeServerRows();
    for (int index = 0; index < m_publish->count(); ++index)
        connectEngine(index);
    connect(m_publish.get(), &MultiPublish::serverFinished, this, &TfrmUpload::serverFinished);
    connect(m_publish.get(), &MultiPublish::finished, this, &TfrmUpload::uploadsFinished);

    // The publish starts 100 ms later, once the event loop runs; a Cancel before then stops this
    // timer, and timInitTimer also checks m_cancelled.
    m_timInit = new QTimer(this);
    m_timInit->setObjectName(QStringLiteral("timInit"));
    m_timInit->setSingleShot(true);
    m_timInit->setInterval(100);
    connect(m_timInit, &QTimer::timeout, this, &TfrmUpload::timInitTimer);
    m_timInit->start();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmUpload::makeServerRows()
{
    // Each server's row in place of the one bar; the status box below them
    // gets the outcome line, on two lines if need be.
    m_pbProgress->hide();
    m_lblUpFTPStat->hide();
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("pnlServers"));
    const int count = m_publish->count();
    // The inner widget holds every row; for 6 servers it is 6 * 72 = 432 high and the scroll area
    // shows part of it.
    rows->setFixedSize(292, count * RowHeight);
    QFont bold = font();
    bold.setBold(true);
    for (int index = 0; index < count; ++index) {
        const int top = index * RowHeight;
        ServerRow row;
        row.name = new QLabel(m_publish->serverName(index), rows);
        row.name->setObjectName(QStringLiteral("lblServer%1").arg(index + 1));
        row.name->setFont(bold);
        row.name->setGeometry(0, top, 292, 16);
        row.progress = makeProgressBar(rows);
        row.progress->setObjectName(QStringLiteral("pbServer%1").arg(index + 1));
        row.progress->setGeometry(0, top + 18, 292, 20);
        row.progress->setAccessibleName(m_publish->serverName(index));
        row.status = new QLabel(LoadStr(TextWaiting), rows);
        row.status->setObjectName(QStringLiteral("lblServerStatus%1").arg(index + 1));
        row.status->setGeometry(0, top + 40, 292, 28);
        row.status->setWordWrap(true);
        row.status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_rows << row;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrServers"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    // For 6 servers: min(6, 4) * 72 = 288 high, and the area is widened by a scroll bar's width
    // because 6 > 4.
    const int shown = qMin(count, RowsShown) * RowHeight;
    scroll->setGeometry(
        96, 32, 292 + (count > RowsShown ? scroll->verticalScrollBar()->sizeHint().width() : 0), shown);

    // Continuing the example: the status box starts at 326, the button at 326 + 40 + 12 = 378 and
    // the window is 378 + 27 + 12 = 417 high.
    const int statusTop = 32 + shown + 6;
    auto *bvlFTP = m_lblFTPStatus->parentWidget();
    bvlFTP->setGeometry(96, statusTop, 292, 40);
    m_lblFTPStatus->setGeometry(3, 2, 286, 36);
    m_lblFTPStatus->setWordWrap(true);
    m_lblFTPStatus->setMargin(2);
    m_lblFTPStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int buttonTop = statusTop + 40 + 12;
    m_butCancel->move(313, buttonTop);
    // The width only grows past 400 when the scroll bar pushes the right edge out, keeping a 13
    // pixel margin.
    setFixedSize(scroll->geometry().right() + 13 > 400 ? scroll->geometry().right() + 13 : 400,
                 buttonTop + 27 + 12);
}

// Each lambda captures its index, so engine i only touches row i and m_messages[i], which
// failureLines reads later.
void TfrmUpload::connectEngine(int index)
{
    UploadEngine *engine = m_publish->engine(index);
    connect(engine, &UploadEngine::statusChanged, this,
            [this, index](const QString &text) { showServerStatus(index, text); });
    connect(engine, &UploadEngine::messageRaised, this,
            [this, index](const QString &text) { m_messages[index] << text; });
    connect(engine, &UploadEngine::progressChanged, this,
            [this, index](int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal) {
                progressChanged(index, filesDone, filesTotal, bytesDone, bytesTotal);
            });
    connect(engine, &UploadEngine::fileProgress, this,
            [this, index](const QString &name, qint64 sent, qint64 total) {
                showServerStatus(index, SendingText(name, sent, total));
            });
}

TfrmUpload::~TfrmUpload()
{
    // Nothing outlives the window when the publish is absent or has stopped.
    if (!m_publish || !m_publish->isRunning())
        return;
    // A cancelled upload ends in a moment; the window does not wait for it.
    MultiPublish *publish = m_publish.release();
    // Disconnected first so that no signal of the cancelled upload reaches the window being
    // destroyed.
    publish->disconnect(this);
    for (int index = 0; index < publish->count(); ++index)
        publish->engine(index)->disconnect(this);
    publish->cancel();
    // Parented to the application so it outlives the window; every 50 ms it polls wait(0), deletes
    // the publish once it has stopped, then itself.
    auto *reaper = new QTimer(QCoreApplication::instance());
    reaper->setInterval(50);
    connect(reaper, &QTimer::timeout, reaper, [publish, reaper] {
        if (!publish->wait(0))
            return;
        delete publish;
        reaper->deleteLater();
    });
    reaper->start();
}

// exec is skipped when a runner took the window or the upload already finished before run; the
// result is whether the whole upload succeeded.
bool TfrmUpload::run()
{
    if (!handToRunner() && !m_finished)
        exec();
    return m_uploadSucceeded;
}

// True only after the upload ended, was not cancelled and this server succeeded.
bool TfrmUpload::SentTo(int index) const
{
    return m_ended && !m_cancelled && m_publish->succeeded(index);
}

void TfrmUpload::timInitTimer()
{
    if (!m_cancelled)
        m_publish->start();
}

void TfrmUpload::ShowStatus(const QString &text)
{
    // The single layout shows the text after a leading blank.
    m_lblFTPStatus->setText(u' ' + text);
}

void TfrmUpload::showServerStatus(int index, const QString &text)
{
    if (m_rows.isEmpty())
        ShowStatus(text);
    else
        m_rows.at(index).status->setText(text);
}

void TfrmUpload::progressChanged(int index, int filesDone, int filesTotal, qint64 bytesDone,
                                 qint64 bytesTotal)
{
    QProgressBar *bar = m_rows.isEmpty() ? m_pbProgress : m_rows.at(index).progress;
    bar->setValue(ProgressValue(filesDone, filesTotal, bytesDone, bytesTotal));
    // The bar's text becomes the files-sent count, e.g. 3 of 4, which also marks it as having
    // moved.
    bar->setFormat(LoadStr(TextFilesSent).arg(filesDone).arg(filesTotal));
}

QStringList TfrmUpload::failureLines(int index) const
{
    // What the engine said, then why: "Couldn't log in" alone would send
    // the user after a password when the server was not there.
    QStringList lines = m_messages.at(index);
    const QString cause = m_publish->failureReason(index);
    // The engine's outcome is added only when the reason is not already among its messages, so it
    // is not said twice.
    if (!cause.isEmpty() && !lines.join(u'\n').contains(cause))
        lines << m_publish->engine(index)->outcomeText();
    return lines;
}

bool TfrmUpload::offersTrust(int index) const
{
    const UploadEngine *engine = m_publish->engine(index);
    // Only a trust failure whose refused identity MayAskToTrust accepts leads to the question.
    return engine->failure() == UploadEngine::Failure::Trust && MayAskToTrust(engine->refusedIdentity());
}

void TfrmUpload::askToTrust(int index, QStringList lines)
{
    lines << LoadStr(TextTrustQuestion);
    const PromptAnswer answer = Prompt::current().ask(this, PromptKind::Warning, PromptButtons::YesNo,
                                                      lines.join(QStringLiteral("\n\n")));
    // A Yes records the refused identity for that server; a No leaves its entry as it was.
    if (answer == PromptAnswer::Yes)
        m_identitiesToTrust[index] = m_publish->engine(index)->refusedIdentity();
}

void TfrmUpload::serverFinished(int index, bool succeeded)
{
    // The single layout's result is reported by uploadsFinished instead, and after Cancel the rows
    // are left as they stand.
    if (m_rows.isEmpty() || m_cancelled)
        return;
    const ServerRow &row = m_rows.at(index);
    if (succeeded) {
        row.progress->setValue(ProgressSteps);
        row.status->setText(m_publish->engine(index)->outcomeText());
        return;
    }
    // The row says what went wrong; its tooltip has the whole of it. A bar
    // that never moved says so rather than stand empty.
    if (row.progress->format().isEmpty())
        row.progress->setFormat(LoadStr(TextNotSent));
    row.status->setText(LoadStr(TextFailed).arg(m_publish->failureReason(index)));
    row.status->setToolTip(failureLines(index).join(QStringLiteral("\n\n")));
}

void TfrmUpload::uploadsFinished(bool succeeded)
{
    // A finished signal after the window already closed, for example after Cancel, changes
    // nothing.
    if (m_finished)
        return;
    m_ended = true;
    // A cancel overrides whatever the engines report.
    m_uploadSucceeded = succeeded && !m_cancelled;
    m_sentToAny = m_publish->anySucceeded() && !m_cancelled;
    m_outcome = m_publish->outcomeText();
    if (m_cancelled)
        return;
    if (m_rows.isEmpty()) {
        // One server: a failure is explained in a prompt, or a trust question, before the window
        // closes.
        if (!m_uploadSucceeded) {
            if (offersTrust(0))
                askToTrust(0, failureLines(0));
            else if (const QStringList lines = failureLines(0); !lines.isEmpty())
                Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok,
                                      lines.join(QStringLiteral("\n\n")));
        }
        finish();
        return;
    }
    // On its own and wrapped over two lines if need be: no leading blank.
    m_lblFTPStatus->setText(m_outcome);
    // Several servers: success closes at once; a failure keeps the window open and the button
    // becomes Close.
    if (m_uploadSucceeded) {
        finish();
        return;
    }
    // The results stay in view; a key or certificate seen for the first
    // time is asked about now, one server after the other.
    for (int index = 0; index < m_publish->count(); ++index) {
        if (!m_publish->succeeded(index) && offersTrust(index))
            askToTrust(index, QStringList{m_publish->serverName(index)} + failureLines(index));
    }
    m_butCancel->setText(LoadStr(TextClose));
    m_butCancel->setFocus();
}

void TfrmUpload::butCancelClick()
{
    if (m_finished)
        return;
    // After the end the button reads Close and only closes the window.
    if (m_ended) {
        finish();
        return;
    }
    // Before the end: mark cancelled first so the timer, serverFinished and uploadsFinished ignore
    // what follows, then record a cancelled outcome and close.
    m_cancelled = true;
    m_timInit->stop();
    m_publish->cancel();
    ShowStatus(LoadStr(TextCancelled));
    m_uploadSucceeded = false;
    m_sentToAny = false;
    m_outcome = LoadStr(TextFailed).arg(LoadStr(TextCancelled));
    finish();
}

void TfrmUpload::finish()
{
    m_finished = true;
    // Accepted only for a full success; closed carries the same result for callers that did not
    // use exec.
    QDialog::done(m_uploadSucceeded ? Accepted : Rejected);
    emit closed(m_uploadSucceeded);
}

void TfrmUpload::reject()
{
    // Escape cancels the upload through the same path instead of just hiding the dialog.
    butCancelClick();
}

void TfrmUpload::closeEvent(QCloseEvent *event)
{
    // The close box likewise cancels a running upload; once finished the event is simply accepted.
    if (!m_finished)
        butCancelClick();
    event->accept();
}

}  // namespace velmora
