#pragma once

#include "Host/Pixels/CChannelPlane.h"

#include <cstdint>

namespace Host
{

// Where channel ports find their planes. A port asks for its plane at each call, so a provider may
// hand out different memory from call to call (a document whose content was replaced).
class IChannelPlaneProvider
{
public:
    virtual ~IChannelPlaneProvider() = default;

    virtual int32_t PlaneCount() const = 0;
    // The plane as it is, for reading; an invalid plane (null data) when there is none.
    virtual CChannelPlane ReadablePlane(int32_t index) = 0;
    // The plane's size, depth and place without its samples (data may be null): describing a
    // channel must not make the bytes of a plane that is only known by its description.
    virtual CChannelPlane PlaneShape(int32_t index) { return ReadablePlane(index); }
    // The plane to write into: a provider that shares its pixels with others makes them its own first.
    virtual CChannelPlane WritablePlane(int32_t index) = 0;
};

} // namespace Host
