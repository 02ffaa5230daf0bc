#pragma once
// A session that publishes into a folder on this computer (a USB stick, a
// synced folder) instead of a server: a "file:///path" address. The folder
// gets the layout a server would (the server's directory, "graphics/",
// "backgrnd/"), and every file is written beside its final name and put in
// its place whole in one step, and sent as it is stored, text or not. The
// disk is synced once, when the session ends.
//
// The folder named by the address must exist (a stick that is not plugged
// in is not made up as an empty folder); the directories below it are made
// as asked. Nothing leads out of it: a directory "/x" starts at the folder.

#include "publish/ftpsession.h"

#include <atomic>
#include <QString>

namespace velmora {

class FolderSession : public FtpSession
{
public:
    explicit FolderSession(const FtpOptions &options = FtpOptions());

    bool connectToHost(const QString &address, const QString &userName, const QString &password) override;
    bool makeDirectory(const QString &path) override;
    bool changeDirectory(const QString &path) override;
    bool sendFile(const QString &localFile, const QString &remoteName, bool binary) override;
    bool writesWholeFiles() const override { return true; }
    bool renameFile(const QString &from, const QString &to) override;
    bool removeFile(const QString &remoteName) override;
    bool listDirectory(const QString &path, QList<RemoteEntry> &entries) override;
    bool receiveFile(const QString &remoteName, QByteArray &data, qint64 maxBytes) override;
    // Syncs the disk once for every file sent; a failure shows in error().
    void disconnect() override;
    void cancel() override { m_cancelled = true; }

    bool isConnected() const override { return m_connected; }
    int error() const override { return m_error; }
    QString errorText() const override { return m_errorText; }
    void clearError() override;
    void setProgressHandler(ProgressHandler handler) override { m_progress = std::move(handler); }

private:
    bool fail(int code, const QString &text);
    bool failUnlessConnected();
    // `path` below the current directory (or, beginning with "/", below the
    // folder); empty when it would lead out of the folder.
    QString resolve(const QString &path) const;
    // A file's name below the current directory; empty, with the error
    // set, when it is no usable name.
    QString resolveFile(const QString &remoteName);

    QString m_root;
    QString m_current;
    bool m_connected = false;
    bool m_unsynced = false;  // files were put in place since the last sync
    std::atomic_bool m_cancelled{false};
    int m_error = 0;
    QString m_errorText;
    ProgressHandler m_progress;
};

}  // namespace velmora
