#pragma once

#include "Core/DocumentStateManager/CDocumentStateData.h"
#include <QRect>

namespace ORV::Core::DocumentStateManager
{

// The selection rectangle of a History state; a new one and one set from null are empty.
class CSelectionStateData : public CTypedStateData<QRect, eDocumentStateDataSelection>
{
};

} // namespace ORV::Core::DocumentStateManager
