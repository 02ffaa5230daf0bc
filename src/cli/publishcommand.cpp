// velmora-cli publish DOC.qmp --server NAME [--all] [--dry-run] [--no-logo] [--fit-phones]
//                     [--timeout SECONDS] [--progress] [--home DIR] [--settings FILE]
//
// Does what the send stage does: writes the page's HTML file into the HTML
// folder under the page name (the page generated with the document's style
// and, unless --no-logo, the logo; fitting phones when the FitPhones
// preference is on, or for this run with --fit-phones), collects the files
// it refers to and uploads them to the named server. Prints one line per status, message and
// file (named as on the server), after a successful upload the page's web
// address ("address: http://..."), then a last line with the outcome and
// its reason; exits 0 only when the upload succeeded. A document that
// cannot be read whole is not published. A key or certificate the
// upload refused is shown with its fingerprint and the command that trusts
// it. --progress adds a line for the file under way and how much of it has
// gone ("progress: Sending big1.jpg, 1.2 of 2.6 MB") as it changes, at
// most four times a second. Ctrl+C or SIGTERM stops the upload as Cancel
// does: it ends cleanly, says so and exits 1.
//
// Only files the server does not have as they are here are sent (see
// publishmanifest.h); --all sends every file. --dry-run logs in, looks and
// prints for each file whether it would be sent and why, sending nothing.
#include "base/appfolders.h"
#include "base/htmlfilewriter.h"
#include "base/picturesettings.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "cli/clicommand.h"
#include "cli/clifolders.h"
#include "cli/interruptwatch.h"
#include "documents/documentformat.h"
#include "html/htmledits.h"
#include "html/pagegenerator.h"
#include "html/pagehtml.h"
#include "html/resourcecollector.h"
#include "model/pagestate.h"
#include "publish/isppresets.h"
#include "publish/sendstage.h"
#include "publish/serverstore.h"
#include "publish/siteaddress.h"
#include "publish/uploadengine.h"
#include "styles/stylefile.h"

#include <QElapsedTimer>
#include <QEventLoop>

namespace velmora::cli {

QString TrustCommandLine(const QString &serverName, const QString &fingerprint);

extern const char PublishUsage[]
    = "usage: velmora-cli publish DOC.qmp --server NAME [--all] [--dry-run] [--no-logo] [--fit-phones]\n"
      "                           [--timeout SECONDS] [--progress] [--home DIR] [--settings FILE]\n";

namespace {

// Progress lines come at most this often.
constexpr qint64 ProgressLineMs = 250;

int usageError(QTextStream &err, const QString &why)
{
    err << "velmora-cli publish: " << why << '\n' << PublishUsage;
    return ExitUsage;
}

QString outcomeWord(UploadEngine::Outcome outcome)
{
    switch (outcome) {
    case UploadEngine::Outcome::Sent:
        return QStringLiteral("sent");
    case UploadEngine::Outcome::Failed:
        return QStringLiteral("failed");
    case UploadEngine::Outcome::Missing:
        return QStringLiteral("missing");
    case UploadEngine::Outcome::Outside:
        return QStringLiteral("skipped");
    case UploadEngine::Outcome::Unchanged:
        return QStringLiteral("unchanged");
    }
    return {};
}

}  // namespace

int RunPublish(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    FolderOptions folders;
    QString why;
    if (!TakeFolderOptions(args, folders, why))
        return usageError(err, why);
    QString document, serverName;
    bool logo = true;
    bool fitPhones = false;
    bool progress = false;
    bool everyFile = false;
    bool dryRun = false;
    int timeout = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--server") || arg == QLatin1String("--timeout")) {
            if (i + 1 >= args.size())
                return usageError(err, arg + QStringLiteral(" needs a value"));
            const QString value = args.at(++i);
            if (arg == QLatin1String("--server")) {
                serverName = value;
            } else {
                bool ok = false;
                timeout = value.toInt(&ok);
                if (!ok || timeout < 1)
                    return usageError(err, QStringLiteral("--timeout takes a number of seconds"));
            }
        } else if (arg == QLatin1String("--no-logo")) {
            logo = false;
        } else if (arg == QLatin1String("--fit-phones")) {
            fitPhones = true;
        } else if (arg == QLatin1String("--progress")) {
            progress = true;
        } else if (arg == QLatin1String("--all")) {
            everyFile = true;
        } else if (arg == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (arg.startsWith(QLatin1String("--")) || !document.isEmpty()) {
            return usageError(err, QStringLiteral("unknown argument \"%1\"").arg(arg));
        } else {
            document = arg;
        }
    }
    if (document.isEmpty() || serverName.isEmpty())
        return usageError(err, QStringLiteral("the document and --server NAME are required"));
    if (!SetUpFolders(folders, why)) {
        err << "velmora-cli publish: " << why << '\n';
        return ExitFailure;
    }
    if (const QString problem = SettingsStore::shared().readProblem(); !problem.isEmpty()) {
        err << "velmora-cli publish: " << problem << '\n';
        return ExitFailure;
    }

