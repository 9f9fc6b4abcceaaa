#pragma once

#include "Platform/Photoshop/PITypes.h"

namespace Common::Photoshop
{

// Makes and frees references for CPIActionRef; every failure throws CPSException.
class CPIActionRefAllocator
{
public:
    static void Construct(_ARef*& reference);
    // Sets the handle to null; after a refusal it is left as it was.
    static void Destroy(_ARef*& reference);
};

} // namespace Common::Photoshop
