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
#include <QTimer>

namespace velmora {

namespace {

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
};

// The bar counts in thousandths: half for the files sent, half for the
// bytes, so that it moves with every file and during a large one.
constexpr int ProgressSteps = 1000;

}  // namespace

TfrmUpload::TfrmUpload(const UploadJob &job, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_engine(std::make_unique<UploadEngine>(job))
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(LoadStr(TextCaption));
    setModal(true);
    QFont font(LoadStr(TextFont));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(400, 160);

    m_imgLogo = new ImageBox(QStringLiteral("imgLogo"), this);
    m_imgLogo->setGeometry(12, 12, 72, 72);
    if (HasResourceBitmap(QStringLiteral("Splash")))
        m_imgLogo->setPicture(ResourceBitmap(QStringLiteral("Splash"))
                                  .scaled(m_imgLogo->size() * ProgramPixelRatio(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));

    m_lblUpProgress = new QLabel(LoadStr(TextUploadProgress), this);
    m_lblUpProgress->setObjectName(QStringLiteral("lblUpProgress"));
    m_lblUpProgress->setGeometry(96, 12, 292, 16);

    m_pbProgress = new QProgressBar(this);
    m_pbProgress->setObjectName(QStringLiteral("pbProgress"));
    m_pbProgress->setGeometry(96, 30, 292, 22);
    m_pbProgress->setRange(0, ProgressSteps);
    m_pbProgress->setValue(0);
    m_pbProgress->setTextVisible(true);
    m_pbProgress->setFormat(QString());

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

    connect(m_engine.get(), &UploadEngine::statusChanged, this, &TfrmUpload::ShowStatus);
    connect(m_engine.get(), &UploadEngine::messageRaised, this,
            [this](const QString &text) { m_messages << text; });
    connect(m_engine.get(), &UploadEngine::progressChanged, this, &TfrmUpload::progressChanged);
    connect(m_engine.get(), &UploadEngine::fileProgress, this,
            [this](const QString &name, qint64 sent, qint64 total) {
                ShowStatus(SendingText(name, sent, total));
            });
    connect(m_engine.get(), &UploadEngine::finished, this, &TfrmUpload::engineFinished);

    m_timInit = new QTimer(this);
    m_timInit->setObjectName(QStringLiteral("timInit"));
    m_timInit->setSingleShot(true);
    m_timInit->setInterval(100);
    connect(m_timInit, &QTimer::timeout, this, &TfrmUpload::timInitTimer);
    m_timInit->start();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmUpload::~TfrmUpload()
{
    if (!m_engine || !m_engine->isRunning())
        return;
    // A cancelled upload ends in a moment; the window does not wait for it.
    UploadEngine *engine = m_engine.release();
    engine->disconnect(this);
    engine->cancel();
    auto *reaper = new QTimer(QCoreApplication::instance());
    reaper->setInterval(50);
    connect(reaper, &QTimer::timeout, reaper, [engine, reaper] {
        if (!engine->wait(0))
            return;
        delete engine;
        reaper->deleteLater();
    });
    reaper->start();
}

bool TfrmUpload::run()
{
    if (!handToRunner() && !m_finished)
        exec();
    return m_uploadSucceeded;
}

void TfrmUpload::timInitTimer()
{
    if (!m_cancelled)
        m_engine->start();
}

void TfrmUpload::ShowStatus(const QString &text)
{
    m_lblFTPStatus->setText(u' ' + text);
}

void TfrmUpload::progressChanged(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal)
{
    const double files = filesTotal > 0 ? double(filesDone) / filesTotal : 0.0;
    const double bytes = bytesTotal > 0 ? double(bytesDone) / double(bytesTotal) : files;
    m_pbProgress->setValue(qBound(0, int(ProgressSteps * (files + bytes) / 2), ProgressSteps));
    m_pbProgress->setFormat(LoadStr(TextFilesSent).arg(filesDone).arg(filesTotal));
}

void TfrmUpload::engineFinished(bool succeeded)
{
    if (m_finished)
        return;
    m_uploadSucceeded = succeeded && !m_cancelled;
    m_outcome = m_engine->outcomeText();
    if (!m_uploadSucceeded && !m_cancelled) {
        // What the engine said, then why: "Couldn't log in" alone would
        // send the user after a password when the server was not there.
        QStringList lines = m_messages;
        const QString failed = LoadStr(TextFailed).arg(QString());
        const QString cause = m_outcome.startsWith(failed) ? m_outcome.mid(failed.size()) : m_outcome;
        if (!cause.isEmpty() && !lines.join(u'\n').contains(cause))
            lines << m_outcome;
        if (m_engine->failure() == UploadEngine::Failure::Trust
            && MayAskToTrust(m_engine->refusedIdentity())) {
            // A key or certificate seen for the first time: the user decides
            // here. A changed one only gets its warning.
            lines << LoadStr(TextTrustQuestion);
            const PromptAnswer answer = Prompt::current().ask(this, PromptKind::Warning, PromptButtons::YesNo,
                                                              lines.join(QStringLiteral("\n\n")));
            if (answer == PromptAnswer::Yes)
                m_identityToTrust = m_engine->refusedIdentity();
        } else if (!lines.isEmpty()) {
            Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok,
                                  lines.join(QStringLiteral("\n\n")));
        }
    }
    finish();
}

void TfrmUpload::butCancelClick()
{
    if (m_finished)
        return;
    m_cancelled = true;
    m_timInit->stop();
    m_engine->cancel();
    ShowStatus(LoadStr(TextCancelled));
    m_uploadSucceeded = false;
    m_outcome = LoadStr(TextFailed).arg(LoadStr(TextCancelled));
    finish();
}

void TfrmUpload::finish()
{
    m_finished = true;
    QDialog::done(m_uploadSucceeded ? Accepted : Rejected);
    emit closed(m_uploadSucceeded);
}

void TfrmUpload::reject()
{
    butCancelClick();
}

void TfrmUpload::closeEvent(QCloseEvent *event)
{
    if (!m_finished)
        butCancelClick();
    event->accept();
}

}  // namespace velmora
