#pragma once
// Small pages the publishing tests save and send.

#include <QString>

namespace velmora::test {

// Saves at `path` the page "Garden": a heading and, when `picture` is not
// empty, the picture graphics\<picture>. The folder is made when missing.
bool WriteGardenDocument(const QString &path, const QString &picture = QString());

}  // namespace velmora::test
