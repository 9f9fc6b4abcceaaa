#pragma once

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BSharedPtr.h"

namespace ORV
{

// The Specify Coordinate System command's parameters. Copies share the coordinate system.
struct CSpecifyCoordinateSystemData
{
    CSpecifyCoordinateSystemData() = default;
    // The record for a given system: selection mode 0 (given), no reference document, an empty
    // system accepted as unknown.
    explicit CSpecifyCoordinateSystemData(RezIvur::BSharedPtr<RezIvur::BCoordSys> system) : coordinateSystem(std::move(system)), unknownAccepted(true) {}

    int referenceDocumentID = 0;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> coordinateSystem;
    int selectionMode = 0;
    bool unknownAccepted = false;
};

} // namespace ORV
