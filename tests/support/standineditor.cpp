/*
 * PrivateRuntimeFolder points $XDG_RUNTIME_DIR at its temporary folder and, when it goes, puts the
 * earlier value back or unsets the variable. StandinEditor runs program() with "--folder" and the
 * extra arguments. start() waits for a "ready" line on standard output, and stop() or the
 * destructor ends the process.
 */
#include "support/standineditor.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace velmora::test {

PrivateRuntimeFolder::PrivateRuntimeFolder()
{
    // Whether the variable was set is kept apart from its value, so an unset variable is unset
    // again instead of being left set to empty.
    m_hadPrevious = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (m_hadPrevious)
        qputenv("XDG_RUNTIME_DIR", m_previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

StandinEditor::StandinEditor(const QString &folder, const QStringList &extraArguments)
    : m_folder(folder), m_arguments(extraArguments)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

StandinEditor::~StandinEditor()
{
    // When stop() returns false the process is killed and waited for up to 5 s more.
    if (m_process.state() != QProcess::NotRunning && !stop()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString StandinEditor::program()
{
    const QString given = qEnvironmentVariable("VELMORA_STANDIN");
    // VELMORA_STANDIN, when set and not empty, takes the place of the built path.
    return given.isEmpty() ? QStringLiteral(VELMORA_BINARY_DIR "/bin/proeditor-standin") : given;
}

bool StandinEditor::start()
{
    if (!QFileInfo(program()).isExecutable()) {
        m_error = QStringLiteral("%1 is not built").arg(program());
        return false;
    }
    m_process.start(program(), QStringList{QStringLiteral("--folder"), m_folder} + m_arguments);
    const QDeadlineTimer deadline(10000);
    QByteArray out;
    // Output is gathered across reads, so a "ready\n" split between two reads is still found; the
    // loop leaves early when the process ends.
    while (!out.contains("ready\n") && !deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            break;
        // The wait is clamped to at least 1 ms once the deadline runs down.
        if (m_process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            out += m_process.readAllStandardOutput();
    }
    if (out.contains("ready\n"))
        return true;
    m_error = QStringLiteral("the stand-in did not come up: %1")
                  .arg(QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed());
    return false;
}

bool StandinEditor::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

}  // namespace velmora::test
