#pragma once

#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Core/DocumentStateManager/CDocumentStateData.h"

namespace ORV::Core::DocumentStateManager
{

// Photoshop::CDocumentColorInfo:eDocumentStateDataColorInfo:the document's colour mode and depth in a History
// state.
class CColorStateData
    : public CTypedStateData<Common::Photoshop::CDocumentColorInfo, eDocumentStateDataColorInfo>
{
};

} // namespace ORV::Core::DocumentStateManager
