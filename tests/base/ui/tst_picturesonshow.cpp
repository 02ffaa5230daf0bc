/*
 * Checks that a picture given to a control that is not yet visible reaches it once the control is
 * needed, either when its panel is later shown or when it is grabbed while hidden.
 * ImageBox::drawResource sizes the control at once, and whichever of drawResource or setPicture
 * comes last decides the picture. SetPixmapWhenShown calls its maker only once, and not at all
 * over a pixmap set meanwhile. addNeedRows gives the two ways of being needed as rows, and
 * neededLook carries out each way and returns the control's look for comparison.
 */
#include "base/artwork.h"
#include "base/ui/imagebox.h"
#include "base/ui/whenfirstshown.h"

#include <QLabel>
#include <QTest>

using namespace velmora;

namespace {

// An opaque picture, so that a grab of the control shows it pixel for pixel.
const QString kOpaqueArt = QStringLiteral("Toolbutt3");

// Grabs and resource pictures can differ in storage format, so both sides are converted to one
// format and compared by pixels.
QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// How a control that was made hidden comes to be needed.
enum class Need { ShownLater, GrabbedWhileHidden };

void addNeedRows()
{
    QTest::addColumn<Need>("need");
    QTest::newRow("its panel shown later") << Need::ShownLater;
    QTest::newRow("grabbed while hidden") << Need::GrabbedWhileHidden;
}

// What the control shows once it is needed in that way.
QImage neededLook(QWidget &panel, QWidget &control, Need need)
{
    if (need == Need::ShownLater) {
        panel.show();
        // If the window is never exposed a null image comes back, and the comparison that follows
        // fails.
        if (!QTest::qWaitForWindowExposed(&panel))
            return {};
    }
    return comparable(control.grab().toImage());
}

}  // namespace

// Registering Need lets it serve as a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Need)

class TestPicturesOnShow : public QObject
{
    Q_OBJECT

private slots:
    void namedPictureShowsWhenNeeded_data() { addNeedRows(); }
    void namedPictureShowsWhenNeeded()
    {
        QFETCH(Need, need);
        QWidget panel;
        auto *box = new ImageBox(QStringLiteral("imgTest"), &panel, true);
        QVERIFY(box->drawResource(kOpaqueArt));
        const QImage art = ResourceBitmap(kOpaqueArt);
        // The control takes the picture's size at once, before drawing it.
        QCOMPARE(box->size(), art.size());

        // The control shows the resource picture pixel for pixel and keeps both the image and its
        // name.
        QCOMPARE(neededLook(panel, *box, need), comparable(art));
        QCOMPARE(box->picture(), art);
        QCOMPARE(box->resourceName(), kOpaqueArt);
    }

    void lastPictureGivenWins()
    {
        QWidget panel;
        auto *box = new ImageBox(QStringLiteral("imgTest"), &panel);
        box->resize(ResourceBitmap(kOpaqueArt).size());
        QImage plain(box->size(), QImage::Format_RGB32);
        plain.fill(Qt::darkCyan);

        // Each pair of calls reverses the order of the one before, showing that the later call
        // replaces the earlier one either way.
        QVERIFY(box->drawResource(kOpaqueArt));
        box->setPicture(plain);
        QCOMPARE(box->picture(), plain);

        box->setPicture(plain);
        QVERIFY(box->drawResource(kOpaqueArt));
        QCOMPARE(box->picture(), ResourceBitmap(kOpaqueArt));

        // A name the program has no picture of leaves the control as it was.
        box->setPicture(plain);
        QVERIFY(!box->drawResource(QStringLiteral("NoSuchPicture")));
        QCOMPARE(neededLook(panel, *box, Need::ShownLater), comparable(plain));
    }

    void labelGetsItsPictureWhenNeeded_data() { addNeedRows(); }
    void labelGetsItsPictureWhenNeeded()
    {
        QFETCH(Need, need);
        QWidget panel;
        auto *label = new QLabel(&panel);
        const QImage art = ResourceBitmap(kOpaqueArt);
        label->resize(art.size());
        // made counts calls to the maker. It stays 0 until the label is needed and stays 1 after
        // hiding, showing and grabbing again.
        int made = 0;
        SetPixmapWhenShown(label, [&made, &art] {
            ++made;
            return QPixmap::fromImage(art);
        });
        QCOMPARE(made, 0);

        QCOMPARE(neededLook(panel, *label, need), comparable(art));
        label->hide();
        label->show();
        label->grab();
        QCOMPARE(made, 1);
    }

    void pictureSetMeanwhileStays()
    {
        QWidget panel;
        auto *label = new QLabel(&panel);
        label->resize(ResourceBitmap(kOpaqueArt).size());
        SetPixmapWhenShown(label, [] { return QPixmap::fromImage(ResourceBitmap(kOpaqueArt)); });
        QPixmap plain(label->size());
        plain.fill(Qt::darkCyan);
        // This pixmap is set before the label is first shown, so the pending maker must leave it
        // in place.
        label->setPixmap(plain);

        QCOMPARE(neededLook(panel, *label, Need::ShownLater), comparable(plain.toImage()));
        QCOMPARE(label->pixmap().toImage(), plain.toImage());
    }
};

QTEST_MAIN(TestPicturesOnShow)
#include "tst_picturesonshow.moc"
