#pragma once

namespace ORV::Core
{

// Kinds of georeference formats, each tested by one capability bit.
enum EFormatType : int
{
    // Capability bit 0x1.
    eFormatTypeReference = 1,
    // Capability bit 0x4.
    eFormatTypeControlPoints = 2
};

} // namespace ORV::Core
