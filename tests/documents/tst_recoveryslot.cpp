// Each running copy keeps its changes in a recovery slot of its own: a copy
// never sees, overwrites or removes another running copy's changes, and the
// changes a copy left behind are offered to the next copy that starts.
// Two keepers in this process behave as two copies: a lock held by a live
// process counts as held.
#include "documents/documentformat.h"
#include "documents/recoverykeeper.h"
#include "model/pagedocument.h"
#include "support/testsupport.h"

#include <algorithm>
#include <memory>
#include <QFileInfo>
#include <QTest>
#include <vector>

using namespace velmora;
using namespace velmora::test;

class TestRecoverySlot : public QObject
{
    Q_OBJECT

private slots:
    void eachCopyClaimsItsOwnSlot_data();
    void eachCopyClaimsItsOwnSlot();
    void copiesKeepAndRemoveOnlyTheirOwnChanges();
    void changesOfAnOlderVersionAreFound();
    void withoutASlotNothingIsKept();
};

namespace {

// One running copy: its page and the keeper of its changes.
struct Copy {
    explicit Copy(const QString &home) : keeper(page, home) { }
    // An unsaved change, kept at once.
    void change(const QString &title)
    {
        page.setTitle(title);
        keeper.keepNow();
    }
    PageDocument page;
    RecoveryKeeper keeper;
};

QString keptTitle(const RecoveryFile &file)
{
    PageState kept;
    ReadDocument(file.documentFile(), kept);
    return kept.PageTitle;
}

}  // namespace

void TestRecoverySlot::eachCopyClaimsItsOwnSlot_data()
{
    // Copies start one after the other on an empty home, so copy n has slot
    // n; each changes its page to "page n". The first `running` copies keep
    // running; of the others (at least one), those in `gone` go with their
    // changes unsaved, the rest close normally. Then one more copy starts.
    QTest::addColumn<int>("running");
    QTest::addColumn<QList<int>>("gone");
    QTest::addColumn<QString>("claimed");  // its recovery document
    QTest::addColumn<QString>("offered");  // the page it finds there, "" for none
    QTest::newRow("first copy") << 0 << QList<int>{} << ".recovery.qmp"
                                << "";
    QTest::newRow("one copy running") << 1 << QList<int>{} << ".recovery-2.qmp"
                                      << "";
    QTest::newRow("two copies running") << 2 << QList<int>{} << ".recovery-3.qmp"
                                        << "";
    QTest::newRow("first copy gone with changes") << 0 << QList<int>{1} << ".recovery.qmp"
                                                  << "page 1";
    QTest::newRow("second gone, first running") << 1 << QList<int>{2} << ".recovery-2.qmp"
                                                << "page 2";
    QTest::newRow("second gone, first closed") << 0 << QList<int>{2} << ".recovery-2.qmp"
                                               << "page 2";
}

void TestRecoverySlot::eachCopyClaimsItsOwnSlot()
{
    QFETCH(int, running);
    QFETCH(QList<int>, gone);
    QFETCH(QString, claimed);
    QFETCH(QString, offered);
    TempHome home;
    std::vector<std::unique_ptr<Copy>> copies;
    const int started
        = std::max(running + 1, gone.isEmpty() ? 0 : *std::max_element(gone.begin(), gone.end()));
    for (int n = 1; n <= started; ++n) {
        copies.push_back(std::make_unique<Copy>(home.home()));
        copies.back()->change(QStringLiteral("page %1").arg(n));
    }
    for (int n = started; n > running; --n) {
        if (!gone.contains(n))
            copies[n - 1]->keeper.discard();
        copies.pop_back();
    }

    Copy next(home.home());
    const RecoveryFile &file = next.keeper.file();
    QCOMPARE(QFileInfo(file.documentFile()).fileName(), claimed);
    QCOMPARE(file.exists(), !offered.isEmpty());
    if (!offered.isEmpty())
        QCOMPARE(file.pageName(), offered);
    // The running copies still have their own changes.
    for (int n = 1; n <= running; ++n)
        QCOMPARE(keptTitle(copies[n - 1]->keeper.file()), QStringLiteral("page %1").arg(n));
}

// Two copies change their pages: each keeps its own, and a normal close of
// one leaves the other's changes where they are.
void TestRecoverySlot::copiesKeepAndRemoveOnlyTheirOwnChanges()
{
    TempHome home;
    Copy first(home.home());
    auto second = std::make_unique<Copy>(home.home());
    first.change("first page");
    second->change("second page");
    QCOMPARE(keptTitle(first.keeper.file()), QString("first page"));
    QCOMPARE(keptTitle(second->keeper.file()), QString("second page"));

    const RecoveryFile secondFile = second->keeper.file();
    second->keeper.discard();
    second.reset();
    QVERIFY(!secondFile.exists());
    QVERIFY(first.keeper.file().exists());
    QCOMPARE(keptTitle(first.keeper.file()), QString("first page"));
}

// Changes kept by a version that knew one recovery file only, under the
// names it used, are offered by the first copy that starts.
void TestRecoverySlot::changesOfAnOlderVersionAreFound()
{
    TempHome home;
    PageState page;
    page.PageTitle = "Old changes";
    QVERIFY(WriteDocument(home.home() + "/.recovery.qmp", page, QString()).DocumentWritten);
    const QString source = home.home() + "/save/Garden.qmp";
    WriteTestFile(home.home() + "/.recovery.source", source.toUtf8());

    Copy copy(home.home());
    QVERIFY(copy.keeper.file().exists());
    QCOMPARE(copy.keeper.file().sourceDocument(), source);
    QCOMPARE(keptTitle(copy.keeper.file()), QString("Old changes"));
}

// A home where no lock can be made (here a path through a plain file): the
// page works as ever, nothing is kept and nothing is offered.
void TestRecoverySlot::withoutASlotNothingIsKept()
{
    TempHome home;
    const QString plain = home.home() + "/plain";
    WriteTestFile(plain, "not a folder");
    const auto homeFiles = [&] { return QDir(home.home()).entryList(QDir::Files | QDir::Hidden); };
    const QStringList before = homeFiles();
    {
        Copy copy(plain + "/home");
        copy.change("Unkept");
        QCOMPARE(copy.page.title(), QString("Unkept"));
        QVERIFY(!copy.keeper.file().exists());
        copy.keeper.discard();
        copy.change("Unkept again");  // goes with changes unsaved
    }
    QCOMPARE(homeFiles(), before);
    QCOMPARE(ReadTestFile(plain), QByteArray("not a folder"));
}

QTEST_GUILESS_MAIN(TestRecoverySlot)
#include "tst_recoveryslot.moc"
