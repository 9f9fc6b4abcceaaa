#pragma once

namespace ORV::Core
{

// Who reads and writes a format.
enum EIOProvider : int
{
    // The product's own delimited control-point reader.
    eIOProviderPointsReader = 3,
    // The reference-file library.
    eIOProviderReferenceLibrary = 4
};

} // namespace ORV::Core
