#pragma once
// Page names as the user types them (renaming in the page list) and as the
// window caption shows them.

#include <QString>

namespace velmora {

// The characters a page name cannot contain: a file name could not hold
// them, and "/" or "\" would take the page out of its folder.
inline const QString RefusedPageNameCharacters = QStringLiteral("/\\:*?\"<>|");

bool ContainsRefusedCharacter(const QString &name);

// The verdict on a new name typed over `oldName`.
enum class PageNameCheck {
    Accepted,   // rename the page
    Unchanged,  // the same name: nothing to do
    Blank,      // blank throughout: the old name comes back
    Refused,    // a refused character: say so (message 5082), the old name comes back
};

// Blanks and control characters at either end do not make a name, but a
// name that has other characters keeps them as typed.
PageNameCheck CheckNewPageName(const QString &oldName, const QString &newName);

// "Quomar Velmora - Index.qmp", or with no file name "Quomar Velmora - "
// followed by `untitled`.
QString DocumentCaption(const QString &applicationTitle, const QString &docFileName, const QString &untitled);

// The delete question: the text of message 5080, then ' "Index"?'.
QString DeleteQuestion(const QString &question, const QString &caption);

// The HTML file of the document `docFileName`: the document's file name
// without its extension, plus ".html", in `htmlFolder`.
QString PageHTMLPath(const QString &htmlFolder, const QString &docFileName);

}  // namespace velmora
