#include "Common/Code/Photoshop/CPSPreferences.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSResult.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"

#include <QObject>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Common::Photoshop
{
namespace
{
constexpr uint32_t kTypeInteger = 'long';
constexpr uint32_t kTypeFloat = 'doub';
constexpr uint32_t kTypeBoolean = 'bool';
constexpr uint32_t kTypeText = 'TEXT';
constexpr uint32_t kTypeObject = 'Objc';

uint32_t DescriptorKey(EPSPreferenceKey key)
{
    return static_cast<uint32_t>(key);
}

// The registry key of a group: its UTF-8 bytes (plain ASCII for every group the product names).
std::string RegistryKey(CString const& group)
{
    return group.ToString();
}

// The group's descriptor, owned; an empty holder when the registry has none.
CPIActionDesc FetchGroup(CString const& group)
{
    _ADsc* stored = nullptr;
    CPSResult::Check32(sPSDescriptorRegistry->Get(RegistryKey(group).c_str(), &stored), CEXCEPTION_LOCATION);
    return CPIActionDesc(stored, stored != nullptr);
}

// Whether the registry holds what a refused call was to leave there. An editor that keeps the
// change for the session but cannot store it answers with an error too, and says so itself; the
// change is then made, and only a registry that does not hold it has refused.
bool IsHeldAfterRefusal(std::function<bool()> const& isHeld)
{
    try
    {
        return isHeld();
    }
    catch (CException const&)
    {
        return false;
    }
}

// Puts a value into the group's descriptor (made when the registry has none) and registers the
// group again as persistent. `isHeld` tells whether the registry holds the value.
void Store(CString const& group, std::function<void(CPIActionDesc const&)> const& put,
           std::function<bool()> const& isHeld)
{
    CPIActionDesc descriptor = FetchGroup(group);
    if (descriptor.Get() == nullptr)
        descriptor.Create();
    put(descriptor);
    int32_t const result = sPSDescriptorRegistry->Register(RegistryKey(group).c_str(), descriptor.Get(), 1);
    if (result != 0 && !IsHeldAfterRefusal(isHeld))
        CPSResult::Check32(result, CEXCEPTION_LOCATION);
}

// Runs the read on the group's descriptor: false when there is none or when a read fails.
bool Read(CString const& group, std::function<bool(CPIActionDesc const&)> const& read)
{
    CPIActionDesc const descriptor = FetchGroup(group);
    if (descriptor.Get() == nullptr)
        return false;
    try
    {
        return read(descriptor);
    }
    catch (CException const&)
    {
        return false;
    }
}

bool HasType(CPIActionDesc const& descriptor, uint32_t key, uint32_t wanted)
{
    uint32_t type = 0;
    descriptor.GetType(key, &type);
    return type == wanted;
}
} // namespace

CString const& CPSPreferences::kErrorPreferenceStringTooLong()
{
    static CString const text(QObject::tr("[Internal Error]: preference string is too long (change kMaxPreferenceStringLength?)."));
    return text;
}

CString const& CPSPreferences::kErrorPreferenceStringHasZero()
{
    static CString const text(QObject::tr("[Internal Error]: preference string holds a zero character."));
    return text;
}

bool CPSPreferences::GetInteger(EPSPreferenceKey key, int& value, CString const& group)
{
    uint32_t const k = DescriptorKey(key);
    return Read(group, [&](CPIActionDesc const& d) {
        if (!HasType(d, k, kTypeInteger))
            return false;
        int32_t read = 0;
        d.GetInteger(k, &read);
        value = read;
        return true;
    });
}

bool CPSPreferences::GetDouble(EPSPreferenceKey key, double& value, CString const& group)
{
    uint32_t const k = DescriptorKey(key);
    return Read(group, [&](CPIActionDesc const& d) {
        if (!HasType(d, k, kTypeFloat))
            return false;
        double read = 0.0;
        d.GetFloat(k, &read);
        value = read;
        return true;
    });
}

bool CPSPreferences::GetBoolean(EPSPreferenceKey key, bool& value, CString const& group)
{
    uint32_t const k = DescriptorKey(key);
    return Read(group, [&](CPIActionDesc const& d) {
        if (!HasType(d, k, kTypeBoolean))
            return false;
        unsigned char read = 0;
        d.GetBoolean(k, &read);
        value = read != 0;
        return true;
    });
}

bool CPSPreferences::GetString(EPSPreferenceKey key, CString& value, CString const& group)
{
    uint32_t const k = DescriptorKey(key);
    return Read(group, [&](CPIActionDesc const& d) {
        if (!HasType(d, k, kTypeText))
            return false;
        // A longer text than any this layer stores would come back cut, maybe inside a character.
        uint32_t length = 0;
        d.GetStringLength(k, &length);
        if (length > static_cast<uint32_t>(kMaxPreferenceStringLength))
            return false;
        std::vector<char> buffer(kMaxPreferenceStringLength + 1, '\0');
        uint32_t size = static_cast<uint32_t>(buffer.size());
        d.GetDataByKey(k, buffer.data(), &size);
        value = CString(QString::fromUtf8(buffer.data(), static_cast<qsizetype>(size)));
        return true;
    });
}

bool CPSPreferences::GetPoint(EPSPreferenceKey key, int& x, int& y, CString const& group)
{
    uint32_t const k = DescriptorKey(key);
    return Read(group, [&](CPIActionDesc const& d) {
        if (!HasType(d, k, kTypeObject))
            return false;
        uint32_t cls = 0;
        _ADsc* raw = nullptr;
        d.GetObject(k, &cls, &raw);
        CPIActionDesc const point(raw, true);
        if (cls != kPointClass || !HasType(point, kPointX, kTypeInteger) || !HasType(point, kPointY, kTypeInteger))
            return false;
        int32_t readX = 0;
        int32_t readY = 0;
        point.GetInteger(kPointX, &readX);
        point.GetInteger(kPointY, &readY);
        x = readX;
        y = readY;
        return true;
    });
}

int CPSPreferences::GetEnum(EPSPreferenceKey key, int min, int max, int defaultValue, CString const& group)
{
    int value = defaultValue;
    if (GetInteger(key, value, group) && min <= value && value <= max)
        return value;
    return defaultValue;
}

void CPSPreferences::SetInteger(EPSPreferenceKey key, int value, CString const& group)
{
    Store(group, [&](CPIActionDesc const& d) { d.PutInteger(DescriptorKey(key), value); },
          [&] {
              int held = 0;
              return GetInteger(key, held, group) && held == value;
          });
}

void CPSPreferences::SetDouble(EPSPreferenceKey key, double value, CString const& group)
{
    Store(group, [&](CPIActionDesc const& d) { d.PutFloat(DescriptorKey(key), value); },
          [&] {
              double held = 0.0;
              return GetDouble(key, held, group) && std::memcmp(&held, &value, sizeof held) == 0;
          });
}

void CPSPreferences::SetBoolean(EPSPreferenceKey key, bool value, CString const& group)
{
    Store(group, [&](CPIActionDesc const& d) { d.PutBoolean(DescriptorKey(key), value ? 1 : 0); },
          [&] {
              bool held = false;
              return GetBoolean(key, held, group) && held == value;
          });
}

void CPSPreferences::SetString(EPSPreferenceKey key, CString const& value, CString const& group)
{
    // Checked in bytes: the value must come back whole through the 8193-byte read of GetString.
    std::string const bytes = value.ToString();
    if (bytes.size() > static_cast<std::size_t>(kMaxPreferenceStringLength))
        throw CException(kErrorPreferenceStringTooLong(), CException::eNormal, CEXCEPTION_LOCATION);
    if (bytes.find('\0') != std::string::npos)
        throw CException(kErrorPreferenceStringHasZero(), CException::eNormal, CEXCEPTION_LOCATION);
    Store(group, [&](CPIActionDesc const& d) { d.PutString(DescriptorKey(key), bytes.c_str()); },
          [&] {
              CString held;
              return GetString(key, held, group) && held.ToString() == bytes;
          });
}

void CPSPreferences::SetPoint(EPSPreferenceKey key, int x, int y, CString const& group)
{
    Store(group, [&](CPIActionDesc const& d) {
        CPIActionDesc const point(true);
        point.PutInteger(kPointX, x);
        point.PutInteger(kPointY, y);
        d.PutObject(DescriptorKey(key), kPointClass, point.Get());
    },
          [&] {
              int heldX = 0;
              int heldY = 0;
              return GetPoint(key, heldX, heldY, group) && heldX == x && heldY == y;
          });
}

void CPSPreferences::Purge(CString const& group)
{
    bool const existed = FetchGroup(group).Get() != nullptr;
    int32_t const result = sPSDescriptorRegistry->Erase(RegistryKey(group).c_str());
    if (result != 0 && !(existed && IsHeldAfterRefusal([&] { return FetchGroup(group).Get() == nullptr; })))
        CPSResult::Check32(result, CEXCEPTION_LOCATION);
}

void CPSPreferences::GetApplicationPreference(uint32_t key, void* value)
{
    CPIActionDesc const descriptor(CUtilsDesc::GetTargetDescriptor('capp', key), true);
    // Receives the enumeration type or the unit; a text cannot be read here (no size given).
    uint32_t extra = 0;
    descriptor.GetDataByKey(key, value, &extra);
}

void CPSPreferences::GetApplicationPreference(char const* stringID, void* value)
{
    GetApplicationPreference(CPSActionControl::StringIDToTypeID(stringID), value);
}

} // namespace Common::Photoshop
