/*
 * Wraps the editor's descriptor handle. The typed getters and putters forward to the descriptor
 * suite and turn a failing result into an exception; overloads taking string keys first resolve
 * them to numeric IDs. On these rest the wider reads: GetDataByKey looks up the stored type and
 * picks the matching getter, EnumerateKeys visits each key, and GetClassData builds a reference
 * and reads a property, or a whole object, through it. The putters are const because they alter
 * the editor's descriptor and not the wrapper.
 */
#include "Common/Code/Photoshop/CPIActionDesc.h"

#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"

#include <memory>
#include <new>

namespace Common::Photoshop
{

namespace
{

uint32_t TypeID(char const* id)
{
    return CPSActionControl::StringIDToTypeID(id);
}

// Reports misuse by the caller. CEXCEPTION_LOCATION supplies both arguments, so the exception
// names the place of the check and not this helper.
[[noreturn]] void ThrowBadParameter(CString const& file, long line)
{
    throw CPSException('Parm', file, line);
}

// Finds the object part of a property read and fetches its descriptor.
void ReadClassData(CPIActionRef& reference, uint32_t property, void* value, void* extra)
{
    CPIActionDesc descriptor(reference.Get());
    // A property of 0 asks for the whole object. Its descriptor is detached so that the local
    // wrapper does not free it on return, and the caller must release it. Otherwise the wrapper
    // frees the descriptor once the single property has been read.
    if (property != 0)
        descriptor.GetDataByKey(property, value, extra);
    else
        *static_cast<_ADsc**>(value) = descriptor.Detach();
}

} // namespace

CPIActionDesc::CPIActionDesc(bool create)
{
    if (create)
        Create();
}

CPIActionDesc::CPIActionDesc(_ADsc* handle, bool owns) : CPIPtr(handle, owns) {}

CPIActionDesc::CPIActionDesc(_ARef* reference)
{
    Create(reference);
}

CPIActionDesc::CPIActionDesc(char** flattened)
{
    _ADsc* rebuilt = nullptr;
    // The result is checked before the handle is adopted, so a failed rebuild throws without the
    // wrapper taking on anything.
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).HandleToDescriptor(flattened, &rebuilt), CEXCEPTION_LOCATION);
    Adopt(rebuilt);
}

CPIActionDesc::~CPIActionDesc() = default;

// Clears the caller's variable as well, so a second call on it does nothing. A null descriptor is
// accepted, but the pointer to the variable must not be null.
void CPIActionDesc::Free(_ADsc** handle)
{
    if (*handle != nullptr)
        CPIActionDescAllocator::Destroy(*handle);
    *handle = nullptr;
}

bool CPIActionDesc::HasKey(uint32_t key) const
{
    PIBoolean has = 0;
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).HasKey(Get(), key, &has), CEXCEPTION_LOCATION);
    return has != 0;
}

bool CPIActionDesc::HasKey(char const* key) const
{
    return HasKey(TypeID(key));
}

void CPIActionDesc::GetCount(uint32_t* count) const
{
    // Unlike the other getters this one does not throw: a failure reads as 0 keys, and
    // EnumerateKeys then visits none.
    if (CPSResult::Low16(CPSSuites::Required(sPSActionDescriptor).GetCount(Get(), count)) != 0)
        *count = 0;
}

