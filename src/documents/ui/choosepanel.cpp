/*
 * Builds the choose stage's controls at fixed positions and takes their texts, art and help topics
 * from a static table. The page list drives the picture area: its thumbnail request swaps the
 * mascot for that page's picture, and its open request, or openSelectedEntry, is passed on as
 * openRequested. enterStage brings the mascot back and refills the list. A dashed frame round the
 * list follows the list's keyboard focus through an event filter installed on it.
 */
#include "documents/ui/choosepanel.h"

#include "base/ui/controltable.h"
#include "base/ui/imagebox.h"
#include "base/ui/labelname.h"
#include "documents/pagelist.h"
#include "documents/thumbnailfile.h"
#include "documents/ui/pagelistview.h"
#include "model/pagedocument.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace velmora {

ChoosePanel::ChoosePanel(PageDocument &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("pnlChoose"));

    // The welcome; its texts come from the panel's table (controlTable).
    auto *desc1 = new QLabel(this);
    desc1->setObjectName(QStringLiteral("lblChooseDesc1"));
    QFont bold = desc1->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    desc1->setFont(bold);
    desc1->setGeometry(10, 6, 395, 18);

    auto *desc2 = new QLabel(this);
    desc2->setObjectName(QStringLiteral("lblChooseDesc2"));
    desc2->setWordWrap(true);
    desc2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    desc2->setGeometry(10, 27, 395, 44);

    auto *pages = new QLabel(this);
    pages->setObjectName(QStringLiteral("lblChoosePages"));
    pages->setGeometry(6, 74, 395, 14);

    m_lvTemplates = new PageListView(this);
    m_lvTemplates->setGeometry(10, 90, 395, 190);
    connect(m_lvTemplates, &PageListView::thumbnailRequested, this, &ChoosePanel::ShowThumbnail);
    connect(m_lvTemplates, &PageListView::openRequested, this, &ChoosePanel::openRequested);
    // The list's own frame hardly changes with the focus: this one shows it,
    // as the build column shows its focus.
    m_listFocusFrame = new QFrame(this);
    m_listFocusFrame->setObjectName(QStringLiteral("frmListFocus"));
    // Set after the list's geometry: 2 pixels wider on each side, so the dashed border lies just
    // outside the list, e.g. the list at (10, 90), 395 x 190, gives a frame at (8, 88), 399 x 194.
    m_listFocusFrame->setGeometry(m_lvTemplates->geometry().adjusted(-2, -2, 2, 2));
    m_listFocusFrame->setStyleSheet(QStringLiteral("#frmListFocus { border: 2px dashed #1d5fb6; }"));
    // The frame is raised over the list, so without this it would take the clicks meant for the
    // list.
    m_listFocusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_listFocusFrame->hide();
    m_lvTemplates->installEventFilter(this);

    m_lblChoosePreview = new QLabel(this);
    m_lblChoosePreview->setObjectName(QStringLiteral("lblChoosePreview"));
    m_lblChoosePreview->setGeometry(411, 12, 200, 16);
    m_lblChoosePreview->hide();

    // The picture area on the right: the mascot, or the thumbnail of the
    // selected page (196 x 229, the size thumbnails are made for).
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel2"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(411, 30, 200, 233);
    m_panel2 = frame;

    m_imgPreView = new ImageBox(QStringLiteral("imgPreView"), frame);
    // The thumbnail box and the mascot box share the same place in the frame; only one of them is
    // visible at a time.
    m_imgPreView->setGeometry(2, 2, 196, 229);
    m_imgPreView->hide();

    m_imgFrontDog = new ImageBox(QStringLiteral("imgFrontDog"), frame);
    m_imgFrontDog->setGeometry(2, 2, 196, 229);

    // Texts, pictures and help topics come from the panel's own table.
    ApplyControlTable(*this, controlTable());
    // Run after the table is applied, so the label already has its text.
    NameAfterLabel(pages, m_lvTemplates);
}

const ControlTable &ChoosePanel::controlTable()
{
    // Built once, on first call. Its entries refer to controls by the object names set in the
    // constructor, so renaming a control means changing its entry too.
    static const ControlTable table{
        .texts =
            {
                {5007, "lblChooseDesc1"},
                {5008, "lblChooseDesc2"},
                {5009, "lblChoosePages"},
                {5010, "lblChoosePreview"},
                {5011, "lvTemplates", TextTarget::Hint},
            },
        .art = {{"imgFrontDog", "Preview"}},
        .topics = {{"lvTemplates", 20, false}, {"Panel2", 71, true}, {"imgPreView", 71, true}, {"imgFrontDog", 71, true}},
    };
    return table;
}

void ChoosePanel::enterStage()
{
    m_imgFrontDog->show();
    m_imgPreView->hide();
    m_lblChoosePreview->hide();
    GetTemplates();
}

bool ChoosePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lvTemplates && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The list has the keyboard on FocusIn; any other event type never reaches this line.
        m_listFocusFrame->setVisible(event->type() == QEvent::FocusIn);
        m_listFocusFrame->raise();
    }
    // The event is passed on, never consumed, so the list still handles its own focus changes.
    return QWidget::eventFilter(watched, event);
}

void ChoosePanel::ShowThumbnail(const QString &path)
{
    const QImage thumbnail = ReadThumbnail(path);
    // A thumbnail shown before stays until a readable one replaces it or enterStage brings the
    // mascot back.
    if (thumbnail.isNull())
        return;
    m_imgPreView->setPicture(thumbnail);
    m_imgFrontDog->hide();
    m_imgPreView->show();
    m_lblChoosePreview->show();
}

void ChoosePanel::GetTemplates()
{
    m_lvTemplates->GetTemplates();
}

bool ChoosePanel::hasSelectedEntry() const
{
    return m_lvTemplates->hasSelectedEntry();
}

void ChoosePanel::openSelectedEntry()
{
    if (!hasSelectedEntry())
        return;
    const PageListEntry entry = m_lvTemplates->selectedEntry();
    // Only a Document entry opens as the named document; any other kind opens as a new page.
    emit openRequested(entry.Path, entry.Kind == PageKind::Document);
}

}  // namespace velmora
