#pragma once

#include "Platform/Kozavir/CCoordSys.h"

namespace Kozavir::CS
{

// A geodetic (longitude, latitude in degrees) system made on a datum.
class CGeodeticCoordSys : public CCoordSys
{
public:
    // Invalid until a datum is set.
    CGeodeticCoordSys();
    explicit CGeodeticCoordSys(CHorizontalDatum const& datum);
    ~CGeodeticCoordSys() override;

    // Rebuilds the system on the datum; throws CKozavirError when the engine cannot.
    void SetHorizontalDatum(CHorizontalDatum const& datum) override;
};

} // namespace Kozavir::CS
