/*
 * Hands code and place of the error to the base class, and stores the message separately.
 */
#include "Plugins/Tiling/CTilingStoppedException.h"

namespace ORV::Tile
{

CTilingStoppedException::CTilingStoppedException(int32_t code, Common::CString const& message,
                                                 Common::CString const& file, long line)
    : CPSException(code, file, line)
{
    SetErrorMessage(message);
}

CTilingStoppedException::~CTilingStoppedException() = default;

Common::CString CTilingStoppedException::GetString() const
{
    // The qualified call bypasses any override in CPSException.
    return CException::GetString();
}

} // namespace ORV::Tile
