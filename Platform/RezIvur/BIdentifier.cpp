/*
 * Compares identifiers with the issuer's case ignored but the code matched exactly, so ("epsg",
 * "32632") equals ("EPSG", "32632").
 */
#include "Platform/RezIvur/BIdentifier.h"

namespace RezIvur
{

bool BIdentifier::operator==(BIdentifier const& other) const
{
    return m_issuer.EqualsNoCase(other.m_issuer) && m_code == other.m_code;
}

} // namespace RezIvur
