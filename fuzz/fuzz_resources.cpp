// Feeds arbitrary page text to the referred-file collector.
#include "html/resourcecollector.h"
#include "shell/textencoding.h"

#include <QByteArray>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = DecodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    CollectResourcesFromText(text, QStringLiteral("/site/HTMLFiles/page.html"),
                             QStringLiteral("/site/HTMLFiles"));
    return 0;
}
