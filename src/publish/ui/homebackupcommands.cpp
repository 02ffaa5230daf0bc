/*
 * Adds Back Up and Restore items to a menu and runs each one as a series of prompts around the
 * backup and restore work. Both commands take their places from placesInUse: the app folder, the
 * shared settings store and its known-hosts file. Backing up asks for a file, a passphrase and its
 * repeat, writes the backup, then reports the counts and what happened to the passwords. Restoring
 * opens the file without a passphrase to make a plan, asks for the passphrase until the passwords
 * open or the user gives up, shows the plan for confirmation, then applies it and reports.
 * Passphrases come from m_askPassphrase, which tests can replace.
 */
#include "publish/ui/homebackupcommands.h"

#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/prompt.h"
#include "publish/homebackup.h"
#include "publish/homerestore.h"
#include "publish/knownhosts.h"
#include "publish/ui/restoreplandialog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

namespace velmora {

namespace {

enum Text {
    TextBackUpItem = 12250,
    TextRestoreItem = 12251,
    TextBackUpCaption = 12252,
    TextRestoreCaption = 12253,
    TextFilter = 12254,
    TextAskPassphrase = 12255,
    TextRepeatPassphrase = 12256,
    TextPassphrasesDiffer = 12257,
    TextBackedUp = 12258,
    TextPasswordsSealed = 12259,
    TextPasswordsLeftOut = 12260,
    TextLeftOutNames = 12261,
    TextAskRestorePassphrase = 12262,
    TextRestored = 12263,
    TextTypeAgain = 12264,
};

// Built anew for each command, so the places follow the settings store's current file path.
BackupPlaces placesInUse()
{
    SettingsStore &store = SettingsStore::shared();
    // The known-hosts file is located from the settings file's path.
    return {AppFolder(), &store, KnownHostsFileFor(store.filePath())};
}

QString askWithDialog(QWidget *parent, const QString &question)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QApplication::applicationName(), question,
                                               QLineEdit::Password, QString(), &ok);
    // Cancel gives a null string and OK with nothing typed gives an empty one; backUp tells the
    // two apart.
    return ok ? text : QString();
}

