// Students' photos as pictures: a picture file loaded as a JPEG, and a JPEG reduced until
// it fits bounds in pixels and in bytes, by passes of a weighted 3 x 3 reduction that
// keeps the colours of every source pixel in the result.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/runtime/Exception.h"
#include "platform/Images.h"

namespace orv {

// The graphic resources are exhausted: a picture too large for the memory a picture may take.
ORV_DECLARE_EXCEPTION(EOutOfResources, Exception);

// A JPEG picture: its pixels and its encoded stream, whose size is the photo's size.
struct TPhotoJpeg {
    platform::Image24 Image;
    QByteArray Octets;
};

// The picture file ANomFichier as a JPEG of quality AQualite. By the extension, in any
// case: ".jpg" and ".jpeg" keep the file's own bytes as their stream, ".bmp" and ".gif"
// (its first frame over white) are encoded at AQualite. None for a file that is not
// there or cannot be read, any other extension, or bytes that are not such a picture.
// Raises EOutOfResources for a picture too large for memory.
std::optional<TPhotoJpeg> ChargerPhotoJpeg(const QString& ANomFichier, int AQualite);

// Nothing when APhoto is within AHauteurMax x ALargeurMax pixels and ATailleMax bytes.
// Else, while its stream is larger than ATailleMax: the picture is resampled to fit the
// bounds (width first, then height, keeping its proportions, truncated) and re-encoded at
// AQualite, then both bounds lose a tenth (truncated). A picture too large in pixels but
// not in bytes is thus kept as it is. Raises EOutOfResources as ChargerPhotoJpeg.
void ReduirePhotoJpeg(TPhotoJpeg& APhoto, int AHauteurMax, int ALargeurMax, int64_t ATailleMax, int AQualite);

// ASource onto ACible, whose size is set: stretched first when ACible is at least as large
// in one direction; when it is smaller in one, every source pixel then adds its colour to
// the target pixels among the 3 x 3 nearest to its place in target coordinates, with the
// weight 1 - distance (in target pixels) where the distance is below 1; a target pixel
// that received any takes the weighted mean, truncated; the others keep the stretch's.
void Reechantillonner(const platform::Image24& ASource, platform::Image24& ACible);

}  // namespace orv
