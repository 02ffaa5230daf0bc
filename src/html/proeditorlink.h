#pragma once
// The link to the professional editor while it runs: a local socket named
// "Quomar4.Plugin" on which the editor answers "GetAppPath" with its program
// folder. The socket lives in this user's runtime folder, which no one else
// can enter, and the program talks only to a peer running as this same
// user: the folder it answers is where pages are written.
//
// The exchange is one line each way, in UTF-8: the request "GetAppPath",
// the answer the folder. One connection per question.

#include <QString>

namespace velmora {

inline constexpr const char *ProEditorSocketName = "Quomar4.Plugin";
inline constexpr const char *GetAppPathRequest = "GetAppPath";

// Where the editor's socket lives: the socket name in this user's runtime
// folder ($XDG_RUNTIME_DIR). Empty when there is no such folder.
QString ProEditorSocketPath();

// Whether the process at the other end of the connected local socket
// `descriptor` runs as this process's user. False when that cannot be told.
bool PeerIsSameUser(qintptr descriptor);

class ProEditorLink
{
public:
    // `socketPath` defaults to ProEditorSocketPath().
    explicit ProEditorLink(const QString &socketPath = QString());

    // The editor's program folder, asked now; "" when the editor does not
    // answer in time, is not this user's, or answers something that is not
    // an absolute folder. `error` then says why.
    QString GetAppPath(QString *error = nullptr) const;

    QString socketPath() const { return m_socketPath; }

private:
    QString m_socketPath;
};

}  // namespace velmora
