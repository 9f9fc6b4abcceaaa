/*
 * Finds a unit's abbreviation from its name or, failing that, from its factor in a fixed table,
 * and compares units for equality.
 */
#include "Platform/RezIvur/BUnit.h"

#include <cmath>

namespace RezIvur
{
namespace
{
struct UnitAbbreviation
{
    double factor;
    wchar_t const* abbreviation;
};

// Known units by their factor to the base unit (metre or radian).
constexpr UnitAbbreviation kUnitTable[] = {
    {1.0, L"m"},
    {1000.0, L"km"},
    {0.01, L"cm"},
    {0.001, L"mm"},
    {0.3048, L"ft"},
    {1200.0 / 3937.0, L"us-ft"},
    {0.9144, L"yd"},
    {1852.0, L"nmi"},
    {1609.344, L"mi"},
    {0.0174532925199433, L"deg"},
    {0.0174532925199432958, L"deg"},
    {1.0 / 206264.806247, L"sec"},
    {0.015707963267949, L"grad"},
};

bool SameFactor(double a, double b)
{
    // The tolerance is relative to the table's factor, wide enough for rounded constants yet
    // narrow enough to keep ft and us-ft apart, which differ by about two parts in a million.
    return std::fabs(a - b) <= 1e-12 * std::fabs(b);
}
} // namespace

BUnit::BUnit(BString const& name, BString const& abbreviation, double unitsPerBaseUnit, EKind kind)
    : m_name(name), m_abbreviation(abbreviation), m_unitsPerBaseUnit(unitsPerBaseUnit), m_kind(kind)
{
}

BString BUnit::AbbreviationFor(BString const& name, double unitsPerBaseUnit)
{
    BString const lower = name.ToLower();
    // A radian has factor 1 just like the metre, so the name must decide before the table would
    // answer "m".
    if (lower == L"radian")
        return BString(L"rad");
    if (lower.find(L"us survey foot") != std::wstring::npos || lower.find(L"us_survey_foot") != std::wstring::npos)
        return BString(L"us-ft");
    for (auto const& unit : kUnitTable)
        if (SameFactor(unitsPerBaseUnit, unit.factor))
            return BString(unit.abbreviation);
    return name;
}

bool BUnit::operator==(BUnit const& other) const
{
    // The name is left out, and factors must match exactly here.
    return m_unitsPerBaseUnit == other.m_unitsPerBaseUnit && m_abbreviation == other.m_abbreviation &&
           m_kind == other.m_kind;
}

} // namespace RezIvur
