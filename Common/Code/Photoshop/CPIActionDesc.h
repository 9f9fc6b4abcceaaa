#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CPIActionDescAllocator.h"
#include "Common/Code/Photoshop/CPIPtr.h"

#include <cstdint>

namespace Common::Photoshop
{

// An editor action descriptor. Each plain member is one call of the descriptor suite with the
// wrapper's handle; a failing call throws CPSException. A `char const*` in place of a code is a
// string ID, converted first (a failed conversion throws before the call).
class CPIActionDesc : public CPIPtr<_ADsc*, CPIActionDescAllocator, _ARef*>
{
public:
    using KeyCallback = void (*)(CPIActionDesc& descriptor, uint32_t key, uint32_t type, void* data);

    // A new empty descriptor, owned, when create is true; otherwise an empty holder.
    explicit CPIActionDesc(bool create);
    CPIActionDesc(_ADsc* handle, bool owns);
    CPIActionDesc(_ADsc*) = delete;
    // The descriptor of the object the reference names (action-control Get), owned.
    explicit CPIActionDesc(_ARef* reference);
    // A descriptor rebuilt from a flattened handle, owned; the handle stays the caller's.
    explicit CPIActionDesc(char** flattened);
    ~CPIActionDesc() override;

    using CPIPtr::operator=;

    // Frees a raw descriptor (a refusal throws and leaves it) and sets it to null.
    static void Free(_ADsc** handle);

    bool HasKey(uint32_t key) const;
    bool HasKey(char const* key) const;
    // Never throws: a failure gives 0.
    void GetCount(uint32_t* count) const;
    void GetKey(uint32_t index, uint32_t* key) const;
    void GetType(uint32_t key, uint32_t* type) const;
    void GetInteger(uint32_t key, int32_t* value) const;
    void GetFloat(uint32_t key, double* value) const;
    void GetUnitFloat(uint32_t key, uint32_t* unit, double* value) const;
    void GetBoolean(uint32_t key, unsigned char* value) const;
    void GetStringLength(uint32_t key, uint32_t* length) const;
    void GetString(uint32_t key, char* buffer, uint32_t size) const;
    void GetEnumerated(uint32_t key, uint32_t* type, uint32_t* value) const;
    void GetEnumerated(char const* key, uint32_t* type, uint32_t* value) const;
    void GetClass(uint32_t key, uint32_t* cls) const;
    void GetObject(uint32_t key, uint32_t* cls, _ADsc** value) const;
    void GetGlobalObject(uint32_t key, uint32_t* cls, _ADsc** value) const;
    void GetList(uint32_t key, _ALst** value) const;
    void GetReference(uint32_t key, _ARef** value) const;
    void GetAlias(uint32_t key, char*** value) const;

    void PutInteger(uint32_t key, int32_t value) const;
    void PutFloat(uint32_t key, double value) const;
    void PutUnitFloat(uint32_t key, uint32_t unit, double value) const;
    void PutBoolean(uint32_t key, unsigned char value) const;
    void PutBoolean(char const* key, unsigned char value) const;
    void PutString(uint32_t key, char const* value) const;
    void PutEnumerated(uint32_t key, uint32_t type, uint32_t value) const;
    void PutEnumerated(uint32_t key, char const* type, char const* value) const;
    void PutEnumerated(char const* key, char const* type, char const* value) const;
    void PutEnumerated(char const* key, char const* type, uint32_t value) const;
    // Keeps a literal code or 0 from being taken for a string ID.
    void PutEnumerated(char const* key, char const* type, int value) const
    {
        PutEnumerated(key, type, static_cast<uint32_t>(value));
    }
    void PutClass(uint32_t key, uint32_t cls) const;
    void PutObject(uint32_t key, uint32_t cls, _ADsc* value) const;
    void PutObject(uint32_t key, char const* cls, _ADsc* value) const;
    void PutObject(char const* key, char const* cls, _ADsc* value) const;
    void PutList(uint32_t key, _ALst* value) const;
    void PutReference(uint32_t key, _ARef* value) const;
    void PutAlias(uint32_t key, char** value) const;

    // Unicode text through the editor's string suite.
    void GetCString(uint32_t key, CString& value) const;
    void PutCString(uint32_t key, CString const& value) const;

    // Reads the key by the type stored under it: `value` and `extra` mean what that type needs
    // ('long' int32_t; 'doub' double; 'UntF' double + uint32_t unit; 'bool' unsigned char; 'TEXT' char
    // buffer or null + uint32_t size in, characters out; 'enum' uint32_t value + uint32_t type;
    // 'Objc'/'GlbO' _ADsc* + optional uint32_t class; 'type'/'GlbC' uint32_t; 'obj ' _ARef*;
    // 'VlLs' _ALst*; 'alis'/'Pth ' char**). A key that is not there throws
    // CExceptionDescriptorHasNoKey; a type without a reader, a missing extra, or a text size of 0
    // throws CPSException 'Parm'.
    void GetDataByKey(uint32_t key, void* value, void* extra) const;
    void GetDataByKey(char const* key, void* value, void* extra) const;

    // Calls back for each key in order with its type.
    void EnumerateKeys(KeyCallback callback, void* data);

    // The property of the object of class cls with 1-based index `index` (of the current object
    // without an index), read as GetDataByKey reads it. With property 0 the whole descriptor is
    // stored in *(_ADsc**)value and belongs to the caller.
    static void GetClassData(uint32_t index, uint32_t cls, uint32_t property, void* value, void* extra);
    static void GetClassData(uint32_t cls, uint32_t property, void* value, void* extra);

private:
    void ReadText(uint32_t key, char* buffer, uint32_t* size) const;
};

} // namespace Common::Photoshop
