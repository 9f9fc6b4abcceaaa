#pragma once

namespace ORV::Core::DocumentStateManager
{

// The kinds of data a History state holds.
enum EDocumentStateDataType : int
{
    eDocumentStateDataGeoreference = 0,
    eDocumentStateDataSelection = 1,
    eDocumentStateDataGeometry = 2,
    eDocumentStateDataColorInfo = 3
};

} // namespace ORV::Core::DocumentStateManager
