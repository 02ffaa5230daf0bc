#pragma once
// The stand-in professional editor (build/bin/proeditor-standin) run for a
// test: a window titled "Quomar Professional 4" and the editor's link,
// answering GetAppPath with a folder of the test's. The link lives in the
// runtime folder; PrivateRuntimeFolder gives each test program its own, so
// that test programs running at the same time do not meet.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

// A runtime folder ($XDG_RUNTIME_DIR) of the test's own for its lifetime;
// programs the test starts inherit it.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

class StandinEditor
{
public:
    // `folder` is the editor's folder; `extraArguments` go on its command
    // line (say, "--class", "TfrmOther").
    explicit StandinEditor(const QString &folder, const QStringList &extraArguments = {});
    ~StandinEditor();

    // Starts it and waits (at most 10 s) until it answers. False, with
    // errorString(), when it does not come up.
    bool start();
    // Sends SIGTERM and waits (at most 5 s). True when it ended by itself
    // with exit code 0.
    bool stop();

    QString folder() const { return m_folder; }
    QString errorString() const { return m_error; }
    QProcess &process() { return m_process; }

    // The program's path.
    static QString program();

private:
    QString m_folder;
    QStringList m_arguments;
    QProcess m_process;
    QString m_error;
};

}  // namespace velmora::test
