#pragma once

#include <cstdint>

namespace Common::Photoshop
{

// A decoded reference part (CPIActionRef::GetData). Only the fields of the part's form are written.
struct CActionReferenceData
{
    uint32_t desiredClass;
    uint32_t form;            // 'name', 'indx', 'Clss', 'Enmr', 'prop', 'Idnt' or 'rele'
    char name[256];           // 'name', zero-terminated
    uint32_t index;           // 'indx'
    uint32_t cls;             // 'Clss'
    uint32_t enumeratedValue; // 'Enmr'
    uint32_t enumeratedType;  // 'Enmr'
    uint32_t property;        // 'prop'
    uint32_t identifier;      // 'Idnt'
    int32_t offset;           // 'rele'
};

} // namespace Common::Photoshop
