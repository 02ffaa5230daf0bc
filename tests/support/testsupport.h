#pragma once
// Small fixtures shared by the tests.

#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A temporary home folder and settings file, made the program's own for the
// life of the object.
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

// Writes `bytes` to `path`, making folders as needed.
void WriteTestFile(const QString &path, const QByteArray &bytes);
QByteArray ReadTestFile(const QString &path);

}  // namespace velmora::test
