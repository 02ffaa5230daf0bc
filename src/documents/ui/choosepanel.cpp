#include "documents/ui/choosepanel.h"

#include "documents/thumbnailfile.h"
#include "model/pagestate.h"
#include "shell/ui/imagebox.h"

#include <QFrame>

namespace velmora {

ChoosePanel::ChoosePanel(PageState &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("pnlChoose"));

    // The picture area on the right: the mascot, or the thumbnail of the
    // selected page (196 x 219, the size thumbnails are made for).
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel2"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(411, 30, 200, 233);
    m_panel2 = frame;

    m_imgPreView = new ImageBox(QStringLiteral("imgPreView"), frame);
    m_imgPreView->setGeometry(2, 2, 196, 229);
    m_imgPreView->hide();

    m_imgFrontDog = new ImageBox(QStringLiteral("imgFrontDog"), frame);
    m_imgFrontDog->setGeometry(2, 2, 196, 229);
}

void ChoosePanel::enterStage()
{
    m_imgFrontDog->show();
    m_imgPreView->hide();
    GetTemplates();
}

void ChoosePanel::ShowThumbnail(const QString &path)
{
    const QImage thumbnail = ReadThumbnail(path);
    if (thumbnail.isNull())
        return;
    m_imgPreView->setPicture(thumbnail);
    m_imgFrontDog->hide();
    m_imgPreView->show();
}

void ChoosePanel::GetTemplates()
{
    // The page list arrives with the document commands.
}

bool ChoosePanel::hasSelectedEntry() const
{
    return false;
}

void ChoosePanel::openSelectedEntry() {}

}  // namespace velmora
