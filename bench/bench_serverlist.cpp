// Times the server list in the settings file for 10, 100 and 1,000 servers:
// what `velmora-cli server list` does (a fresh store, the list loaded) and
// what `server add` does (a fresh store, the list loaded, one server added,
// the list saved), and the first save of the whole list.
#include "base/settingsstore.h"
#include "publish/serverstore.h"

#include <cstdio>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace velmora;

namespace {

tWWWServerType1 serverNumber(int i)
{
    tWWWServerType1 server;
    server.Name = QStringLiteral("Web site %1 / home").arg(i);
    server.Address = QStringLiteral("ftp%1.example.net:2121").arg(i);
    server.Directory = QStringLiteral("public_html/pages");
    server.UserName = QStringLiteral("user%1").arg(i);
    server.Password = QStringLiteral("secret %1").arg(i);
    server.URL = QStringLiteral("http://www%1.example.net/~me").arg(i);
    server.FlatDir = i % 2 == 0;
    return server;
}

double secondsSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main()
{
    std::printf("%-10s %12s %12s %12s %10s\n", "servers", "save list", "server list", "server add",
                "file KiB");
    for (const int count : {10, 100, 1000}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        ServerList servers;
        for (int i = 0; i < count; ++i)
            servers << serverNumber(i);

        QElapsedTimer timer;
        timer.start();
        {
            SettingsStore store(path);
            store.openAppSubKey(QString(), true);
            SaveServerList(store, servers);
        }
        const double saveSeconds = secondsSince(timer);

        // Each step on a store of its own, as each command is a run of its own.
        timer.restart();
        qsizetype listed = 0;
        {
            const SettingsStore store(path);
            listed = LoadServerList(store).size();
        }
        const double listSeconds = secondsSince(timer);

        timer.restart();
        {
            SettingsStore store(path);
            ServerList list = LoadServerList(store);
            list << serverNumber(count);
            SaveServerList(store, list);
        }
        const double addSeconds = secondsSince(timer);

        const qsizetype afterAdd = LoadServerList(SettingsStore(path)).size();
        if (listed != count || afterAdd != count + 1) {
            std::fprintf(stderr, "%d servers: listed %lld, %lld after the add\n", count, (long long)listed,
                         (long long)afterAdd);
            return 1;
        }
        std::printf("%-10d %12.3f %12.3f %12.3f %10.1f\n", count, saveSeconds, listSeconds, addSeconds,
                    QFileInfo(path).size() / 1024.0);
    }
    return 0;
}
