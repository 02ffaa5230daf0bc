/*
 * TempHome builds a home and a settings file inside its own temporary folder, and SettingsStore's
 * shared path points at that file until the object goes. The byte helpers build file contents
 * through WriteInteger. The file and signal helpers wrap QFile and QTest.
 */
#include "support/testsupport.h"

#include "base/appfolders.h"
#include "base/settingsstore.h"
#include "documents/fileprimitives.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace velmora::test {

TempHome::TempHome()
{
    // The seed marker goes in before InitAppFolder() sees the home.
    WriteTestFile(SeedMarkerPath(home()), QByteArray());
    InitAppFolder(home());
    SettingsStore::setSharedPath(settingsFile());
}

TempHome::~TempHome()
{
    SettingsStore::setSharedPath(QString());
}

QString TempHome::home() const
{
    return m_dir.path() + QStringLiteral("/home");
}

QString TempHome::settingsFile() const
{
    return m_dir.path() + QStringLiteral("/settings.ini");
}

QString TempHome::path(const QString &relative) const
{
    return m_dir.path() + u'/' + relative;
}

QByteArray le(std::int32_t value)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteInteger(buffer, value);
    return buffer.data();
}

QByteArray str(const QByteArray &bytes)
{
    // The count is the size minus one: "abc" gives le(2) and then the three bytes, and an empty
    // array gives le(-1).
    return le(std::int32_t(bytes.size()) - 1) + bytes;
}

QByteArray PatternBytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    // With seed 7 the bytes run 7, 38, 69, …; because 31 is odd, any 256 bytes in a row hold every
    // value once.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) % 256);
    return bytes;
}

void WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened is left unwritten, with nothing reported.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WaitForSignal(QSignalSpy &spy, int timeoutMs)
{
    // qWaitFor keeps the event loop running, polling until the spy holds a signal or the time runs
    // out.
    return QTest::qWaitFor([&spy] { return !spy.isEmpty(); }, timeoutMs);
}

}  // namespace velmora::test
