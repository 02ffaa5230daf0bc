#include "publish/ui/sendpanel.h"

#include "base/ui/imagebox.h"
#include "model/pagedocument.h"

#include <QCheckBox>

namespace velmora {

SendPanel::SendPanel(PageDocument &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("pnlSend"));

    m_chkLogo = new QCheckBox(this);
    m_chkLogo->setObjectName(QStringLiteral("chkLogo"));
    m_chkLogo->setGeometry(8, 258, 180, 20);
    m_chkLogo->setChecked(true);

    m_imgWebBack = new ImageBox(QStringLiteral("imgWebBack"), this);
    m_imgWebBack->setGeometry(192, 70, 420, 210);

    m_imgYourPage = new ImageBox(QStringLiteral("imgYourPage"), this, true);
    m_imgYourPage->move(374, 153);
    m_imgYourPage->hide();

    m_imgUpload = new ImageBox(QStringLiteral("imgUpload"), this, true);
    m_imgUpload->move(512, 184);
}

void SendPanel::enterStage()
{
    MagnifierIndex = -1;
    m_imgUpload->show();
    m_imgUpload->raise();
    FillServerBox();
    CollectResources();
    UpdateFileList();
}

void SendPanel::hideYourPage()
{
    m_imgYourPage->hide();
}

void SendPanel::timFlashPageTimer() {}

void SendPanel::FillServerBox() {}

void SendPanel::CollectResources() {}

void SendPanel::UpdateFileList() {}

}  // namespace velmora
