#pragma once
// `velmora-cli server secrets --to-keychain | --to-file`, and the line on
// stderr that tells where a saved password went.

#include <QStringList>
#include <QTextStream>

namespace velmora::cli {

// Checks the arguments of `server secrets`; false, with the reason, when
// they are wrong.
bool ParseSecretsArguments(const QStringList &args, QString &why);
int MoveServerSecrets(const QStringList &args, QTextStream &out, QTextStream &err);

// From now on, the first time in this run a saved password goes into the
// keychain or is sealed in the key file instead, a line on `err` says so.
void TellPasswordPlacesOn(QTextStream &err, const QString &command);

}  // namespace velmora::cli
