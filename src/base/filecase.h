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

// The text with each relative picture link (SRC and BACKGROUND values) that
// names no file in `folder` as written, but a file there whose name differs
// only in letter case, pointed at that file: the generator writes
// backgrounds in lower case while the disk may hold Waves.JPG. Links that
// name a file, addresses and links that match nothing stay as they are.
QString ReferencesAsOnDisk(const QString &html, const QString &folder);

}  // namespace velmora
