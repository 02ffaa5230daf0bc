// The pages a newcomer starts from: every seed template opens with its
// style and pictures, and renders to a thumbnail that is not blank. With
// VELMORA_SEED_THUMBNAILS=DIR the rendered thumbnails are also written to
// DIR/NAME.png, for tools/make_seed.py --thumbnails DIR.
#include "app/mainwindow.h"
#include "base/appfolders.h"
#include "base/pathhelpers.h"
#include "base/settingsstore.h"
#include "documents/documentformat.h"
#include "documents/pagelist.h"
#include "documents/ui/filecommands.h"
#include "html/ui/previewpanel.h"
#include "styles/stylefile.h"
#include "styles/ui/stylepicker.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QDir>
#include <QSet>
#include <QtTest>

using namespace velmora;

// Checks that every seed template opens and renders, in one slot that builds a seeded temporary
// home and shows the real main window with scripted prompts. It first requires at least six
// templates and at least eight styles that load without stopping, each style's background existing
// under the HTML folder. Each template is then opened through the file commands into the same
// window, one after another. The checks cover its block count, its chosen style, its picture files
// and a rendered thumbnail. That thumbnail is optionally saved as a PNG.
class TestSeedPages : public QObject
{
    Q_OBJECT

private slots:
    void everyTemplateOpensAndRenders()
    {
        test::TempHome home;
        QVERIFY(InitAppFolder(home.path(QStringLiteral("seeded"))));
        OpenAppSubKey(QString(), true);
        ScriptedPrompt prompt;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QList<PageListEntry> templates = GetTemplates(TemplateFolder(), DocumentFolder());
        QVERIFY(templates.size() >= 6);
        const StyleLoadResult styles = LoadStyles(StylesFile());
        QCOMPARE(styles.Stop, StyleLoadStop::None);
        QVERIFY(styles.Styles.size() >= 8);
        for (const TStyleChunk &style : styles.Styles) {
            if (!style.Background.isEmpty())
                QVERIFY2(
                    QFileInfo::exists(JoinPath(HTMLFolder(), QString(style.Background).replace(u'\\', u'/'))),
                    qPrintable(style.Background));
        }

        // Empty when the variable is unset, which turns off writing thumbnails below.
        const QString out = qEnvironmentVariable("VELMORA_SEED_THUMBNAILS");
        for (const PageListEntry &entry : templates) {
            QCOMPARE(entry.Kind, PageKind::Template);
            window.fileCommands()->DoTemplate(entry.Path, false);
            const PageDocument &page = window.document();
            QVERIFY2(page.blockCount() >= 6, qPrintable(entry.Caption));
            QVERIFY2(window.stylePicker()->selectedEntry() > 0, qPrintable(entry.Caption));
            for (const auto &chunk : page.blocks()) {
                if (const TBlockImage *image = chunk->Image())
                    QVERIFY2(QFileInfo::exists(
                                 JoinPath(HTMLFolder(), QString(image->FileName).replace(u'\\', u'/'))),
                             qPrintable(image->FileName));
            }
            window.ShowRedPill(0);
            const QImage thumbnail = window.previewPanel()->RenderThumbnail();
            QCOMPARE(thumbnail.size(), QSize(ThumbnailWidth, ThumbnailHeight));
            // Samples a grid every 7 pixels in both directions; a row 140 pixels wide gives 20
            // samples, at x = 0, 7, … 133.
            QSet<QRgb> colours;
            for (int y = 0; y < thumbnail.height(); y += 7)
                for (int x = 0; x < thumbnail.width(); x += 7)
                    colours.insert(thumbnail.pixel(x, y));
            // A blank or single-colour render yields 1 distinct colour, far below the 21 required.
            QVERIFY2(colours.size() > 20, qPrintable(entry.Caption));
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                // Named by caption, so a template captioned "Family Page" is written to DIR/Family
                // Page.png.
                QVERIFY(thumbnail.save(QDir(out).filePath(entry.Caption + QStringLiteral(".png"))));
            }
        }
        // Clears the changed flag the last opened template left before the window goes out of
        // scope.
        window.document().setModified(false);
    }
};

QTEST_MAIN(TestSeedPages)
#include "tst_seedpages.moc"
