#pragma once
// The program's help: simple HTML pages in the Help folder of the home
// folder, one per topic number ("topic31.html") and a contents page
// ("index.html"). A topic opens in this window, over the window it helps
// with; a short pop-up shows one at the mouse (TopicPopup).

#include <QWidget>

class QTextBrowser;

namespace velmora {

class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void showTopic(int topic);
    void showContents();
    // The topic or contents page shown last ("" before the first).
    QString currentPage() const { return m_currentPage; }

    // The file of a topic's page (in the home folder, else the copy shipped
    // with the program); "" when there is none.
    static QString TopicFile(int topic);
    static QString ContentsFile();
    // The body of a topic's page, for a pop-up; a short notice when the
    // page is missing.
    static QString TopicBody(int topic);

private:
    void showPage(const QString &file, const QString &name);
    // Where the window opens: over the middle of the window that owns it.
    void placeOverParent();

    QTextBrowser *m_browser;
    QString m_currentPage;
};

}  // namespace velmora
