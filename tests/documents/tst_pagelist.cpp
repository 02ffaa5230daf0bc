// The page list's folders, names and captions.
#include "documents/documentformat.h"
#include "documents/pagelist.h"
#include "documents/pagenames.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using velmora::test::ReadTestFile;
using velmora::test::WriteTestFile;

// Lets PageNameCheck be used as a QTest data column.
Q_DECLARE_METATYPE(velmora::PageNameCheck)

class TestPageList : public QObject
{
    Q_OBJECT

private:
    // Writes a page titled "A page" with the Ocean style. Gives back the path only if the document
    // was written, otherwise an empty text.
    QString writePage(const QString &path)
    {
        PageState page;
        page.PageTitle = QStringLiteral("A page");
        const DocumentWriteResult result = WriteDocument(path, page, QStringLiteral("Ocean"));
        return result.DocumentWritten ? path : QString();
    }

private slots:
    void listsTemplatesFirstThenDocuments()
    {
        QTemporaryDir dir;
        const QString templates = dir.filePath(QStringLiteral("template"));
        const QString documents = dir.filePath(QStringLiteral("save"));
        // The template folder holds the extension in two letter cases, a text file and a .bmp. The
        // save folder holds two pages and a stray .qmt.
        for (const char *name :
             {"template/Family.qmt", "template/club.QMT", "template/notes.txt", "template/Family.qmt.bmp",
              "save/Index.qmp", "save/about.qmp", "save/stray.qmt"})
            WriteTestFile(dir.filePath(QString::fromLatin1(name)), "x");
        // A folder named like a page must not be listed.
        QDir().mkpath(dir.filePath(QStringLiteral("save/folder.qmp")));

        const QList<PageListEntry> entries = GetTemplates(templates, documents);
        QStringList captions;
        for (const PageListEntry &entry : entries)
            captions << entry.Caption;
        // Only .qmt files from the template folder and .qmp files from the save folder count, in
        // any letter case. Captions drop the extension. Each group is sorted without regard to
        // case, and templates come before documents.
        QCOMPARE(captions, (QStringList{"club", "Family", "about", "Index"}));
        QCOMPARE(entries[0].Kind, PageKind::Template);
        // Entries carry absolute paths.
        QCOMPARE(entries[1].Path, QFileInfo(templates + "/Family.qmt").absoluteFilePath());
        QCOMPARE(entries[2].Kind, PageKind::Document);
        QCOMPARE(entries[3].Path, QFileInfo(documents + "/Index.qmp").absoluteFilePath());

        // Folders that do not exist give an empty list.
        QVERIFY(GetTemplates(dir.filePath("none"), dir.filePath("nothing")).isEmpty());
    }

    void checksNewNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<PageNameCheck>("verdict");
        QTest::newRow("a new name") << "Home" << PageNameCheck::Accepted;
        // Blanks around a name do not refuse it.
        QTest::newRow("blanks kept around a name") << "  Home " << PageNameCheck::Accepted;
        QTest::newRow("the same name") << "Index" << PageNameCheck::Unchanged;
        // Unchanged is only for the exact same text; another letter case counts as a new name.
        QTest::newRow("another letter case") << "index" << PageNameCheck::Accepted;
        QTest::newRow("empty") << "" << PageNameCheck::Blank;
        QTest::newRow("blanks and a tab") << " \t " << PageNameCheck::Blank;
        // Adds one Refused row for each character in RefusedPageNameCharacters, placed between a
        // and b.
        for (const QChar c : RefusedPageNameCharacters)
            QTest::newRow(qPrintable(QStringLiteral("with %1").arg(c)))
                << QStringLiteral("a%1b").arg(c) << PageNameCheck::Refused;
    }

    void checksNewNames()
    {
        QFETCH(QString, typed);
        QFETCH(PageNameCheck, verdict);
        // The current name in every row is "Index".
        QCOMPARE(CheckNewPageName(QStringLiteral("Index"), typed), verdict);
    }

    void renameTakesTheThumbnailAlong()
    {
        QTemporaryDir dir;
        const QString index = writePage(dir.filePath("Index.qmp"));
        WriteTestFile(ThumbnailPath(index), "picture");

        const QString home = RenamePageFile(index, QStringLiteral("Home"));
        // The new name keeps the folder and the .qmp extension.
        QCOMPARE(home, dir.filePath("Home.qmp"));
        QVERIFY(!QFileInfo::exists(index));
        QVERIFY(!QFileInfo::exists(ThumbnailPath(index)));
        // The thumbnail moves with the page, keeping its bytes, to the new name plus .bmp.
        QCOMPARE(ReadTestFile(dir.filePath("Home.qmp.bmp")), QByteArray("picture"));
    }

    void renameToATakenNameChangesNothing()
    {
        QTemporaryDir dir;
        const QString index = writePage(dir.filePath("Index.qmp"));
        const QString home = writePage(dir.filePath("Home.qmp"));
        WriteTestFile(ThumbnailPath(index), "index picture");
        WriteTestFile(ThumbnailPath(home), "home picture");
        const QByteArray homeBytes = ReadTestFile(home);

        // Renaming onto an existing page gives an empty text and leaves both pages and both
        // thumbnails unchanged.
        QCOMPARE(RenamePageFile(index, QStringLiteral("Home")), QString());
        QCOMPARE(ReadTestFile(home), homeBytes);
        QCOMPARE(ReadTestFile(ThumbnailPath(home)), QByteArray("home picture"));
        QCOMPARE(ReadTestFile(ThumbnailPath(index)), QByteArray("index picture"));
        // A source that does not exist also gives an empty text.
        QCOMPARE(RenamePageFile(dir.filePath("Gone.qmp"), QStringLiteral("Here")), QString());
    }

    void deleteRemovesPageAndThumbnail()
    {
        QTemporaryDir dir;
        const QString index = writePage(dir.filePath("Index.qmp"));
        WriteTestFile(ThumbnailPath(index), "picture");
        QVERIFY(DeletePageFile(index));
        QVERIFY(!QFileInfo::exists(index));
        QVERIFY(!QFileInfo::exists(ThumbnailPath(index)));
        // Deleting an already deleted page still returns true.
        QVERIFY(DeletePageFile(index));  // nothing left to delete
    }

    void captionsAndTexts()
    {
        // The caption uses the file name with its extension, not the full path. An empty path
        // falls back to the given text.
        QCOMPARE(DocumentCaption("Quomar Velmora", "/home/u/save/Index.qmp", "Untitled"),
                 QStringLiteral("Quomar Velmora - Index.qmp"));
        QCOMPARE(DocumentCaption("Quomar Velmora", QString(), "Untitled"),
                 QStringLiteral("Quomar Velmora - Untitled"));
        QCOMPARE(DeleteQuestion("Delete the file", "Index"), QStringLiteral("Delete the file \"Index\"?"));
        // Only the last extension is replaced, so My.Page.qmp becomes My.Page.html in the HTML
        // folder.
        QCOMPARE(PageHTMLPath("/h/HTMLFiles", "/h/save/My.Page.qmp"),
                 QStringLiteral("/h/HTMLFiles/My.Page.html"));
    }
};

QTEST_GUILESS_MAIN(TestPageList)
#include "tst_pagelist.moc"
