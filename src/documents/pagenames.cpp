/*
 * Checks a proposed page name and builds the window caption, delete question and HTML path shown
 * for a page. CheckNewPageName tests in order blank, refused character, then unchanged, so a blank
 * name is reported as Blank even when it equals the old one.
 */
#include "documents/pagenames.h"

#include "base/pathhelpers.h"

#include <QFileInfo>

namespace velmora {

bool ContainsRefusedCharacter(const QString &name)
{
    for (const QChar c : name) {
        if (RefusedPageNameCharacters.contains(c))
            return true;
    }
    return false;
}

PageNameCheck CheckNewPageName(const QString &oldName, const QString &newName)
{
    bool blank = true;
    for (const QChar c : newName) {
        // Any character above space counts; a name of only spaces, tabs or other control
        // characters is blank, as is an empty one.
        if (c > u' ') {
            blank = false;
            break;
        }
    }
    if (blank)
        return PageNameCheck::Blank;
    if (ContainsRefusedCharacter(newName))
        return PageNameCheck::Refused;
    if (newName == oldName)
        return PageNameCheck::Unchanged;
    return PageNameCheck::Accepted;
}

QString DocumentCaption(const QString &applicationTitle, const QString &docFileName, const QString &untitled)
{
    const QString name = docFileName.isEmpty() ? untitled : QFileInfo(docFileName).fileName();
    return applicationTitle + QStringLiteral(" - ") + name;
}

QString DeleteQuestion(const QString &question, const QString &caption)
{
    return question + QStringLiteral(" \"") + caption + QStringLiteral("\"?");
}

QString PageHTMLPath(const QString &htmlFolder, const QString &docFileName)
{
    return JoinPath(htmlFolder, StripExtension(QFileInfo(docFileName).fileName()) + QStringLiteral(".html"));
}

}  // namespace velmora
