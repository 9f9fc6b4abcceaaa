#pragma once

#include "Platform/Kozavir/CIdentifier.h"
#include "Platform/Kozavir/CProjObject.h"

#include <string>
#include <vector>

namespace Kozavir::CS
{

// A horizontal (geodetic) datum, or a datum ensemble, with its identifiers.
class CHorizontalDatum
{
public:
    CHorizontalDatum() = default;
    // Takes ownership of a PROJ datum or datum ensemble; adds its database identifier.
    explicit CHorizontalDatum(PJ* datum);

    // From PROJ's database ("EPSG", "6326"); throws CKozavirError when unknown.
    static CHorizontalDatum FromDatabase(std::string const& authority, std::string const& code);

    bool IsValid() const { return static_cast<bool>(m_datum); }
    PJ* GetPJ() const { return m_datum.Get(); }
    std::wstring GetName() const;

    std::vector<CIdentifier> const& GetIdentifiers() const { return m_identifiers; }
    void AddIdentifier(CIdentifier const& identifier);
    // The code under the issuer, empty when none.
    std::wstring GetIdentifierCode(std::wstring const& issuer) const;

    bool IsEquivalentTo(CHorizontalDatum const& other) const;

private:
    CProjObject m_datum;
    std::vector<CIdentifier> m_identifiers;
};

} // namespace Kozavir::CS
