#include "wizardshots.h"

#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/ui/pageview.h"
#include "publish/isppresets.h"
#include "publish/serverstore.h"
#include "publish/ui/serverwizard.h"
#include "styles/stylefile.h"
#include "styles/ui/stylewizard.h"
#include "windowpicture.h"

#include <algorithm>
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

namespace velmora {

namespace {

// Clicks the button named `name` in `window`, when there is one.
void clickButton(QWidget &window, const char *name)
{
    if (auto *button = window.findChild<QAbstractButton *>(QLatin1String(name)))
        button->click();
}

// Takes the style wizard to `page` as a user would: the start page; the
// details of the first style with a background picture (a new style when
// there are none); or the list page, ready to delete.
void goToStyleWizardPage(TfrmStyleWiz &wizard, int page)
{
    const auto click = [&wizard](const char *name) { clickButton(wizard, name); };
    const QList<TStyleChunk> styles = wizard.wizardStyles();
    if (page == 0)
        return;
    if (page == 1 && styles.isEmpty()) {
        click("NextButt");
        return;
    }
    click(page == 1 ? "radModify" : "radDelete");
    click("NextButt");
    const auto withPicture = std::find_if(
        styles.begin(), styles.end(), [](const TStyleChunk &style) { return !style.Background.isEmpty(); });
    const int row = withPicture == styles.end() ? 0 : int(withPicture - styles.begin());
    if (auto *list = wizard.findChild<QListWidget *>(QStringLiteral("lstStyles")))
        list->setCurrentRow(row);
    if (page == 1)
        click("NextButt");
}

// Takes the server wizard to `page` as a user meets its pages: the start
// page; in add mode the provider page, the details page and the advanced
// page (with example details typed in, which that page needs); the list page
// of the modify mode with the first server chosen.
void goToServerWizardPage(TfrmServerWizard &wizard, int page)
{
    const auto click = [&wizard](const char *name) { clickButton(wizard, name); };
    if (page == TfrmServerWizard::Tab1)
        return;
    if (page == TfrmServerWizard::Tab4) {
        click("RadioButton2");
        click("NextButt");
        if (auto *list = wizard.findChild<QListWidget *>(QStringLiteral("lstServers"));
            list && list->count() > 0)
            list->setCurrentRow(0);
        return;
    }
    click("NextButt");
    if (page == TfrmServerWizard::TabISP)
        return;
    click("NextButt");
    const std::pair<const char *, const char *> example[]
        = {{"txtName", "My Web Site"}, {"txtAddress", "ftp.example.com"}, {"txtLogin", "me"}};
    for (const auto &[name, text] : example) {
        if (auto *box = wizard.findChild<QLineEdit *>(QLatin1String(name)))
            box->setText(QString::fromLatin1(text));
    }
    if (page == TfrmServerWizard::Tab3)
        click("butAdvanced");
}

}  // namespace

int ScreenshotStyleWizard(const QString &home, int page, const QString &file)
{
    InitAppFolder(home);
    TfrmStyleWiz wizard(LoadStyles(StylesFile()).Styles);
    wizard.show();
    goToStyleWizardPage(wizard, page);
    // The preview is part of the picture only once it has painted.
    if (PageView *view = wizard.ctlHTML(); view && view->isVisible()) {
        view->waitForLoad(10000);
        view->waitForPaint(5000);
    }
    return SaveWindowPicture(wizard, file) ? 0 : 1;
}

int ScreenshotServerWizard(const QString &home, int page, const QString &file)
{
    InitAppFolder(home);
    ServerList servers = LoadServerList(SettingsStore::shared());
    TfrmServerWizard wizard(servers, LoadISPList(), SettingsStore::shared());
    wizard.show();
    goToServerWizardPage(wizard, page);
    return SaveWindowPicture(wizard, file) ? 0 : 1;
}

}  // namespace velmora
