#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BString.h"

namespace GeoReferenceManager
{

// World files: six lines, one number each, for the affine transform from pixels to world
// coordinates: a, d, b, e, then the centre of the upper-left pixel (c + a/2 + b/2,
// f + d/2 + e/2), each written in plain decimals that read back to the same double. Strict
// forms take the flags word (bit 0: transform failures are thrown); quiet forms return whether
// they succeeded.
class BRefWLD
{
public:
    static void Read(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference& ref);
    static bool Read(RezIvur::BString const& file, RezIvur::BGeoReference& ref);
    static void Write(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference const& ref);
    static bool Write(RezIvur::BString const& file, RezIvur::BGeoReference const& ref);

    static constexpr int kLineCount = 6;
    static constexpr double kZeroTolerance = 1e-07;
};

} // namespace GeoReferenceManager
