#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BPointPair.h"
#include "Platform/RezIvur/BString.h"
#include "Platform/RezIvur/EMathTransformType.h"

#include <string>
#include <vector>

namespace GeoReferenceManager
{

// RSF, the library's own format: control points and, from version 3 on, the coordinate
// system. Versions 1 to 4 are read, version 4 is written. Strict forms take the flags word
// (bit 0: transform failures are thrown, bit 1: coordinate-system failures are thrown); quiet
// forms return whether they succeeded. The quiet reader takes only a header of two whole
// numbers, so that another format's file (a world file beginning 2.5) is not taken for RSF.
class BRefRSF
{
public:
    static void Read(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference& ref,
                     RezIvur::EMathTransformType model, long width, long height);
    static bool Read(RezIvur::BString const& file, RezIvur::BGeoReference& ref, RezIvur::EMathTransformType model,
                     long width, long height);
    static void Write(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference const& ref,
                      long width, long height);
    static bool Write(RezIvur::BString const& file, RezIvur::BGeoReference const& ref, long width, long height);

    // One control-point row: a name (quoted or bare) and the seven numbers "row column 0 Y X Z
    // enabled". False when the row cannot be parsed. A row starting with '#' is a comment:
    // true with isComment set.
    static bool ParseRow(std::string const& line, RezIvur::BPointPair& point, bool& isComment);
    static RezIvur::BString FormatRow(RezIvur::BPointPair const& point);
};

} // namespace GeoReferenceManager
