/*
 * Carries out the hand-off in order. It asks for the editor's folder, derives the target page
 * file, gets consent to replace an existing file, and generates the page while ProEditorExport
 * copies its pictures. It then rewrites picture references to match the disk, writes the file, and
 * asks for the folder again for the report. Each return leaves an outcome in HandOffResult:
 * EditorGone by default, Declined, NotWritten with a string-table message, or Exported with the
 * report.
 */
#include "html/proeditorhandoff.h"

#include "base/filecase.h"
#include "base/htmlfilewriter.h"
#include "base/pathhelpers.h"
#include "base/stringtable.h"
#include "html/pagegenerator.h"
#include "styles/stylechunk.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString HandOffTargetPath(const QString &editorFolder, const QString &docFileName)
{
    // E.g. "/home/u/site.doc" gives "site" and the target ".../HTMLFiles/site.html". A name that
    // is empty after stripping gives "".
    const QString name = StripExtension(QFileInfo(docFileName).fileName());
    if (name.isEmpty())
        return {};
    return EditorPagesPath(editorFolder, name + QStringLiteral(".html"));
}

QString HandOffOverwriteQuestion(const QString &target)
{
    return QStringLiteral("The HTML file ") + shown(target)
           + QStringLiteral(" already exists. Do you wish to overwrite it?");
}

QString HandOffReport(const QString &target, const QString &editorFolder, const TStyleChunk *style)
{
    QString report = QStringLiteral("The HTML file ") + shown(target)
                     + QStringLiteral(" has been created and can now be opened within Quomar Professional.\n")
                     + QStringLiteral("Any related images have been copied to the ")
                     + shown(EditorPagesPath(editorFolder, QString::fromLatin1(EditorGraphicsFolder)))
                     + QStringLiteral(" directory.");
    if (style) {
        report += QStringLiteral("\nThe background image ") + style->Name
                  + QStringLiteral(" has been copied to the ")
                  + shown(EditorPagesPath(editorFolder, QString::fromLatin1(EditorBackgroundsFolder)))
                  + QStringLiteral(" directory.");
    }
    return report;
}

HandOffResult HandOffToEditor(const HandOffPage &page, const QString &appFolder,
                              const EditorFolderQuery &editorFolder, const OverwriteQuestion &mayOverwrite)
{
    HandOffResult result;
    const QString folder = editorFolder ? editorFolder() : QString();
    // No folder: the default EditorGone outcome is returned, with no target.
    if (folder.isEmpty())
        return result;
    result.target = HandOffTargetPath(folder, page.docFileName);
    if (result.target.isEmpty()) {
        result.outcome = HandOffOutcome::NotWritten;
        result.text = LoadStr(9805).arg(shown(page.docFileName));
        return result;
    }
    // Only a file is offered for replacing; anything else in its place
    // makes the write fail, which is reported.
    const QFileInfo existing(result.target);
    // Without a question callback, an existing file is kept and the outcome is Declined.
    if (existing.exists() && !existing.isDir()
        && !(mayOverwrite && mayOverwrite(HandOffOverwriteQuestion(result.target)))) {
        result.outcome = HandOffOutcome::Declined;
        return result;
    }

    ProEditorExport pictures(appFolder, editorFolder);
    QString html = BuildPageHTML(page.title, page.blocks, page.style, page.logo, true, &pictures);
    // The editor stopped answering during the picture copies, so the page file is not written and
    // the outcome stays EditorGone.
    if (pictures.editorGone())
        return result;
    // The links name the pictures as the generator spells them (graphics/,
    // lower-case backgrounds); on a disk where letter case counts they are
    // pointed at the copies as they are named there.
    html = ReferencesAsOnDisk(html, QFileInfo(result.target).path());

    QString error;
    if (!WriteHtmlFile(result.target, html, &error)) {
        result.outcome = HandOffOutcome::NotWritten;
        result.text = LoadStr(9806).arg(shown(result.target), error);
        return result;
    }
    // The report names the folders as the editor gives them now.
    const QString reportFolder = editorFolder();
    // An empty answer here returns EditorGone with the target set, after the file has been
    // written.
    if (reportFolder.isEmpty())
        return result;
    result.outcome = HandOffOutcome::Exported;
    result.text = HandOffReport(result.target, reportFolder, page.style);
    return result;
}

}  // namespace velmora
