/*
 * All HTML output passes through EncodeHtmlAscii. The file form then goes through the atomic
 * writer.
 */
#include "base/htmlfilewriter.h"

#include "base/atomicfile.h"
#include "base/textencoding.h"

#include <QIODevice>

namespace velmora {

QByteArray HtmlFileBytes(const QString &html)
{
    return EncodeHtmlAscii(html);
}

bool WriteHtml(QIODevice &device, const QString &html)
{
    const QByteArray bytes = HtmlFileBytes(html);
    return device.write(bytes) == bytes.size();
}

bool WriteHtmlFile(const QString &path, const QString &html, QString *error)
{
    return WriteFileAtomically(path, HtmlFileBytes(html), error);
}

}  // namespace velmora
