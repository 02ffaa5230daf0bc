#pragma once
// Small fixtures shared by the tests.

#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QSignalSpy;

namespace velmora::test {

// A temporary home folder and settings file, made the program's own for the
// life of the object. The home is bare: marked as seeded, so that it holds
// only what a test puts there.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString home() const;
    QString settingsFile() const;
    QString path(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

// File bytes as the document and style formats hold them: a 32-bit
// little-endian integer, and a string (its count minus one, then its bytes).
QByteArray le(std::int32_t value);
QByteArray str(const QByteArray &bytes);

// `size` bytes of every value in turn, starting from `seed`: a picture's
// stand-in that a text transfer or a cut-off file would change.
QByteArray PatternBytes(int size, int seed = 7);

// Writes `bytes` to `path`, making folders as needed.
void WriteTestFile(const QString &path, const QByteArray &bytes);
QByteArray ReadTestFile(const QString &path);

// Whether `spy` has caught a signal within `timeoutMs`, counting one that
// came before the call. QSignalSpy::wait() only sees a signal sent after it
// starts waiting, so a worker thread that ends first would be missed.
bool WaitForSignal(QSignalSpy &spy, int timeoutMs);

}  // namespace velmora::test
