/*
 * Finds help pages by file name, first in the help folder when there is an application folder,
 * then in the resource copy under :/seed/Help. A page is either shown in a QTextBrowser or cut
 * down to its body for a pop-up. showTopic and showContents both go through showPage, which
 * records the page name, loads the file or a notice, places the window only when it is not yet
 * visible, and brings it to the front.
 */
#include "app/helpwindow.h"

#include "base/appfolders.h"
#include "base/appinfo.h"
#include "base/pathhelpers.h"
#include "base/textencoding.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString kShippedHelp = QStringLiteral(":/seed/Help");

QString findPage(const QString &fileName)
{
    // Without an application folder, the help folder is not looked in at all.
    if (!AppFolder().isEmpty()) {
        const QString own = JoinPath(HelpFolder(), fileName);
        if (QFileInfo::exists(own))
            return own;
    }
    const QString shipped = kShippedHelp + u'/' + fileName;
    // An empty result means neither copy exists, and callers test for that.
    return QFileInfo::exists(shipped) ? shipped : QString();
}

QString missingNotice()
{
    return QStringLiteral("<p>This help topic is not available.</p>");
}

}  // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(ApplicationTitle + QStringLiteral(" Help"));
    resize(520, 460);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setAccessibleName(windowTitle());
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

QString HelpWindow::TopicFile(int topic)
{
    return findPage(QStringLiteral("topic%1.html").arg(topic));
}

QString HelpWindow::ContentsFile()
{
    return findPage(QStringLiteral("index.html"));
}

QString HelpWindow::TopicBody(int topic)
{
    const QString file = TopicFile(topic);
    QFile page(file);
    if (file.isEmpty() || !page.open(QIODevice::ReadOnly))
        return missingNotice();
    const QString html = DecodeText(page.readAll());
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = body.match(html);
    // A page without a body element is used whole.
    QString text = match.hasMatch() ? match.captured(1) : html;
    // Links lead nowhere from a pop-up; the contents line goes.
    static const QRegularExpression contentsLine(QStringLiteral("<p class=\"nav\">.*?</p>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    // The lazy .*? stops at the first </p>, so each navigation paragraph is removed on its own and
    // any text between two of them stays.
    text.remove(contentsLine);
    return text.trimmed();
}

void HelpWindow::showTopic(int topic)
{
    showPage(TopicFile(topic), QStringLiteral("topic%1").arg(topic));
}

void HelpWindow::showContents()
{
    showPage(ContentsFile(), QStringLiteral("index"));
}

void HelpWindow::showPage(const QString &file, const QString &name)
{
    m_currentPage = name;
    if (file.isEmpty()) {
        m_browser->setHtml(missingNotice());
    } else if (file.startsWith(u':')) {
        // A resource path such as :/seed/Help/index.html becomes the URL
        // qrc:/seed/Help/index.html.
        m_browser->setSource(QUrl(QStringLiteral("qrc") + file));
    } else {
        m_browser->setSource(QUrl::fromLocalFile(file));
    }
    // The window is placed only when it is not showing, so while it stays open a window the user
    // moved keeps its place.
    if (!isVisible())
        placeOverParent();
    show();
    raise();
    activateWindow();
}

void HelpWindow::placeOverParent()
{
    // Over the middle of the window it helps with, on that window's screen.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint middle = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
    QRect place(QPoint(0, 0), size());
    place.moveCenter(middle);
    // Clamps the window into the available area. With an area from 0 to 1919 and a width of 520, a
    // centre at x 1900 puts the left edge near 1640, which becomes 1920 − 520 = 1400. A window
    // wider than the area ends up at area.left().
    place.moveLeft(qMax(area.left(), qMin(place.left(), area.right() + 1 - place.width())));
    place.moveTop(qMax(area.top(), qMin(place.top(), area.bottom() + 1 - place.height())));
    move(place.topLeft());
}

}  // namespace velmora
