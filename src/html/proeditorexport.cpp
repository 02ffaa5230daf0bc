/*
 * Copies the pictures an exported page uses from the program's page folder to the editor's. Every
 * path is kept below its page folder by PathInside and matched to existing folder names in any
 * letter case. ProEditorExport takes one call per picture and asks the editor's folder again for
 * each copy. The first empty answer sets m_editorGone, after which every later copy is skipped.
 * Destination folders are made as needed, each file is written whole through WriteFileAtomically,
 * and read failures are passed over.
 */
#include "html/proeditorexport.h"

#include "base/atomicfile.h"
#include "base/filecase.h"
#include "base/pathhelpers.h"
#include "styles/stylechunk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

// The last part of a stored name, either separator: graphics\sun.gif -> sun.gif.
QString fileNamePart(const QString &stored)
{
    return QString(stored).replace(WindowsSeparator, NativeSeparator).section(NativeSeparator, -1);
}

}  // namespace

QString PathInside(const QString &root, const QString &relative)
{
    const QString cleanRoot = QDir::cleanPath(root);
    const QString rel = QString(relative).replace(WindowsSeparator, NativeSeparator);
    // An empty or absolute relative path is refused before joining.
    if (rel.isEmpty() || QDir::isAbsolutePath(rel))
        return {};
    const QString path = QDir::cleanPath(JoinPath(cleanRoot, rel));
    const QString prefix = cleanRoot.endsWith(NativeSeparator) ? cleanRoot : cleanRoot + NativeSeparator;
    // The root plus a trailing separator must prefix the cleaned result: "../x" under
    // "/a/HTMLFiles" cleans to "/a/x" and is refused, and "." cleans to the root itself, which
    // lacks the separator, so it is refused too.
    return path.startsWith(prefix) ? path : QString();
}

QString EditorPagesPath(const QString &editorFolder, const QString &relative)
{
    const QString pages = JoinPath(QDir::cleanPath(editorFolder), QString::fromLatin1(PagesFolderName));
    const QString path = PathInside(pages, relative);
    if (path.isEmpty())
        return {};
    // Level by level from the editor's folder: a level that exists in
    // another letter case is used as it is; the first that does not exist
    // at all is spelled as asked, and so is everything after it.
    QString resolved = QDir::cleanPath(editorFolder);
    // The levels below the editor's folder, e.g. "HTMLFiles", "Graphics", "sun.gif". Once one is
    // missing on disk, existing stays false and case lookups stop.
    const QStringList levels = path.mid(resolved.size()).split(NativeSeparator, Qt::SkipEmptyParts);
    bool existing = QFileInfo(resolved).isDir();
    for (const QString &level : levels) {
        const QString asked = JoinPath(resolved, level);
        if (existing && !QFileInfo::exists(asked)) {
            const QString found = ExistingPathAnyCase(asked);
            if (!found.isEmpty()) {
                resolved = found;
                continue;
            }
            existing = false;
        }
        resolved = asked;
    }
    return resolved;
}

bool MakeEditorFolders(const QString &editorFolder)
{
    bool made = true;
    for (const char *folder : {EditorBackgroundsFolder, EditorGraphicsFolder}) {
        const QString path = EditorPagesPath(editorFolder, QString::fromLatin1(folder));
        // Each folder is attempted even after an earlier failure, because made is tested after the
        // mkpath call.
        made = !path.isEmpty() && QDir().mkpath(path) && made;
    }
    return made;
}

ProEditorExport::ProEditorExport(const QString &appFolder, EditorFolderQuery editorFolder)
    : m_appFolder(appFolder), m_editorFolder(std::move(editorFolder))
{ }

QString ProEditorExport::appPath(const QString &relative)
{
    const QString path = PathInside(JoinPath(m_appFolder, QString::fromLatin1(PagesFolderName)), relative);
    return path.isEmpty() ? QString() : m_appFolders.existingPathAnyCase(path);
}

void ProEditorExport::copy(const QString &source, const QString &destination)
{
    if (m_editorGone)
        return;
    // An empty answer marks the editor gone for the rest of the export, so later copies do not ask
    // again.
    const QString editorFolder = m_editorFolder ? m_editorFolder() : QString();
    if (editorFolder.isEmpty()) {
        m_editorGone = true;
        return;
    }
    const QString from = appPath(source);
    const QString to = EditorPagesPath(editorFolder, destination);
    // Missing sources, paths outside either page folder and sources that are not files are skipped
    // without notice.
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile())
        return;
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QDir().mkpath(QFileInfo(to).path());
    WriteFileAtomically(to, bytes);
}

void ProEditorExport::copyImage(const QString &fileName)
{
    const QString name = fileNamePart(fileName);
    // An empty, "." or ".." last part would name a folder rather than a picture.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return;
    copy(QStringLiteral("graphics/") + name, QStringLiteral("Graphics/") + name);
}

void ProEditorExport::copyLogo()
{
    copy(QStringLiteral("Graphics/Button.gif"), QStringLiteral("Graphics/Button.gif"));
}

void ProEditorExport::copyBackground(const TStyleChunk &style)
{
    // A style without a picture has nothing to copy.
    copy(style.Background, style.Background);
}

}  // namespace velmora
