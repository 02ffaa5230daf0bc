#include "html/ui/previewpanel.h"

#include "model/pagestate.h"
#include "shell/appfolders.h"
#include "shell/pathhelpers.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace velmora {

namespace {
const QString kPreviewFileName = QStringLiteral("~tmpprvw.html");
}

PreviewPanel::PreviewPanel(PageState &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("pnlView"));

    m_pagePreview = new QTabWidget(this);
    m_pagePreview->setObjectName(QStringLiteral("pagePreview"));
    m_pagePreview->setGeometry(8, 44, 615, 210);

    auto *tabWebView = new QWidget;
    tabWebView->setObjectName(QStringLiteral("tabWebView"));
    m_pagePreview->addTab(tabWebView, QString());

    auto *tabHTML = new QWidget;
    tabHTML->setObjectName(QStringLiteral("tabHTML"));
    m_memHTML = new QPlainTextEdit(tabHTML);
    m_memHTML->setObjectName(QStringLiteral("memHTML"));
    m_memHTML->setGeometry(0, 0, 609, 181);
    m_memHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pagePreview->addTab(tabHTML, QString());

    m_pnlTitle = new QLabel(this);
    m_pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    m_pnlTitle->setGeometry(8, 257, 140, 27);
    m_pnlTitle->setFrameShape(QFrame::Panel);
    m_pnlTitle->setFrameShadow(QFrame::Raised);
    m_pnlTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_pnlTitle->font();
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    m_pnlTitle->setFont(titleFont);

    m_txtTitle = new QLineEdit(this);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_txtTitle->setGeometry(154, 260, 300, 21);
}

void PreviewPanel::clearHTML()
{
    SettingHTML = true;
    m_memHTML->clear();
    SettingHTML = false;
}

void PreviewPanel::enterStage(int fromStage)
{
    if (fromStage == 3 || fromStage == 4) {
        ShowRover();
    } else {
        SettingHTML = true;
        m_memHTML->setPlainText(BuildPageHTML());
        ShowRover();
        SettingHTML = false;
    }
}

void PreviewPanel::prepareForSend(const QString &docFileName)
{
    const QString text = m_memHTML->toPlainText();
    if (!text.isEmpty() && text != QLatin1String("<BODY>"))
        return;
    SettingHTML = true;
    m_memHTML->setPlainText(BuildPageHTML());
    ShowRover();
    const QString baseName = StripExtension(docFileName.section(u'/', -1));
    SaveFromHTML(JoinPath(HTMLFolder(), baseName + QStringLiteral(".html")));
    SettingHTML = false;
}

void PreviewPanel::showTitle(const QString &title)
{
    TitleUpdating = true;
    m_txtTitle->setText(title);
    TitleUpdating = false;
}

QString PreviewPanel::BuildPageHTML()
{
    // The generator fills this in.
    return QString();
}

void PreviewPanel::ShowRover() {}

void PreviewPanel::SetHTMLView() {}

bool PreviewPanel::SaveFromHTML(const QString &)
{
    return false;
}

void PreviewPanel::DeletePreviewFile()
{
    if (!AppFolder().isEmpty())
        QFile::remove(JoinPath(HTMLFolder(), kPreviewFileName));
}

bool PreviewPanel::isWebTabActive() const
{
    return m_pagePreview->currentIndex() == 0;
}

void PreviewPanel::toggleFullWindow() {}

}  // namespace velmora
