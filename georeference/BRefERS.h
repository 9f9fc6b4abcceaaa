#pragma once

#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BString.h"

#include <ctime>

namespace GeoReferenceManager
{

// The georeferencing of an image as an ER Mapper ERS header: pixel size, registration
// coordinate and the ER Mapper codes of datum and projection. Only north-up affine transforms
// can be carried. The readers take keywords in any case and a registration given as Eastings
// and Northings or, in geodetic headers, as Longitude and Latitude (degrees:minutes:seconds);
// the writers write Eastings and Northings. Strict forms take the flags word (bit 0: transform failures are thrown,
// bit 1: coordinate-system failures are thrown); quiet forms return whether they succeeded.
class BRefERS
{
public:
    static void Write(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference const& ref,
                      long width, long height, RezIvur::BString const& dataFile);
    static bool Write(RezIvur::BString const& file, RezIvur::BGeoReference const& ref, long width, long height,
                      RezIvur::BString const& dataFile);
    static void Read(RezIvur::BString const& file, unsigned int const& flags, RezIvur::BGeoReference& ref);
    static bool Read(RezIvur::BString const& file, RezIvur::BGeoReference& ref);

    // The clock the writers take the LastUpdated time from; null restores the system clock.
    // Returns the clock in use before.
    using Clock = std::time_t (*)();
    static Clock SetClock(Clock clock);

    static constexpr double kRotationTolerance = 1e-07;
    static constexpr int kTimeStampLength = 255;
};

} // namespace GeoReferenceManager