// Keeps the wait cursor while the work runs.
class BusyCursor
{
public:
    // The destructor pops the override cursor, so the normal cursor returns on every way out of
    // the scope, early returns included.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

HomeBackupCommands::HomeBackupCommands(QMenu *menu, QWidget *window)
    : QObject(window), m_window(window), m_askPassphrase(askWithDialog)
{
    QAction *backUpItem = menu->addAction(LoadStr(TextBackUpItem));
    backUpItem->setObjectName(QStringLiteral("menFileBackUp"));
    connect(backUpItem, &QAction::triggered, this, &HomeBackupCommands::backUp);
    QAction *restoreItem = menu->addAction(LoadStr(TextRestoreItem));
    restoreItem->setObjectName(QStringLiteral("menFileRestore"));
    connect(restoreItem, &QAction::triggered, this, &HomeBackupCommands::restore);
}

void HomeBackupCommands::backUp()
{
    FileChoice choice;
    choice.caption = LoadStr(TextBackUpCaption);
    choice.folder = QDir::homePath();
    // The suggested name carries today's date in ISO form, year-month-day.
    choice.fileName
        = QStringLiteral("Quomar Velmora %1.vbak").arg(QDate::currentDate().toString(Qt::ISODate));
    choice.filter = LoadStr(TextFilter);
    choice.defaultSuffix = QStringLiteral("vbak");
    const QString path = Prompt::current().chooseSaveFile(m_window, choice);
    if (path.isEmpty())
        return;
    const QString passphrase = m_askPassphrase(m_window, LoadStr(TextAskPassphrase));
    // Only a null string means cancel; an empty passphrase goes on and skips the repeat question.
    if (passphrase.isNull())
        return;
    // A cancelled repeat gives a null string, which never equals a non-empty passphrase, so it is
    // reported as a mismatch and nothing is written.
    if (!passphrase.isEmpty() && m_askPassphrase(m_window, LoadStr(TextRepeatPassphrase)) != passphrase) {
        Prompt::current().ask(m_window, PromptKind::Warning, PromptButtons::Ok,
                              LoadStr(TextPassphrasesDiffer));
        return;
    }
    HomeBackupResult backup;
    {
        const BusyCursor busy;
        backup = WriteHomeBackup(placesInUse(), path, passphrase);
    }
    if (!backup.Written) {
        Prompt::current().ask(m_window, PromptKind::Error, PromptButtons::Ok, backup.Error);
        return;
    }
    // The placeholders are filled in order: the path, then the file count, then the server count.
    QString text
        = LoadStr(TextBackedUp).arg(QDir::toNativeSeparators(path)).arg(backup.Files).arg(backup.Servers)
          + u'\n' + LoadStr(backup.PasswordsIncluded ? TextPasswordsSealed : TextPasswordsLeftOut);
    if (!backup.PasswordsLeftOut.isEmpty())
        text += u'\n' + LoadStr(TextLeftOutNames).arg(backup.PasswordsLeftOut.join(QStringLiteral(", ")));
    Prompt::current().ask(m_window, PromptKind::Information, PromptButtons::Ok, text);
}

void HomeBackupCommands::restore()
{
    FileChoice choice;
    choice.caption = LoadStr(TextRestoreCaption);
    choice.folder = QDir::homePath();
    choice.filter = LoadStr(TextFilter);
    const QString path = Prompt::current().chooseOpenFile(m_window, choice);
    if (path.isEmpty())
        return;
    HomeRestore restore;
    QString why;
    {
        const BusyCursor busy;
        // This first open has no passphrase and is enough to make the plan; the passwords in the
        // backup stay sealed until a passphrase opens them.
        if (!restore.open(path, QString(), &why)) {
            Prompt::current().ask(m_window, PromptKind::Error, PromptButtons::Ok, why);
            return;
        }
    }
    const BackupPlaces places = placesInUse();
    RestorePlan plan = restore.plan(places);
    // The passwords in the backup: asked for until the passphrase opens
    // them, or the user goes on without them.
    while (plan.PasswordsInBackup && !plan.PasswordsRestored) {
        const QString passphrase = m_askPassphrase(m_window, LoadStr(TextAskRestorePassphrase));
        // Cancel and an empty answer both leave the loop, and the restore goes on without the
        // passwords.
        if (passphrase.isEmpty())
            break;
        // Declared inside the loop body, the cursor is restored before the next question and on
        // continue.
        const BusyCursor busy;
        if (!restore.open(path, passphrase, &why)) {
            Prompt::current().ask(m_window, PromptKind::Warning, PromptButtons::Ok, why);
            // A wrong passphrase gives a warning and the question is asked again; the plan from
            // the last successful open is kept.
            continue;
        }
        // Planning again after a successful open sets PasswordsRestored, which ends the loop.
        plan = restore.plan(places);
    }
    RestorePlanDialog dialog(plan, m_window);
    // Nothing is changed unless the plan dialog is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return;
    RestoreResult done;
    {
        const BusyCursor busy;
        // The user's choice in the dialog decides whether local changes are overwritten.
        done = restore.apply(places, dialog.replaceLocalChanges());
    }
    // The notices come first in both outcomes, followed by the error or the summary.
    QStringList lines = done.Notices;
    if (!done.Restored) {
        lines << done.Error;
        Prompt::current().ask(m_window, PromptKind::Error, PromptButtons::Ok, lines.join(u'\n'));
        return;
    }
    lines << LoadStr(TextRestored).arg(done.Changed);
    // Lists the servers whose passwords must be typed again, when there are any.
    if (!done.PasswordsToType.isEmpty())
        lines << LoadStr(TextTypeAgain).arg(done.PasswordsToType.join(QStringLiteral(", ")));
    Prompt::current().ask(m_window, PromptKind::Information, PromptButtons::Ok, lines.join(u'\n'));
}

}  // namespace velmora
