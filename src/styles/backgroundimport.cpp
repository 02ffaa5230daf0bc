#include "styles/backgroundimport.h"

#include "base/atomicfile.h"
#include "base/pathhelpers.h"
#include "base/stringtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

constexpr int CannotCopyText = 9154;

ImportedBackground refused(const QString &chosenPath, const QString &why)
{
    ImportedBackground result;
    result.error = LoadStr(CannotCopyText).arg(QDir::toNativeSeparators(chosenPath), why);
    return result;
}

}  // namespace

QString BackgroundFileFilter()
{
    // The background goes to the page as it is: only what every browser shows.
    return QStringLiteral("Web Pictures|*.jpg;*.jpeg;*.png;*.gif;*.webp|"
                          "JPG Files (*.jpg)|*.jpg;*.jpeg|PNG Files (*.png)|*.png|GIF Files (*.gif)|*.gif|"
                          "WebP Files (*.webp)|*.webp");
}

ImportedBackground ImportBackground(const QString &chosenPath, const QString &htmlFolder,
                                    const QString &backgroundsFolder)
{
    const QFileInfo chosen(chosenPath);
    QFile source(chosenPath);
    if (!source.open(QIODevice::ReadOnly))
        return refused(chosenPath, source.errorString());
    // A missing folder shows in the write's own error below.
    QDir().mkpath(backgroundsFolder);

    ImportedBackground result;
    const bool inFolder
        = chosen.absoluteDir().canonicalPath() == QFileInfo(backgroundsFolder).canonicalFilePath();
    // A picture of the backgrounds folder keeps its name, whatever its case.
    result.diskPath = JoinPath(backgroundsFolder, inFolder ? chosen.fileName() : chosen.fileName().toLower());
    if (!inFolder && QFileInfo(result.diskPath).canonicalFilePath() != chosen.canonicalFilePath()) {
        QString error;
        if (!WriteFileAtomically(result.diskPath, source.readAll(), &error))
            return refused(chosenPath, error);
        result.copied = true;
    }
    result.ok = true;
    const QString relative
        = MakeRelativePath(JoinPath(htmlFolder, QStringLiteral("shouser")), result.diskPath, NativeSeparator);
    result.storedName = QString(relative).replace(NativeSeparator, WindowsSeparator);
    return result;
}

}  // namespace velmora
