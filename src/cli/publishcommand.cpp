// velmora-cli publish DOC.qmp --server NAME [--server NAME2 ...] [--all] [--dry-run]
//                     [--no-logo] [--fit-phones] [--timeout SECONDS] [--progress] [--home DIR]
//                     [--settings FILE]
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
//
// --server given more than once sends the page to each of those servers,
// side by side (MultiPublish); one that fails does not stop the others.
// Every line about one server then starts with its name in brackets
// ("[Home] sent: MyPage.html", "[Home] address: http://..."), each
// server's outcome line too, and the last line says who got the page and
// who did not ("Sent to Home; Club failed: ..."); the exit code is 0 only
// when every server got it.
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
#include "publish/multipublish.h"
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
    = "usage: velmora-cli publish DOC.qmp --server NAME [--server NAME2 ...] [--all] [--dry-run]\n"
      "                           [--no-logo] [--fit-phones] [--timeout SECONDS] [--progress]\n"
      "                           [--home DIR] [--settings FILE]\n";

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
    QString document;
    QStringList serverNames;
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
                // The same server named twice gets the page once.
                if (!serverNames.contains(value))
                    serverNames << value;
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
    if (document.isEmpty() || serverNames.isEmpty() || serverNames.contains(QString()))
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
    QList<tWWWServerType1> chosen;
    for (const QString &serverName : std::as_const(serverNames)) {
        const auto server = std::find_if(servers.begin(), servers.end(),
                                         [&](const tWWWServerType1 &s) { return s.Name == serverName; });
        if (server == servers.end()) {
            err << "velmora-cli publish: there is no server named \"" << serverName << "\"\n";
            return ExitFailure;
        }
        chosen << *server;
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

    QList<UploadJob> jobs;
    const ISPList presets = LoadISPList();
    const QList<ResourceDetail> resources = CollectResources(pageFile, HTMLFolder());
    for (const tWWWServerType1 &server : std::as_const(chosen)) {
        UploadJob job = PageUploadJob(server, presets, document, HTMLFolder(), resources);
        job.SendEveryFile = everyFile;
        job.DryRun = dryRun;
        job.RemovePersonalData = ReadPictureSettings(SettingsStore::shared()).RemovePersonalData;
        if (timeout > 0)
            job.Options.connectTimeoutSeconds = job.Options.responseTimeoutSeconds = job.Options.stallSeconds
                = timeout;
        jobs << job;
    }

    MultiPublish publish(jobs);
    QEventLoop loop;
    const bool several = jobs.size() > 1;
    // Lines about one server carry its name when there are several.
    const auto line = [&](int index) -> QTextStream & {
        if (several)
            out << '[' << chosen.at(index).Name << "] ";
        return out;
    };
    struct ProgressLines {
        QElapsedTimer since;
        QString last, lastName;
    };
    QList<ProgressLines> progressLines(jobs.size());
    QList<int> planned(jobs.size(), 0), wouldSend(jobs.size(), 0);
    for (int index = 0; index < jobs.size(); ++index) {
        UploadEngine *engine = publish.engine(index);
        QObject::connect(engine, &UploadEngine::statusChanged, &loop, [&, index](const QString &text) {
            line(index) << "status: " << text << '\n';
            out.flush();
        });
        QObject::connect(engine, &UploadEngine::messageRaised, &loop, [&, index](const QString &text) {
            line(index) << "message: " << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                        << '\n';
            out.flush();
        });
        QObject::connect(
            engine, &UploadEngine::fileFinished, &loop,
            [&, index](const QString &name, UploadEngine::Outcome outcome, const QString &detail) {
                line(index) << outcomeWord(outcome) << ": " << name;
                if (!detail.isEmpty())
                    out << " (" << detail << ')';
                out << '\n';
                out.flush();
            });
        if (progress)
            QObject::connect(engine, &UploadEngine::fileProgress, &loop,
                             [&, index](const QString &name, qint64 sent, qint64 total) {
                                 // Each file's start, then a line whenever the figure
                                 // changed and the last line is old enough.
                                 ProgressLines &lines = progressLines[index];
                                 const QString text = SendingText(name, sent, total);
                                 const bool due
                                     = name != lines.lastName || lines.since.elapsed() >= ProgressLineMs;
                                 if (text == lines.last || !due)
                                     return;
                                 line(index) << "progress: " << text << '\n';
                                 out.flush();
                                 lines.last = text;
                                 lines.lastName = name;
                                 lines.since.start();
                             });
        QObject::connect(engine, &UploadEngine::filePlanned, &loop,
                         [&, index](const QString &name, bool send, const QString &why) {
                             ++planned[index];
                             wouldSend[index] += send ? 1 : 0;
                             line(index) << (send ? "would send: " : "would not send: ") << name << " ("
                                         << why << ")\n";
                             out.flush();
                         });
    }
    QObject::connect(&publish, &MultiPublish::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Interrupted, the uploads are cancelled and end as they would after
    // Cancel: the connections closed, nothing left behind here.
    InterruptWatch interrupt;
    QObject::connect(&interrupt, &InterruptWatch::interrupted, &publish, &MultiPublish::cancel);
    publish.start();
    loop.exec();

    for (int index = 0; index < jobs.size(); ++index) {
        const UploadEngine *engine = publish.engine(index);
        if (const ServerIdentity refused = engine->refusedIdentity(); !refused.isEmpty())
            line(index) << LoadStr(9628).arg(TrustCommandLine(chosen.at(index).Name, refused.Fingerprint))
                        << '\n';
        if (dryRun && engine->uploadSucceeded()) {
            line(index) << "dry run: " << wouldSend[index] << " of " << planned[index]
                        << " files would be sent; nothing was sent\n";
            continue;
        }
        if (publish.succeeded(index))
            line(index) << "address: " << UploadedPageAddress(SiteAddress(chosen.at(index)), document)
                        << MissingSiteAddressText(chosen.at(index)) << '\n';
        line(index) << engine->outcomeText() << '\n';
    }
    if (several && !dryRun)
        out << publish.outcomeText() << '\n';
    return publish.allSucceeded() ? ExitOk : ExitFailure;
}

}  // namespace velmora::cli
