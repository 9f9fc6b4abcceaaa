#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/General/CVariant.h"

#include <cstdint>
#include <map>
#include <utility>

struct _ADsc;

namespace ORV::Core
{

// The plain values of an editor action descriptor, key by key, so that a command's parameters can be
// read without editor calls: text, doubles and integers as they are, booleans as 0 or 1, an
// enumeration as its value code. Keys of any other type are left out. The descriptor is only read.
class CScriptData
{
public:
    // A null descriptor gives no entries. Editor errors while reading throw CPSException.
    explicit CScriptData(_ADsc* descriptor);

    // True and a copy of the value when the key is present; false and an empty variant otherwise.
    bool FindByKey(unsigned long key, Common::CVariant& value) const;
    // The text under the string ID "ORV Command"; empty when it is absent.
    Common::CString GetCommand() const;
    static bool IsCommand(std::pair<unsigned long const, Common::CVariant> const& entry);

    bool IsEmpty() const { return m_values.empty(); }

private:
    std::map<unsigned long, Common::CVariant> m_values;
};

} // namespace ORV::Core