void CPIActionDesc::GetKey(uint32_t index, uint32_t* key) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetKey(Get(), index, key), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetType(uint32_t key, uint32_t* type) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetType(Get(), key, type), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetInteger(uint32_t key, int32_t* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetInteger(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetFloat(uint32_t key, double* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetFloat(Get(), key, value), CEXCEPTION_LOCATION);
}

// The unit comes before the value here, as in the suite, while GetDataByKey takes the value first
// and the unit as extra.
void CPIActionDesc::GetUnitFloat(uint32_t key, uint32_t* unit, double* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetUnitFloat(Get(), key, unit, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetBoolean(uint32_t key, unsigned char* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetBoolean(Get(), key, value), CEXCEPTION_LOCATION);
}

// The length leaves out the terminator; ReadText adds 1 for it when it passes a buffer size to
// GetString.
void CPIActionDesc::GetStringLength(uint32_t key, uint32_t* length) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetStringLength(Get(), key, length), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetString(uint32_t key, char* buffer, uint32_t size) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetString(Get(), key, buffer, size), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetEnumerated(uint32_t key, uint32_t* type, uint32_t* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetEnumerated(Get(), key, type, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetEnumerated(char const* key, uint32_t* type, uint32_t* value) const
{
    GetEnumerated(TypeID(key), type, value);
}

void CPIActionDesc::GetClass(uint32_t key, uint32_t* cls) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetClass(Get(), key, cls), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetObject(uint32_t key, uint32_t* cls, _ADsc** value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetObject(Get(), key, cls, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetGlobalObject(uint32_t key, uint32_t* cls, _ADsc** value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetGlobalObject(Get(), key, cls, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetList(uint32_t key, _ALst** value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetList(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetReference(uint32_t key, _ARef** value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetReference(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::GetAlias(uint32_t key, char*** value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetAlias(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutInteger(uint32_t key, int32_t value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutInteger(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutFloat(uint32_t key, double value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutFloat(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutUnitFloat(uint32_t key, uint32_t unit, double value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutUnitFloat(Get(), key, unit, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutBoolean(uint32_t key, unsigned char value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutBoolean(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutBoolean(char const* key, unsigned char value) const
{
    PutBoolean(TypeID(key), value);
}

void CPIActionDesc::PutString(uint32_t key, char const* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutString(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutEnumerated(uint32_t key, uint32_t type, uint32_t value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutEnumerated(Get(), key, type, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutEnumerated(uint32_t key, char const* type, char const* value) const
{
    // C++ leaves the order in which arguments are evaluated open. A statement of its own makes the
    // type resolve before the value, and the other string overloads fix their order in the same
    // way.
    uint32_t const typeId = TypeID(type);
    PutEnumerated(key, typeId, TypeID(value));
}

void CPIActionDesc::PutEnumerated(char const* key, char const* type, char const* value) const
{
    uint32_t const keyId = TypeID(key);
    uint32_t const typeId = TypeID(type);
    PutEnumerated(keyId, typeId, TypeID(value));
}

void CPIActionDesc::PutEnumerated(char const* key, char const* type, uint32_t value) const
{
    uint32_t const keyId = TypeID(key);
    PutEnumerated(keyId, TypeID(type), value);
}

void CPIActionDesc::PutClass(uint32_t key, uint32_t cls) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutClass(Get(), key, cls), CEXCEPTION_LOCATION);
}

// The value is passed as a borrowed handle: callers hand over Get() of a wrapper that goes on
// owning its descriptor.
void CPIActionDesc::PutObject(uint32_t key, uint32_t cls, _ADsc* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutObject(Get(), key, cls, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutObject(uint32_t key, char const* cls, _ADsc* value) const
{
    PutObject(key, TypeID(cls), value);
}

void CPIActionDesc::PutObject(char const* key, char const* cls, _ADsc* value) const
{
    uint32_t const keyId = TypeID(key);
    PutObject(keyId, TypeID(cls), value);
}

void CPIActionDesc::PutList(uint32_t key, _ALst* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutList(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutReference(uint32_t key, _ARef* value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutReference(Get(), key, value), CEXCEPTION_LOCATION);
}

void CPIActionDesc::PutAlias(uint32_t key, char** value) const
{
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).PutAlias(Get(), key, value), CEXCEPTION_LOCATION);
}

// Goes from the suite's string object to a temporary buffer of Unicode units and from there to the
// CString. The output is assigned last, so a failure on the way leaves it as it was.
void CPIActionDesc::GetCString(uint32_t key, CString& value) const
{
    PIZString text = nullptr;
    CPSResult::Check16(CPSSuites::Required(sPSActionDescriptor).GetZString(Get(), key, &text), CEXCEPTION_LOCATION);

    // The string read is the caller's: released on every path.
    auto const release = [](PIZString* z) {
        // The guard holds the address of text and not the string, so its deleter runs even for a
        // null string and has to test for it.
        if (*z != nullptr)
            sAZString->Release(*z);
    };
    std::unique_ptr<PIZString, decltype(release)> const guard(&text, release);

    uint32_t units = 0;
    CPSResult::Check16(sAZString->LengthAsUnicodeCString(text, &units), CEXCEPTION_LOCATION);
    // One unit more than the reported length, so there is room for the closing 0 set below. The
    // length is widened before adding, since in 32 bits a length of 0xFFFFFFFF would wrap to 0.
    // The nothrow form lets a failed allocation surface as a CPSException like the other failures
    // here.
    std::unique_ptr<PIUnicodeUnit[]> const buffer(new (std::nothrow) PIUnicodeUnit[std::size_t(units) + 1]);
    if (!buffer)
        throw CPSException(-108, CEXCEPTION_LOCATION);
    // Makes the buffer a valid empty string before the copy; with a length of 0 it stays one.
    buffer[0] = 0;
    CPSResult::Check16(sAZString->AsUnicodeCString(text, buffer.get(), units, 1), CEXCEPTION_LOCATION);
    buffer[units] = 0;
    value = CString(static_cast<unsigned short const*>(buffer.get()));
}

void CPIActionDesc::PutCString(uint32_t key, CString const& value) const
{
    PIZString text = nullptr;
    PIResult const made = sAZString->MakeFromUnicode(value.uc_str(), static_cast<size_t>(value.length()), &text);
    CPSResult::Check16(made, CEXCEPTION_LOCATION);
    PIResult const stored = CPSSuites::Required(sPSActionDescriptor).PutZString(Get(), key, text);
    // Released before the stored result is checked, because a throw in between would leak the
    // string.
    sAZString->Release(text);
    CPSResult::Check16(stored, CEXCEPTION_LOCATION);
}

// What value must point to depends on the type stored under the key: int32_t for 'long', double
// for 'doub' and 'UntF', one byte for 'bool', a char buffer for 'TEXT', a handle variable for
// objects, references and lists. The pointers are untyped, so the caller has to know the type
// beforehand. The second result goes to extra: the unit, the enumeration's type or the object's
// class; for text it carries the buffer size in and the length out.
void CPIActionDesc::GetDataByKey(uint32_t key, void* value, void* extra) const
{
    bool present = false;
    try
    {
        present = HasKey(key);
    }
    catch (CPSException const&)
    {
        // A failing lookup counts as a missing key, so callers see the same
        // CExceptionDescriptorHasNoKey in both cases.
        present = false;
    }
    if (!present)
        throw CExceptionDescriptorHasNoKey(CEXCEPTION_LOCATION);

    uint32_t type = 'none';
    GetType(key, &type);
    switch (type)
    {
    case 'long':
        GetInteger(key, static_cast<int32_t*>(value));
        break;
    case 'doub':
        GetFloat(key, static_cast<double*>(value));
        break;
    case 'UntF':
        // A number without its unit could be misread, so a caller who passes no place for the unit
        // is refused. The enumeration case below treats its type likewise.
        if (extra == nullptr)
            ThrowBadParameter(CEXCEPTION_LOCATION);
        GetUnitFloat(key, static_cast<uint32_t*>(extra), static_cast<double*>(value));
        break;
    case 'bool':
        GetBoolean(key, static_cast<unsigned char*>(value));
        break;
    case 'TEXT':
        ReadText(key, static_cast<char*>(value), static_cast<uint32_t*>(extra));
        break;
    case 'enum':
        if (extra == nullptr)
            ThrowBadParameter(CEXCEPTION_LOCATION);
        GetEnumerated(key, static_cast<uint32_t*>(extra), static_cast<uint32_t*>(value));
        break;
    case 'Objc':
    case 'GlbO':
    {
        uint32_t cls = 0;
        // Serves both object types. The class is optional, so extra may be null, unlike for units
        // and enumerations. The descriptor handed out needs an owner; callers wrap it in a
        // CPIActionDesc with owns true.
        GetGlobalObject(key, &cls, static_cast<_ADsc**>(value));
        if (extra != nullptr)
            *static_cast<uint32_t*>(extra) = cls;
        break;
    }
    case 'type':
    case 'GlbC':
        GetClass(key, static_cast<uint32_t*>(value));
        break;
    case 'obj ':
        GetReference(key, static_cast<_ARef**>(value));
        break;
    case 'VlLs':
        GetList(key, static_cast<_ALst**>(value));
        break;
    case 'alis':
    case 'Pth ':
        GetAlias(key, static_cast<char***>(value));
        break;
    default:
        // A type without a case above is refused, so that value is not left unset while the call
        // seems to succeed.
        ThrowBadParameter(CEXCEPTION_LOCATION);
    }
}

void CPIActionDesc::GetDataByKey(char const* key, void* value, void* extra) const
{
    uint32_t id = 0;
    CPSActionControl::StringIDToTypeID(key, &id);
    GetDataByKey(id, value, extra);
}

// On entry size holds the buffer's capacity, on return the number of characters without the
// terminator, so it must be set again before the variable is reused. With a capacity of 256, a
// text of 300 is cut to 255 and one of 10 is read whole and reported as 10.
void CPIActionDesc::ReadText(uint32_t key, char* buffer, uint32_t* size) const
{
    // Without a size, or with a size of 0, there is no bound to copy within.
    if (size == nullptr || *size == 0)
        ThrowBadParameter(CEXCEPTION_LOCATION);
    uint32_t length = 0;
    GetStringLength(key, &length);
    // Equality cuts as well, because the terminator needs a byte: a text of 10 in a buffer of 10
    // keeps 9 characters.
    if (*size <= length)
        length = *size - 1;
    // A null buffer asks for the length alone, which is still capped by the size given.
    if (buffer != nullptr)
        GetString(key, buffer, length + 1);
    *size = length;
}

// The count is taken once, before the first callback, and keys are addressed by position. A
// callback that adds or removes keys would therefore upset the rest of the walk. The data pointer
// is handed through untouched.
void CPIActionDesc::EnumerateKeys(KeyCallback callback, void* data)
{
    uint32_t count = 0;
    GetCount(&count);
    for (uint32_t index = 0; index < count; ++index)
    {
        uint32_t key = 'none';
        uint32_t type = 'none';
        GetKey(index, &key);
        GetType(key, &type);
        callback(*this, key, type, data);
    }
}

// Reads from the object of class cls at the given index. With a property of 0, value receives a
// descriptor that the caller owns.
void CPIActionDesc::GetClassData(uint32_t index, uint32_t cls, uint32_t property, void* value, void* extra)
{
    CPIActionRef reference(true);
    // Checked before the editor is asked for anything, since the result is written through this
    // pointer.
    if (value == nullptr)
        ThrowBadParameter(CEXCEPTION_LOCATION);
    // The reference is built from the inside out: first the property, then the object that holds
    // it. Naming the property limits the request to it, and leaving it out asks for the whole
    // object.
    if (property != 0)
        reference.PutProperty('Prpr', property);
    reference.PutIndex(cls, index);
    ReadClassData(reference, property, value, extra);
}

void CPIActionDesc::GetClassData(uint32_t cls, uint32_t property, void* value, void* extra)
{
    CPIActionRef reference(true);
    if (value == nullptr)
        ThrowBadParameter(CEXCEPTION_LOCATION);
    if (property != 0)
        reference.PutProperty('Prpr', property);
    // Names the current target of the class in place of an index; otherwise the steps match those
    // of the indexed overload.
    reference.PutEnumerated(cls, 'Ordn', 'Trgt');
    ReadClassData(reference, property, value, extra);
}

} // namespace Common::Photoshop
