#include "documents/recoveryfile.h"

#include "base/atomicfile.h"
#include "documents/documentformat.h"
#include "model/pagedocument.h"

#include <QFile>
#include <QFileInfo>

namespace velmora {

RecoveryFile::RecoveryFile(const QString &home, int slot)
{
    // Slot 1 keeps the names the files have always had, so that changes
    // kept by an older version are still found.
    const QString stem
        = home + (slot == 1 ? QStringLiteral("/.recovery") : QStringLiteral("/.recovery-%1").arg(slot));
    m_document = stem + QStringLiteral(".qmp");
    m_source = stem + QStringLiteral(".source");
    m_lock = stem + QStringLiteral(".lock");
}

bool RecoveryFile::write(const PageDocument &page, QString *error) const
{
    if (!WriteFileAtomically(m_source, page.fileName().toUtf8(), error))
        return false;
    const DocumentWriteResult written = WriteDocument(m_document, page.state(), page.styleName());
    if (!written.DocumentWritten && error)
        *error = written.Error;
    return written.DocumentWritten;
}

bool RecoveryFile::exists() const
{
    return QFileInfo(m_document).isFile();
}

QString RecoveryFile::sourceDocument() const
{
    QFile source(m_source);
    return source.open(QIODevice::ReadOnly) ? QString::fromUtf8(source.readAll()) : QString();
}

QDateTime RecoveryFile::writtenAt() const
{
    return QFileInfo(m_document).lastModified();
}

QString RecoveryFile::pageName() const
{
    const QString source = sourceDocument();
    if (!source.isEmpty())
        return QFileInfo(source).completeBaseName();
    PageState page;
    ReadDocument(m_document, page);
    return page.PageTitle;
}

void RecoveryFile::remove() const
{
    // The document first: without it, a source left behind means nothing.
    QFile::remove(m_document);
    QFile::remove(m_source);
}

}  // namespace velmora
