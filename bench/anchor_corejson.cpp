// The anchor of the companion's start (scripts/bench-cli.sh): a Qt-Core-only
// program that reads a JSON file and prints how many keys it has.
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile file(QCoreApplication::arguments().value(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    std::printf("%lld keys\n", static_cast<long long>(json.object().size()));
    return 0;
}