    const ServerList servers = LoadServerList(SettingsStore::shared());
    const auto server = std::find_if(servers.begin(), servers.end(),
                                     [&](const tWWWServerType1 &s) { return s.Name == serverName; });
    if (server == servers.end()) {
        err << "velmora-cli publish: there is no server named \"" << serverName << "\"\n";
        return ExitFailure;
    }

    PageState page;
    const DocumentReadResult read = ReadDocument(document, page);
    if (!read.isComplete()) {
        err << "velmora-cli publish: " << DocumentPublishProblem(document, read) << '\n';
        return ExitFailure;
    }

    // The page as the send stage writes it: generated, the style's body tag
    // put in, into the HTML folder under the page name.
    const QList<TStyleChunk> styles = LoadStyles(StylesFile()).Styles;
    QStringList styleNames;
    for (const TStyleChunk &style : styles)
        styleNames << style.Name;
    const int styleIndex = read.HasStyleName ? SelectStyleByName(styleNames, read.StyleName) : -1;
    const TStyleChunk *style = styleIndex >= 0 ? &styles.at(styleIndex) : nullptr;
    const QString html = PutBodyTag(BuildPageHTML(page.PageTitle, page.BlockList, nullptr, logo, false,
                                                  nullptr, fitPhones || PagesFitPhones()),
                                    style);
    const QString pageFile = PageFileForDocument(document, HTMLFolder());
    if (!WriteHtmlFile(pageFile, html, &why)) {
        err << "velmora-cli publish: " << why << '\n';
        return ExitFailure;
    }

    UploadJob job;
    job.Server = *server;
    job.Preset = PresetForServer(LoadISPList(), *server);
    job.HTMLFolder = HTMLFolder();
    job.PageFile = pageFile;
    for (const ResourceDetail &resource : CollectResources(pageFile, HTMLFolder()))
        job.Resources << UploadFile{resource.Reference, resource.LocalPath};
    job.SendEveryFile = everyFile;
    job.DryRun = dryRun;
    job.RemovePersonalData = ReadPictureSettings(SettingsStore::shared()).RemovePersonalData;
    if (timeout > 0)
        job.Options.connectTimeoutSeconds = job.Options.responseTimeoutSeconds = job.Options.stallSeconds
            = timeout;

    UploadEngine engine(job);
    QEventLoop loop;
    QObject::connect(&engine, &UploadEngine::statusChanged, &loop, [&](const QString &text) {
        out << "status: " << text << '\n';
        out.flush();
    });
    QObject::connect(&engine, &UploadEngine::messageRaised, &loop, [&](const QString &text) {
        out << "message: " << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << '\n';
        out.flush();
    });
    QObject::connect(&engine, &UploadEngine::fileFinished, &loop,
                     [&](const QString &name, UploadEngine::Outcome outcome, const QString &detail) {
                         out << outcomeWord(outcome) << ": " << name;
                         if (!detail.isEmpty())
                             out << " (" << detail << ')';
                         out << '\n';
                         out.flush();
                     });
    QElapsedTimer sinceProgressLine;
    QString lastProgressLine, lastProgressName;
    if (progress)
        QObject::connect(
            &engine, &UploadEngine::fileProgress, &loop, [&](const QString &name, qint64 sent, qint64 total) {
                // Each file's start, then a line whenever the figure changed
                // and the last line is old enough.
                const QString line = SendingText(name, sent, total);
                const bool due = name != lastProgressName || sinceProgressLine.elapsed() >= ProgressLineMs;
                if (line == lastProgressLine || !due)
                    return;
                out << "progress: " << line << '\n';
                out.flush();
                lastProgressLine = line;
                lastProgressName = name;
                sinceProgressLine.start();
            });
    int planned = 0;
    int wouldSend = 0;
    QObject::connect(&engine, &UploadEngine::filePlanned, &loop,
                     [&](const QString &name, bool send, const QString &why) {
                         ++planned;
                         wouldSend += send ? 1 : 0;
                         out << (send ? "would send: " : "would not send: ") << name << " (" << why << ")\n";
                         out.flush();
                     });
    QObject::connect(&engine, &UploadEngine::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Interrupted, the upload is cancelled and ends as it would after
    // Cancel: the connection closed, nothing left behind here.
    InterruptWatch interrupt;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &engine, &UploadEngine::cancel);
    engine.start();
    loop.exec();
    if (const ServerIdentity refused = engine.refusedIdentity(); !refused.isEmpty())
        out << LoadStr(9628).arg(TrustCommandLine(server->Name, refused.Fingerprint)) << '\n';
    if (dryRun && engine.uploadSucceeded()) {
        out << "dry run: " << wouldSend << " of " << planned << " files would be sent; nothing was sent\n";
        return ExitOk;
    }
    if (engine.uploadSucceeded())
        out << "address: " << UploadedPageAddress(SiteAddress(*server), document) << '\n';
    out << engine.outcomeText() << '\n';
    return engine.uploadSucceeded() ? ExitOk : ExitFailure;
}

}  // namespace velmora::cli
