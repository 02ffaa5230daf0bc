/*
 * Runs `server secrets` and tells the user where saved passwords go. ParseSecretsArguments checks
 * the command line before MoveServerSecrets runs, because MoveServerSecrets reads `args.first()`
 * without checking it. MoveServerSecrets asks MovePasswords to move the passwords in the shared
 * settings store and reports each moved and each left-behind name. TellPasswordPlacesOn registers
 * a notice callback that writes to `err`.
 */
#include "cli/serversecrets.h"

#include "base/settingsstore.h"
#include "cli/clicommand.h"
#include "publish/passwordmove.h"

namespace velmora::cli {

namespace {

const QString ToKeychain = QStringLiteral("--to-keychain");
const QString ToFile = QStringLiteral("--to-file");

}  // namespace

bool ParseSecretsArguments(const QStringList &args, QString &why)
{
    // Exactly one argument is accepted, and it must be one of the two flags, so no argument, both
    // flags, or an extra word all fail.
    if (args.size() == 1 && (args.first() == ToKeychain || args.first() == ToFile))
        return true;
    why = QStringLiteral("secrets needs --to-keychain or --to-file");
    return false;
}

int MoveServerSecrets(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Any argument other than --to-keychain selects the sealed file.
    const PasswordPlace to = args.first() == ToKeychain ? PasswordPlace::Keychain : PasswordPlace::SealedFile;
    const PasswordMoveResult moved = MovePasswords(SettingsStore::shared(), to);
    // When nothing was saved, only the error is printed, with no per-name lines.
    if (!moved.Saved) {
        err << "velmora-cli server: " << moved.Error << '\n';
        return ExitFailure;
    }
    const QString where = to == PasswordPlace::Keychain ? QStringLiteral("the desktop's keychain")
                                                        : QStringLiteral("the sealed key file");
    for (const QString &name : moved.Moved)
        out << "Moved the password of " << name << " into " << where << '\n';
    if (moved.Moved.isEmpty())
        out << "No password needed moving into " << where << '\n';
    for (const QString &left : moved.Left)
        err << "velmora-cli server: left where it was: " << left << '\n';
    // Any password left behind fails the command even when others moved: 3 moved and 1 left gives
    // ExitFailure.
    return moved.Left.isEmpty() ? ExitOk : ExitFailure;
}

void TellPasswordPlacesOn(QTextStream &err, const QString &command)
{
    // `err` is captured by reference, so the stream must outlive every later notice; `command` is
    // copied.
    SetPasswordPlaceNotice([&err, command](const QString &sentence) {
        err << "velmora-cli " << command << ": " << sentence << '\n';
        // The flush makes each notice appear at once, in order with the command's other output.
        err.flush();
    });
}

}  // namespace velmora::cli
