#pragma once

#include "Platform/Photoshop/PIActionReference.h"

namespace Host
{

// The action reference suite over the engine's reference model. The Get calls read the first part;
// a Get that does not fit the part's form, an empty reference or a handle that is not live answers -1715.
class CReferenceSuite
{
public:
    static PIActionReferenceSuite2* Table();
};

} // namespace Host
