#pragma once

#include "Common/Code/General/CVertex.h"

namespace ORV
{

// The GeoCrop command's parameters: the two corners and how each was chosen. Copies are independent.
struct CGeoCropData
{
    Common::CVertex<double> upperLeft;
    Common::CVertex<double> lowerRight;
    int upperLeftSelectionMode = 0;
    int lowerRightSelectionMode = 0;
    bool roundToPixels = false;
};

} // namespace ORV
