#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BPointPair.h"
#include "Platform/RezIvur/BString.h"

#include <optional>
#include <string>
#include <vector>

namespace GeoReferenceManager
{

class BSafeFileWriter;

// MapInfo raster TAB reference files: the image's name, control points (world position paired
// with a pixel position) and the coordinate system as a MapInfo CoordSys clause. The reader
// fits the caller's transform model to the points; the writer makes corner points from the
// transform when the georeference has none. Strict forms take the flags word (1: throw
// transform failures, 2: throw coordinate-system failures); quiet forms return a success flag.
class BRefTAB
{
public:
    static void Read(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference& ref,
                     RezIvur::EMathTransformType model, long width, long height);
    static bool Read(RezIvur::BString const& file, RezIvur::BGeoReference& ref, RezIvur::EMathTransformType model,
                     long width, long height);

    // The file is written beside the target and renamed over it only once everything has
    // succeeded, so a failed write leaves an existing file as it was.
    static void Write(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference const& ref,
                      long width, long height, RezIvur::BString const& dataFile);
    static bool Write(RezIvur::BString const& file, RezIvur::BGeoReference const& ref, long width, long height,
                      RezIvur::BString const& dataFile);

private:
    struct SScanResult
    {
        bool hasTableMarker = false;
        bool hasRasterMarker = false;
        std::vector<RezIvur::BPointPair> points;
    };

    // The markers and control points of a file; nothing when it cannot be opened.
    static std::optional<SScanResult> Scan(RezIvur::BString const& file);
    // The control point of a line (its 8-bit form) when it is a control-point line: split at
    // "( ,)" into at least five tokens, the fifth "label" in any case.
    static std::optional<RezIvur::BPointPair> ParsePointLine(std::string const& line);
    static RezIvur::BPointPair MakeCornerPoint(RezIvur::BMathTransform const& transform, long column, long row,
                                               wchar_t const* label);
    static void WritePoints(BSafeFileWriter& writer, std::vector<RezIvur::BPointPair> const& points,
                            RezIvur::BString const& dataFile);
    static void WriteDefaultClause(BSafeFileWriter& writer);
};

} // namespace GeoReferenceManager
