/*
 * Colour infos are equal only when depth and mode both match.
 */
#include "Common/Code/Photoshop/CDocumentColorInfo.h"

namespace Common::Photoshop
{

bool CDocumentColorInfo::operator==(CDocumentColorInfo const& other) const
{
    return depth == other.depth && mode == other.mode;
}

} // namespace Common::Photoshop
