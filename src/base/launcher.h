#pragma once
// Opening a file in the program the desktop associates with it (for an HTML
// file: the web browser). The program installs the system launcher; tests
// install a RecordingLauncher and read what would have been opened.

#include "base/swappable.h"

#include <QString>

namespace velmora {

class Launcher : public Swappable<Launcher>
{
public:
    virtual ~Launcher() = default;

    // Starts the associated program with `path` and returns at once. False
    // when nothing could be started.
    virtual bool openFile(const QString &path) = 0;

    // The system's launcher, used unless something else was installed.
    static Launcher &defaultInstance();
};

// Runs "xdg-open FILE" as its own process, the path passed as one argument
// (never through a shell), and does not wait for it.
class SystemLauncher : public Launcher
{
public:
    explicit SystemLauncher(const QString &opener = QStringLiteral("xdg-open")) : m_opener(opener) { }

    bool openFile(const QString &path) override;

private:
    QString m_opener;
};

}  // namespace velmora
