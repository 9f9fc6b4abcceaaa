#pragma once

#include "Platform/Photoshop/PIChannelPorts.h"
#include "Platform/Photoshop/PIFilter.h"

namespace Host
{

// The channel-ports suite over the engine's ports (CHostEngine::ChannelPorts()), and the channel
// port procs of the filter record, which reach the same ports. Call names for planned failures:
// "ChannelPorts.CanRead", ".CanWrite", ".ReadPixelsFromLevel", ".WritePixelsToBaseLevel",
// ".ReadScaledPixels"; the record's procs are "FilterChannelPort.ReadPixels", ".WriteBasePixels",
// ".ReadPortForWritePort". A port the editor did not make, or one removed, answers 'Parm'; reading an
// unreadable port or writing an unwritable one answers 'Parm' too. Only level 0 is kept.
class CChannelPortsSuite
{
public:
    static PIChannelPortsSuite3* Suite();

    static PIResult ReadPixelsForFilter(PIChannelPort port, PSScaling const* scaling, VRect const* writeRect,
                                        PixelMemoryDesc const* destination, VRect* wroteRect);
    static PIResult WriteBasePixelsForFilter(PIChannelPort port, VRect const* writeRect, PixelMemoryDesc const* source);
    static PIResult ReadPortForWritePort(PIChannelPort* readPort, PIChannelPort writePort);
};

} // namespace Host
