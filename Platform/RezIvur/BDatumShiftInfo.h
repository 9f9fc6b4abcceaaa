#pragma once

#include "Platform/RezIvur/BString.h"

namespace RezIvur
{

// Shift type of the multiple-regression datum shifts, which are sound only for large-scale areas.
inline constexpr wchar_t kValMRE[] = L"MRE";

// One datum shift of a transform's chain: its type (the method, or kValMRE for the
// multiple-regression methods), its name, and whether it is applied in reverse.
class BDatumShiftInfo
{
public:
    BDatumShiftInfo() = default;
    BDatumShiftInfo(BString type, BString name, bool reversed)
        : m_type(std::move(type)), m_name(std::move(name)), m_reversed(reversed)
    {
    }

    BString const& GetShiftType() const { return m_type; }
    BString const& GetShiftName() const { return m_name; }
    bool GetReversed() const { return m_reversed; }

    // The type a method name gives: kValMRE for multiple-regression methods, else the name itself.
    static BString ShiftTypeOfMethod(BString const& methodName);

    bool operator==(BDatumShiftInfo const& other) const;
    bool operator!=(BDatumShiftInfo const& other) const { return !(*this == other); }

private:
    BString m_type;
    BString m_name;
    bool m_reversed = false;
};

} // namespace RezIvur
