// Feeds arbitrary bytes to the style file reader. The styles it reads must
// be written and read back unchanged.
#include "styles/stylefile.h"

#include <cstdlib>
#include <QBuffer>

using namespace velmora;

// Aborts, so the fuzzer records the input, when the styles read from it do not survive a write and
// a reread; otherwise returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    const StyleLoadResult result = LoadStyles(buffer);

    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    // Whatever was loaded, even after a stop, must be writable.
    if (!WriteStyles(copy, result.Styles))
        std::abort();
    copy.close();
    // Reopening read-only rewinds the buffer for the second load.
    copy.open(QIODevice::ReadOnly);
    const StyleLoadResult again = LoadStyles(copy);
    // The written file must load to its end and give as many styles as before.
    if (again.Stop != StyleLoadStop::None || again.Styles.size() != result.Styles.size())
        std::abort();
    for (qsizetype i = 0; i < again.Styles.size(); ++i) {
        const TStyleChunk &a = again.Styles[i];
        const TStyleChunk &b = result.Styles[i];
        // Styles are compared in order by name, background and all five colours.
        if (a.Name != b.Name || a.Background != b.Background || a.BgColor != b.BgColor
            || a.TextColor != b.TextColor || a.LinkColor != b.LinkColor || a.ActiveColor != b.ActiveColor
            || a.VisitedColor != b.VisitedColor)
            std::abort();
    }
    return 0;
}
