#pragma once

#include "Core/DocumentStateManager/CDocumentStateData.h"
#include "Core/Geo/CGeoreferenceInfo.h"

namespace ORV::Core::DocumentStateManager
{

// CGeoreferenceInfo:eDocumentStateDataGeoreference:the georeference of a History state; a new one is not
// valid.
class CGeoreferenceStateData : public CTypedStateData<Geo::CGeoreferenceInfo, eDocumentStateDataGeoreference>
{
};

} // namespace ORV::Core::DocumentStateManager
