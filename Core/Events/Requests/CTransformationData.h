#pragma once

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BSharedPtr.h"

namespace ORV
{

// The Transform command's parameters. Copies share the destination system and the datum transform.
struct CTransformationData
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> destinationCoordinateSystem;
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> datumTransform;
};

} // namespace ORV
