#pragma once

#include "Core/DocumentStateManager/CDocumentStateData.h"
#include "Common/Code/Photoshop/CDocumentColorInfo.h"

namespace ORV::Core::DocumentStateManager
{

// Photoshop::CDocumentColorInfo:eDocumentStateDataColorInfo:the document's colour mode and depth in a History state.
class CColorStateData : public CTypedStateData<Common::Photoshop::CDocumentColorInfo, eDocumentStateDataColorInfo>
{
};

} // namespace ORV::Core::DocumentStateManager
