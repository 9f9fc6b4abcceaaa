/*
 * Gives each record its own copies of the two strings, so that records can be assigned and
 * destroyed independently. Construct builds on Assign, and both Assign and Destroy release strings
 * through DeallocateStrings.
 */
#include "Core/Geo/GdalGCPController.h"

#include <cpl_conv.h>

namespace ORV::Core::Geo
{

namespace
{

char* DuplicateOrNull(char const* text)
{
    // CPLStrdup turns null into an empty string, so null is kept apart here.
    return text ? CPLStrdup(text) : nullptr;
}

} // namespace

GDAL_GCP* GdalGCPController::Construct(GDAL_GCP const& source)
{
    // The braces zero the record; Assign frees the target's strings first and must not meet stray
    // pointers.
    auto* const record = new GDAL_GCP{};
    Assign(*record, source);
    return record;
}

void GdalGCPController::Assign(GDAL_GCP& target, GDAL_GCP const& source)
{
    // Self-assignment would free the strings before they are copied.
    if (&target == &source)
        return;
    DeallocateStrings(target);
    target.pszId = DuplicateOrNull(source.pszId);
    target.pszInfo = DuplicateOrNull(source.pszInfo);
    target.dfGCPPixel = source.dfGCPPixel;
    target.dfGCPLine = source.dfGCPLine;
    target.dfGCPX = source.dfGCPX;
    target.dfGCPY = source.dfGCPY;
}

void GdalGCPController::Destroy(GDAL_GCP* record)
{
    if (!record)
        return;
    // GDAL_GCP is a plain C struct, so delete alone would leak its strings.
    DeallocateStrings(*record);
    delete record;
}

bool GdalGCPController::Compare(GDAL_GCP const& a, GDAL_GCP const& b)
{
    return a.dfGCPPixel == b.dfGCPPixel && a.dfGCPLine == b.dfGCPLine && a.dfGCPX == b.dfGCPX &&
           a.dfGCPY == b.dfGCPY;
}

void GdalGCPController::DeallocateStrings(GDAL_GCP& record)
{
    CPLFree(record.pszId);
    // Nulling the pointer lets the record be released or assigned again, as CPLFree accepts null.
    record.pszId = nullptr;
    CPLFree(record.pszInfo);
    record.pszInfo = nullptr;
}

} // namespace ORV::Core::Geo
