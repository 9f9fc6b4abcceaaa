#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CWrapObjectControllerPure.h"

#include <gdal.h>

namespace ORV::Core::Geo
{

// Makes, copies, frees and compares GDAL ground-control-point records, whose two strings are
// GDAL allocations (CPLStrdup, CPLFree).
class GdalGCPController : public Common::CWrapObjectControllerPure<GDAL_GCP>,
                          public Common::CSingleton<GdalGCPController>
{
public:
    GdalGCPController() = default;

    // A new record (strings null, Z 0) assigned from source; the caller hands it back to Destroy.
    GDAL_GCP* Construct(GDAL_GCP const& source) override;
    // Frees the target's strings, copies the source's (null stays null), pixel, line, X and Y;
    // Z is not copied.
    void Assign(GDAL_GCP& target, GDAL_GCP const& source) override;
    void Destroy(GDAL_GCP* record) override;
    // Pixel, line, X and Y exactly equal; strings and Z are not compared.
    bool Compare(GDAL_GCP const& a, GDAL_GCP const& b) override;
    ~GdalGCPController() override = default;

    static void DeallocateStrings(GDAL_GCP& record);
};

} // namespace ORV::Core::Geo
