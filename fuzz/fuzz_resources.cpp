// Feeds arbitrary page bytes to the referred-file collector.
#include "html/resourcecollector.h"

#include <QByteArray>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CollectResourcesFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                              QStringLiteral("/site/HTMLFiles/page.html"), QStringLiteral("/site/HTMLFiles"));
    return 0;
}
