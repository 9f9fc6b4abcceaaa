/*
 * Sorts datum-shift methods into types by their names and compares shifts by type, name and
 * direction.
 */
#include "Platform/RezIvur/BDatumShiftInfo.h"

#include <algorithm>
#include <cwctype>

namespace RezIvur
{

BString BDatumShiftInfo::ShiftTypeOfMethod(BString const& methodName)
{
    // The lower-case copy serves the search alone: "Multiple Regression" matches in any case,
    // while other names return with their case intact.
    std::wstring lower = methodName.ToWString();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); });
    if (lower.find(L"multiple regression") != std::wstring::npos)
        return BString(kValMRE);
    return methodName;
}

bool BDatumShiftInfo::operator==(BDatumShiftInfo const& other) const
{
    return m_type == other.m_type && m_name == other.m_name && m_reversed == other.m_reversed;
}

} // namespace RezIvur
