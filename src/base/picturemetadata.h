#pragma once
// What a JPEG says about the person who took it, and taking that out before
// the picture is published. Cameras and phones write the place the photo
// was taken (GPS), the camera's and lens's serial numbers, the owner's
// name, maker notes and small preview pictures (each with metadata of its
// own) into the file. What stays is who made the picture and its copyright
// (the author's own statement about it) and the colour profile (without it
// the colours change). The compressed picture itself is never touched.

#include <QByteArray>
#include <QString>

namespace velmora {

// `jpeg` without its personal metadata and without the preview pictures
// some phones append after it. Empty, with `error` filled, when the bytes
// are no JPEG the metadata library can read.
QByteArray JpegWithoutPersonalData(const QByteArray &jpeg, QString *error = nullptr);

// `encoded`, a JPEG just written from the pixels of `source` (upright and
// perhaps scaled), given the metadata of `source` worth keeping: with
// `keepPersonal` all of it, otherwise what JpegWithoutPersonalData keeps.
// The orientation flag is left out either way (the pixels are upright now),
// and so is the embedded thumbnail (it shows the old picture). Gives
// `encoded` unchanged when `source` has no metadata that can be read.
QByteArray JpegWithMetadataOf(const QByteArray &encoded, const QByteArray &source, bool keepPersonal);

}  // namespace velmora
