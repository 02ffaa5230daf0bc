#pragma once
// The unsaved changes of the page, kept in the home folder so that a crash,
// a kill or a lost session costs at most the last seconds of work.
//
// Two files: ".recovery.qmp", the page in the document format, and
// ".recovery.source", the path of the page's own document ("" for a page
// never saved). Each is replaced whole; the source is written first, so
// that a recovery document always has the source it was written with or
// an older one for the same page. A recovery document is what counts: no
// document, nothing to recover.
//
// Each running copy of the program keeps its changes in a slot of its own
// (see RecoverySlot): slot 1 has the names above, slot n the names
// ".recovery-n.qmp", ".recovery-n.source". A default-made file names no
// slot: it never exists.

#include <QDateTime>
#include <QString>

namespace velmora {

class PageDocument;

class RecoveryFile
{
public:
    RecoveryFile() = default;
    explicit RecoveryFile(const QString &home, int slot = 1);

    QString documentFile() const { return m_document; }
    QString sourceFile() const { return m_source; }
    // The lock the running copy holds on the slot.
    QString lockFile() const { return m_lock; }

    // False, with `error`, when the page could not be kept.
    bool write(const PageDocument &page, QString *error = nullptr) const;
    bool exists() const;
    // The page's own document ("" for a page never saved) and when the
    // changes were kept.
    QString sourceDocument() const;
    QDateTime writtenAt() const;
    // What the user is told the page is: its document's name, else its title.
    QString pageName() const;
    void remove() const;

private:
    QString m_document;
    QString m_source;
    QString m_lock;
};

}  // namespace velmora
