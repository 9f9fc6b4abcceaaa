#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BString.h"

namespace GeoReferenceManager
{

// The georeferencing stored inside a TIFF file (control points, or a geotransform, plus the
// coordinate system as WKT), read and written through GDAL. The writer never creates a TIFF:
// it adds georeferencing to one that exists. The strict forms take the flags word
// (1: throw transform failures, 2: throw coordinate-system failures) and throw platform
// exceptions; the quiet forms return whether something was read or written.
class BRefGeoTIFF
{
public:
    static void Read(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference& ref, long width,
                     long height);
    static bool Read(RezIvur::BString const& file, RezIvur::BGeoReference& ref, long width, long height);

    // The georeferencing is written into a working copy of the TIFF (BGeoTIFFWorkingCopy), which
    // takes the file's place only when every step has succeeded: a failed write leaves the file
    // as it was.
    static void Write(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference const& ref);
    static bool Write(RezIvur::BString const& file, RezIvur::BGeoReference const& ref);
};

} // namespace GeoReferenceManager
