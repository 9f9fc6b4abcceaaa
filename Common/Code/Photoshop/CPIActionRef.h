#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CActionReferenceData.h"
#include "Common/Code/Photoshop/CPIActionRefAllocator.h"
#include "Common/Code/Photoshop/CPIPtr.h"

#include <cstdint>

namespace Common::Photoshop
{

// "[Internal Error]: not enough place to retrieve the data." (not translated).
CString const& kErrorNoEnoughPlaceGetData();

// An editor action reference. Each member is one call of the reference suite; a failing call throws
// CPSException. Parts are put innermost first: a property part before the part naming its object.
class CPIActionRef : public CPIPtr<_ARef*, CPIActionRefAllocator, void*>
{
public:
    // A new empty reference, owned, when create is true; otherwise an empty holder.
    explicit CPIActionRef(bool create);
    // Wraps the caller's handle (the caller's variable is left as it is).
    CPIActionRef(_ARef* const& handle, bool owns);
    CPIActionRef(_ARef*) = delete;
    ~CPIActionRef() override;

    using CPIPtr::operator=;

    void PutClass(uint32_t cls) const;
    void PutEnumerated(uint32_t cls, uint32_t type, uint32_t value) const;
    // Keeps a literal code or 0 from being taken for a string ID.
    void PutEnumerated(uint32_t cls, uint32_t type, int value) const { PutEnumerated(cls, type, static_cast<uint32_t>(value)); }
    // The value is a string ID, converted first.
    void PutEnumerated(uint32_t cls, uint32_t type, char const* value) const;
    void PutIdentifier(uint32_t cls, uint32_t id) const;
    void PutIndex(uint32_t cls, uint32_t index) const;
    void PutProperty(uint32_t cls, uint32_t key) const;
    // With the name's 8-bit form.
    void PutName(uint32_t cls, CString const& name) const;

    void GetForm(uint32_t* form) const;
    void GetDesiredClass(uint32_t* cls) const;
    void GetEnumerated(uint32_t* type, uint32_t* value) const;
    void GetIdentifier(uint32_t* id) const;
    void GetIndex(uint32_t* index) const;
    void GetNameLength(uint32_t* length) const;
    void GetName(char* buffer, uint32_t size) const;
    void GetOffset(int32_t* offset) const;
    void GetProperty(uint32_t* key) const;

    // Decodes the first part into data. A name longer than 255 bytes throws CException with
    // kErrorNoEnoughPlaceGetData before anything is copied; a form not listed throws 'Parm'.
    void GetData(CActionReferenceData& data) const;
};

} // namespace Common::Photoshop
