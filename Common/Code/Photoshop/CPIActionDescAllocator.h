#pragma once

#include "Platform/Photoshop/PITypes.h"

namespace Common::Photoshop
{

// Makes and frees descriptors for CPIActionDesc; every failure throws CPSException.
class CPIActionDescAllocator
{
public:
    static void Construct(_ADsc*& descriptor);
    // The descriptor of the object the reference names (action-control Get).
    static void Construct(_ARef* reference, _ADsc*& descriptor);
    // Sets the handle to null; after a refusal it is left as it was.
    static void Destroy(_ADsc*& descriptor);
};

} // namespace Common::Photoshop
