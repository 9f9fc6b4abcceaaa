#pragma once

#include <string>
#include <vector>

namespace Kozavir
{

// A code under an issuer ("EPSG", "GC", "ERMapper").
class CIdentifier
{
public:
    CIdentifier() = default;
    CIdentifier(std::wstring issuer, std::wstring code) : m_issuer(std::move(issuer)), m_code(std::move(code)) {}

    std::wstring const& GetIssuer() const { return m_issuer; }
    std::wstring const& GetCode() const { return m_code; }
    bool IsEmpty() const { return m_code.empty(); }
    // Issuers compare without regard to case, codes exactly.
    bool HasIssuer(std::wstring const& issuer) const;

    bool operator==(CIdentifier const& other) const;

    // The code under the issuer in the list; empty when none.
    static std::wstring FindCode(std::vector<CIdentifier> const& list, std::wstring const& issuer);
    // Adds the identifier unless the list holds it already.
    static void AddUnique(std::vector<CIdentifier>& list, CIdentifier const& identifier);

private:
    std::wstring m_issuer;
    std::wstring m_code;
};

} // namespace Kozavir
