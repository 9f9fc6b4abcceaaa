#pragma once

#include "Platform/RezIvur/BString.h"

namespace RezIvur
{

// A code under an issuer: ("EPSG", "32632"), ("GC", "WGS84_coordinate_system"),
// ("ERMapper", "NUTM32"). An empty code means that the object has none under that issuer.
class BIdentifier
{
public:
    BIdentifier() = default;
    BIdentifier(BString const& issuer, BString const& code) : m_issuer(issuer), m_code(code) {}

    BString const& GetIssuer() const { return m_issuer; }
    BString const& GetCode() const { return m_code; }
    void SetIssuer(BString const& issuer) { m_issuer = issuer; }
    void SetCode(BString const& code) { m_code = code; }
    bool IsEmpty() const { return m_code.IsEmpty(); }

    bool operator==(BIdentifier const& other) const;
    bool operator!=(BIdentifier const& other) const { return !(*this == other); }

private:
    BString m_issuer;
    BString m_code;
};

} // namespace RezIvur
