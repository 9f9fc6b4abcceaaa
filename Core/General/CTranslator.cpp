/*
 * Answers every lookup with "no translation", whatever the text or context.
 */
#include "Core/General/CTranslator.h"

namespace ORV::Core
{

bool CTranslator::HasTranslation(Common::CString const& /*text*/, ETranslationContext /*context*/) const
{
    return false;
}

Common::CString const& GetTranslation(Common::CString const& /*text*/, ETranslationContext /*context*/)
{
    // Static, so the returned reference outlives the call.
    static Common::CString const none;
    return none;
}

} // namespace ORV::Core
