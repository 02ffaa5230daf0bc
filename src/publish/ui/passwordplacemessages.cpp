#include "publish/ui/passwordplacemessages.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/prompt.h"
#include "base/ui/whenfirstshown.h"
#include "publish/keychain.h"
#include "publish/passwordmove.h"
#include "publish/passwordplace.h"
#include "publish/serverstore.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora {

namespace {

enum Text {
    TextOfferMove = 12230,
    TextMoved = 12231,
    TextNotMoved = 12232,
};

const QString OfferedValue = QStringLiteral("KeychainMoveOffered");

}  // namespace

void PasswordPlaceMessages::install(QWidget *window)
{
    QPointer<QWidget> shownOver(window);
    // Shown once the save that caused it is over, not in its middle.
    SetPasswordPlaceNotice([shownOver](const QString &sentence) {
        QTimer::singleShot(0, shownOver, [shownOver, sentence] {
            Prompt::current().ask(shownOver, PromptKind::Information, PromptButtons::Ok, sentence);
        });
    });
    // The offer comes once the window is there to be asked over.
    if (Keychain::enabled())
        WhenFirstShown(window, [shownOver] {
            QTimer::singleShot(0, shownOver,
                               [shownOver] { offerKeychainMove(shownOver, SettingsStore::shared()); });
        });
}

void PasswordPlaceMessages::offerKeychainMove(QWidget *window, SettingsStore &store)
{
    if (!Keychain::enabled() || store.value(QStringLiteral("General"), OfferedValue) == QLatin1String("1"))
        return;
    const QStringList sealed = PasswordsOutsideKeychain(store);
    // Only a keychain the desktop already runs is offered: the program's
    // start neither starts one nor has it ask for a new keyring's password.
    if (sealed.isEmpty() || !Keychain::running())
        return;
    // Trying the keychain may have it ask its user (to unlock it, or for a
    // new keyring's password): that happens once, whatever the answer.
    store.setValue(QStringLiteral("General"), OfferedValue, QStringLiteral("1"));
    if (Keychain::probe().State != KeychainAnswer::Done)
        return;
    QStringList shown;
    for (const QString &name : sealed)
        shown << ServerNameForDisplay(name);
    const PromptAnswer answer
        = Prompt::current().ask(window, PromptKind::Confirmation, PromptButtons::YesNo,
                                LoadStr(TextOfferMove).arg(shown.join(QStringLiteral(", "))));
    if (answer != PromptAnswer::Yes)
        return;
    const PasswordMoveResult moved = MovePasswords(store, PasswordPlace::Keychain);
    if (!moved.Saved || !moved.Left.isEmpty())
        Prompt::current().ask(window, PromptKind::Warning, PromptButtons::Ok,
                              LoadStr(TextNotMoved).arg(moved.Saved ? moved.Left.join(u'\n') : moved.Error));
    else
        Prompt::current().ask(window, PromptKind::Information, PromptButtons::Ok,
                              LoadStr(TextMoved).arg(moved.Moved.join(QStringLiteral(", "))));
}

}  // namespace velmora
