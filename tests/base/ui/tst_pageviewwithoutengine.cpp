// A page view whose engine module cannot be found: it says why instead of
// showing a page, and every load ends at once as failed, so nothing waits
// for a page that will never come.
#include "base/ui/loadablemodule.h"
#include "base/ui/pageengine.h"
#include "base/ui/pageview.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

class TestPageViewWithoutEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_emptyFolder.isValid());
        LoadableModule::setSearchFoldersForTest({m_emptyFolder.path()});
    }

    void saysWhyNothingShows()
    {
        test::TempHome home;
        PageView view;
        QVERIFY(!view.hasEngine());
        QVERIFY(view.engineProblem().contains(QLatin1String(PageEngineModuleFile)));
        QVERIFY(view.engineProblem().contains(m_emptyFolder.path()));
        auto *label = view.findChild<QLabel *>(QStringLiteral("lblEngineProblem"));
        QVERIFY(label);
        QVERIFY(label->text().contains(view.engineProblem()));
    }

    void loadsEndAsFailed()
    {
        test::TempHome home;
        PageView view;
        QSignalSpy loaded(&view, &PageView::pageLoaded);
        view.showHtml(QStringLiteral("<HTML><BODY>Hello</BODY></HTML>"),
                      home.path(QStringLiteral("page.html")));
        QVERIFY(view.isLoading());
        QVERIFY(view.waitForLoad(5000));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(!view.lastLoadSucceeded());
        QVERIFY(!view.waitForPaint(5000));

        view.showFile(home.path(QStringLiteral("page.html")));
        QVERIFY(view.waitForLoad(5000));
        QCOMPARE(loaded.size(), 2);
        QVERIFY(!view.lastLoadSucceeded());
    }

private:
    QTemporaryDir m_emptyFolder;
};

QTEST_MAIN(TestPageViewWithoutEngine)
#include "tst_pageviewwithoutengine.moc"
