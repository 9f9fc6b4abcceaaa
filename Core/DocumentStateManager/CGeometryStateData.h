#pragma once

#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/DocumentStateManager/CDocumentStateData.h"

namespace ORV::Core::DocumentStateManager
{

// Photoshop::CDocumentGeometry:eDocumentStateDataGeometry:the document's size and resolution in a History
// state.
class CGeometryStateData
    : public CTypedStateData<Common::Photoshop::CDocumentGeometry, eDocumentStateDataGeometry>
{
};

} // namespace ORV::Core::DocumentStateManager
