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

#include <QDateTime>
#include <QString>

namespace velmora {

class PageDocument;

class RecoveryFile
{
public:
    explicit RecoveryFile(const QString &home);

    QString documentFile() const { return m_document; }
    QString sourceFile() const { return m_source; }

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
};

}  // namespace velmora
