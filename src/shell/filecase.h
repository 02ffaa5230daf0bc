#pragma once
// Finding a file whose name differs only in letter case. Pages and styles
// name their pictures in lower case (backgrnd/waves.jpg) while the file on a
// case-sensitive disk may be Waves.JPG; the preview, the collector and the
// upload look the file up with this.

#include <QString>

namespace velmora {

// The path of the existing file or folder that `path` names when letters
// are compared without regard to case, folder by folder: `path` itself when
// it exists as written, otherwise the first match in name order at each
// level. Empty when there is none.
QString ExistingPathAnyCase(const QString &path);

}  // namespace velmora
