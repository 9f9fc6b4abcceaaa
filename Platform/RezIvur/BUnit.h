#pragma once

#include "Platform/RezIvur/BString.h"

namespace RezIvur
{

// A unit of measure. The factor is how many base units (metres for lengths, radians for
// angles) one unit holds: 1 for the metre, 0.3048 for the foot.
class BUnit
{
public:
    enum EKind
    {
        kUnknown = 0,
        kLinear = 1,
        kAngular = 2
    };

    BUnit() = default;
    BUnit(BString const& name, BString const& abbreviation, double unitsPerBaseUnit, EKind kind);

    BString const& GetName() const { return m_name; }
    BString const& GetAbbreviation() const { return m_abbreviation; }
    double GetUnitsPerBaseUnit() const { return m_unitsPerBaseUnit; }
    EKind GetKind() const { return m_kind; }

    // The abbreviation of a unit of that name and factor from the platform's table ("m",
    // "ft", "us-ft", "deg", ...); the name itself when the table does not know it.
    static BString AbbreviationFor(BString const& name, double unitsPerBaseUnit);

    bool operator==(BUnit const& other) const;
    bool operator!=(BUnit const& other) const { return !(*this == other); }

private:
    BString m_name;
    BString m_abbreviation;
    double m_unitsPerBaseUnit = 1.0;
    EKind m_kind = kUnknown;
};

} // namespace RezIvur
