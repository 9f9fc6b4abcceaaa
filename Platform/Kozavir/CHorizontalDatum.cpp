/*
 * Wraps a PROJ datum together with the identifiers known for it. A datum enters through
 * FromDatabase or the owning constructor, which records its first PROJ identifier; AddIdentifier
 * extends the same list that lookups by issuer read.
 */
#include "Platform/Kozavir/CHorizontalDatum.h"

#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/Kozavir/CProjContext.h"
#include "Platform/Kozavir/CText.h"

namespace Kozavir::CS
{

CHorizontalDatum::CHorizontalDatum(PJ* datum) : m_datum(datum)
{
    if (!datum)
        return;
    char const* const authority = proj_get_id_auth_name(datum, 0);
    char const* const code = proj_get_id_code(datum, 0);
    // A datum without an identifier in PROJ stays valid and starts with an empty list.
    if (authority && code)
        AddIdentifier(CIdentifier(CText::FromUtf8(authority), CText::FromUtf8(code)));
}

CHorizontalDatum CHorizontalDatum::FromDatabase(std::string const& authority, std::string const& code)
{
    PJ_CONTEXT* const context = CProjContext::Get();
    PJ* const datum =
        proj_create_from_database(context, authority.c_str(), code.c_str(), PJ_CATEGORY_DATUM, 0, nullptr);
    if (!datum)
        throw CKozavirError("No datum " + authority + ":" + code + " in the database");
    // The datum category also covers vertical datums, so the type is checked after the lookup.
    PJ_TYPE const type = proj_get_type(datum);
    if (type != PJ_TYPE_GEODETIC_REFERENCE_FRAME && type != PJ_TYPE_DYNAMIC_GEODETIC_REFERENCE_FRAME &&
        type != PJ_TYPE_DATUM_ENSEMBLE)
    {
        // No CHorizontalDatum owns the object yet, so it must be destroyed by hand before the
        // throw.
        proj_destroy(datum);
        throw CKozavirError("Datum " + authority + ":" + code + " is not a horizontal datum");
    }
    return CHorizontalDatum(datum);
}

std::wstring CHorizontalDatum::GetName() const
{
    if (!m_datum)
        return std::wstring();
    return CText::FromUtf8(proj_get_name(m_datum.Get()));
}

void CHorizontalDatum::AddIdentifier(CIdentifier const& identifier)
{
    CIdentifier::AddUnique(m_identifiers, identifier);
}

std::wstring CHorizontalDatum::GetIdentifierCode(std::wstring const& issuer) const
{
    return CIdentifier::FindCode(m_identifiers, issuer);
}

bool CHorizontalDatum::IsEquivalentTo(CHorizontalDatum const& other) const
{
    // Two invalid datums are not equivalent either.
    if (!m_datum || !other.m_datum)
        return false;
    // This criterion ignores names and identifiers, so m_identifiers plays no part.
    return proj_is_equivalent_to_with_ctx(CProjContext::Get(), m_datum.Get(), other.m_datum.Get(),
                                          PJ_COMP_EQUIVALENT) != 0;
}

} // namespace Kozavir::CS
