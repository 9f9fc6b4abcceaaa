/*
 * Compares, finds and collects codes by issuer; AddUnique and FindCode both rest on the case-blind
 * issuer test.
 */
#include "Platform/Kozavir/CIdentifier.h"

#include <algorithm>
#include <cwctype>

namespace Kozavir
{
namespace
{
bool EqualNoCase(std::wstring const& a, std::wstring const& b)
{
    // The size test comes first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
           });
}
} // namespace

bool CIdentifier::HasIssuer(std::wstring const& issuer) const
{
    return EqualNoCase(m_issuer, issuer);
}

bool CIdentifier::operator==(CIdentifier const& other) const
{
    return HasIssuer(other.m_issuer) && m_code == other.m_code;
}

std::wstring CIdentifier::FindCode(std::vector<CIdentifier> const& list, std::wstring const& issuer)
{
    // The first match with a code wins, so the list's order decides when an issuer has several.
    for (auto const& identifier : list)
        if (identifier.HasIssuer(issuer) && !identifier.IsEmpty())
            return identifier.GetCode();
    return std::wstring();
}

void CIdentifier::AddUnique(std::vector<CIdentifier>& list, CIdentifier const& identifier)
{
    if (identifier.IsEmpty())
        return;
    // With EPSG 6326 in the list, epsg 6326 counts as held and the first spelling stays.
    if (std::find(list.begin(), list.end(), identifier) == list.end())
        list.push_back(identifier);
}

} // namespace Kozavir
