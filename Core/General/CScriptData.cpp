/*
 * Copies the plain values of an editor descriptor into a table by key, so that later lookups need
 * no descriptor. The constructor walks the entries once, and ReadValue picks the getter that fits
 * each entry's type. GetCommand then looks in the same table for the entry that names the command.
 */
#include "Core/General/CScriptData.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPSActionControl.h"

#include <algorithm>

using Common::CString;
using Common::CVariant;
using Common::Photoshop::CPIActionDesc;

namespace ORV::Core
{

namespace
{

char const* const kCommandKey = "ORV Command";

// The value of a key by its descriptor type; false for a type that has no plain value.
bool ReadValue(CPIActionDesc const& descriptor, uint32_t key, uint32_t type, CVariant& value)
{
    // The getter has to match the stored type, so the type code chooses it. Boolean and enumerated
    // values both become int, which means a reader cannot tell them from an integer.
    switch (type)
    {
    case 'TEXT':
    {
        CString text;
        descriptor.GetCString(key, text);
        value = text;
        return true;
    }
    case 'doub':
    {
        double number = 0.0;
        descriptor.GetFloat(key, &number);
        value = number;
        return true;
    }
    case 'long':
    {
        int32_t number = 0;
        descriptor.GetInteger(key, &number);
        value = static_cast<int>(number);
        return true;
    }
    case 'bool':
    {
        unsigned char flag = 0;
        descriptor.GetBoolean(key, &flag);
        // Any nonzero flag is stored as 1.
        value = flag != 0 ? 1 : 0;
        return true;
    }
    case 'enum':
    {
        uint32_t enumType = 0;
        uint32_t code = 0;
        descriptor.GetEnumerated(key, &enumType, &code);
        // The enumeration's type is dropped and its four-character code kept as a number: 'null'
        // becomes 0x6E756C6C.
        value = static_cast<int>(code);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

CScriptData::CScriptData(_ADsc* descriptor)
{
    // Without a descriptor the table stays empty, so lookups fail and the command is an empty
    // string.
    if (descriptor == nullptr)
        return;
    CPIActionDesc const wrapped(descriptor, false);
    uint32_t count = 0;
    wrapped.GetCount(&count);
    for (uint32_t index = 0; index < count; ++index)
    {
        uint32_t key = 0;
        uint32_t type = 0;
        // Entries are reached by position, but their type and value are read by key, so the key
        // comes first.
        wrapped.GetKey(index, &key);
        wrapped.GetType(key, &type);
        CVariant value;
        // An entry of a type without a plain value is skipped, and FindByKey later reports its key
        // as absent.
        if (ReadValue(wrapped, key, type, value))
            m_values.emplace(key, value);
    }
}

bool CScriptData::FindByKey(unsigned long key, CVariant& value) const
{
    auto const found = m_values.find(key);
    if (found == m_values.end())
    {
        // Clears what the caller's variable held, so a stale value cannot pass for a found one.
        value = CVariant();
        return false;
    }
    value = found->second;
    return true;
}

bool CScriptData::IsCommand(std::pair<unsigned long const, CVariant> const& entry)
{
    // The editor assigns the ID for a string at run time, so it is looked up here and not written
    // as a constant.
    return entry.first == Common::Photoshop::CPSActionControl::StringIDToTypeID(kCommandKey);
}

CString CScriptData::GetCommand() const
{
    if (std::count_if(m_values.begin(), m_values.end(), IsCommand) != 1)
        return CString();
    return std::find_if(m_values.begin(), m_values.end(), IsCommand)->second.toString();
}

} // namespace ORV::Core
