// The recovery file follows the page: kept soon after a change and when its
// keeper goes with changes unsaved, gone after a save, another page or a
// normal close; it reads back as the page with its own file's name.
#include "documents/documentformat.h"
#include "documents/recoverykeeper.h"
#include "model/pagedocument.h"
#include "model/webchunk.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

class TestRecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void keptSoonAfterAChange_data();
    void keptSoonAfterAChange();
    void goneWhenNothingIsLeftToRecover_data();
    void goneWhenNothingIsLeftToRecover();
    void keptWhenTheKeeperGoesWithChanges();
};

namespace {

void changePage(PageDocument &page, const QString &how)
{
    if (how == "title") {
        page.setTitle("A new title");
    } else if (how == "block") {
        auto heading = NewChunk(bkHeading);
        heading->Heading()->Text = "Hello";
        page.insertBlock(0, std::move(heading));
    } else if (how == "style") {
        page.setStyle("Ocean");
    }
}

}  // namespace

void TestRecoveryFile::keptSoonAfterAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("source");  // the page's own file
    QTest::newRow("title of a saved page") << "title"
                                           << "save/Garden.qmp";
    QTest::newRow("block of a new page") << "block"
                                         << "";
    QTest::newRow("style") << "style"
                           << "save/Garden.qmp";
}

void TestRecoveryFile::keptSoonAfterAChange()
{
    QFETCH(QString, change);
    QFETCH(QString, source);
    TempHome home;
    PageDocument page;
    page.setFileName(source.isEmpty() ? QString() : home.home() + '/' + source);
    page.setTitle("Garden");
    page.setModified(false);
    RecoveryKeeper keeper(page, home.home());
    QVERIFY(!keeper.file().exists());

    QElapsedTimer clock;
    clock.start();
    changePage(page, change);
    QTRY_VERIFY_WITH_TIMEOUT(keeper.file().exists(), 5000);
    QVERIFY(clock.elapsed() < 2500);

    PageState kept;
    const DocumentReadResult read = ReadDocument(keeper.file().documentFile(), kept);
    QVERIFY(read.Stop == DocumentStop::None);
    QCOMPARE(kept.PageTitle, page.title());
    QCOMPARE(int(kept.BlockList.size()), page.blockCount());
    QCOMPARE(read.StyleName, page.styleName());
    QCOMPARE(keeper.file().sourceDocument(), page.fileName());
    QCOMPARE(keeper.file().pageName(), source.isEmpty() ? page.title() : QString("Garden"));
}

void TestRecoveryFile::goneWhenNothingIsLeftToRecover_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("saved") << "saved";
    QTest::newRow("another page opened") << "replaced";
    QTest::newRow("closed normally") << "closed";
}

void TestRecoveryFile::goneWhenNothingIsLeftToRecover()
{
    QFETCH(QString, event);
    TempHome home;
    PageDocument page;
    RecoveryKeeper keeper(page, home.home());
    changePage(page, "block");
    keeper.keepNow();
    QVERIFY(keeper.file().exists());

    if (event == "saved") {
        page.setModified(false);
    } else if (event == "replaced") {
        page.replacePage({}, "Other");
        page.setModified(false);
    } else {
        keeper.discard();
    }
    QVERIFY(!keeper.file().exists());
    QVERIFY(!QFile::exists(keeper.file().sourceFile()));
    QTest::qWait(2 * RecoveryKeeper::DelayMs);  // nothing comes back on its own
    QVERIFY(!keeper.file().exists());
}

// The program told to terminate destroys the window without closing it:
// the changes of the last moment are kept on the way out.
void TestRecoveryFile::keptWhenTheKeeperGoesWithChanges()
{
    TempHome home;
    PageDocument page;
    QString file;
    {
        RecoveryKeeper keeper(page, home.home());
        file = keeper.file().documentFile();
        changePage(page, "title");
        QVERIFY(!QFile::exists(file));  // not yet: the timer has not run
    }
    PageState kept;
    ReadDocument(file, kept);
    QCOMPARE(kept.PageTitle, QString("A new title"));
}

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
