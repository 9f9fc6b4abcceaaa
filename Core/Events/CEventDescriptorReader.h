#pragma once

#include "Common/Code/Photoshop/CActionReferenceData.h"

#include <cstdint>

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// The descriptor questions the event parsers ask. Every read that fails throws.
class CEventDescriptorReader
{
public:
    // The first part of the reference under key.
    static Common::Photoshop::CActionReferenceData ReadReference(Common::Photoshop::CPIActionDesc const& descriptor, uint32_t key);
    static uint32_t ReadDesiredClass(Common::Photoshop::CPIActionDesc const& descriptor, uint32_t key);
    // The class of the object under key (the object itself is freed).
    static uint32_t ReadObjectClass(Common::Photoshop::CPIActionDesc const& descriptor, uint32_t key);
    // True when key holds a reference to the property of the class, such as ('Chnl', 'fsel').
    static bool IsPropertyReference(Common::Photoshop::CPIActionDesc const& descriptor, uint32_t key, uint32_t cls, uint32_t property);
    // True when key holds a reference to the enumerated value of the class, such as ('Dcmn', 'Frst').
    static bool IsEnumeratedReference(Common::Photoshop::CPIActionDesc const& descriptor, uint32_t key, uint32_t cls, uint32_t value);
    // True when key holds a reference by name to the class.
    static bool IsNameReference(Common::Photoshop::CPIActionDesc const& descriptor, uint32_t key, uint32_t cls);
};

} // namespace ORV::Core::Events
