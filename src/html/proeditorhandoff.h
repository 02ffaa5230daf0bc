#pragma once
// Handing a saved page to the professional editor: the page is generated
// afresh from its blocks (hand edits of the HTML text are not taken) and
// written as <document name>.html into the editor's page folder, with the
// pictures it uses beside it, for the user to open in the editor. An
// existing file of that name is replaced only when the user agrees.

#include "html/proeditorexport.h"
#include "model/webchunk.h"

#include <functional>
#include <memory>
#include <QString>
#include <vector>

namespace velmora {

struct TStyleChunk;

// The page as the main window holds it at the moment of the hand-off.
struct HandOffPage {
    QString title;
    const std::vector<std::unique_ptr<TWebChunk>> &blocks;
    const TStyleChunk *style = nullptr;  // null for "[None]"
    bool logo = true;
    QString docFileName;  // the saved document
};

enum class HandOffOutcome {
    Exported,    // the page is written; `text` is the report
    Declined,    // the file existed and the user kept it: nothing written
    NotWritten,  // the page file could not be written; `text` says why
    EditorGone,  // the editor did not answer: nothing more was done
};

struct HandOffResult {
    HandOffOutcome outcome = HandOffOutcome::EditorGone;
    QString target;  // the page file in the editor's folder
    QString text;
};

// Asks whether the existing page file may be replaced (the question is
// given whole); true for yes.
using OverwriteQuestion = std::function<bool(const QString &question)>;

// The page file for the document `docFileName`: its name without folder and
// extension, plus ".html", in the editor's page folder.
QString HandOffTargetPath(const QString &editorFolder, const QString &docFileName);

// The question asked before an existing page file is replaced.
QString HandOffOverwriteQuestion(const QString &target);

// The report of a written page: two lines, and a third naming the style's
// background when a style is chosen.
QString HandOffReport(const QString &target, const QString &editorFolder, const TStyleChunk *style);

// Writes the page and its pictures into the editor's folders. `appFolder`
// is the program's own folder, where the pictures are taken from.
HandOffResult HandOffToEditor(const HandOffPage &page, const QString &appFolder,
                              const EditorFolderQuery &editorFolder, const OverwriteQuestion &mayOverwrite);

}  // namespace velmora
