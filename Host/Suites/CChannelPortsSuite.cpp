/*
 * Reads and writes channel pixels for plug-ins through two entrances, the suite table and the
 * filter record's port procs, which end at the same port records of the current engine. An entry
 * point first announces its call name to the engine and hands back a nonzero answer before it
 * looks at its arguments. It then resolves the port to its record, checks the record's flags and
 * the pointers, and moves pixels between a plane of the record's provider and the caller's memory.
 * Both entrances share the helpers that find and check a port, so they refuse the same ports with
 * the same code.
 */
#include "Host/Suites/CChannelPortsSuite.h"

#include "Host/Pixels/CChannelPixels.h"
#include "Host/Pixels/CChannelPorts.h"
#include "Host/Engine/CHostEngine.h"
#include "Platform/Photoshop/PIResults.h"

namespace Host
{

namespace
{

CHostEngine& Engine()
{
    return CHostEngine::Current();
}

// The record is looked up again on each call and never kept here, so callers must test for null
// every time, even for a port that worked a moment ago.
PIChannelPortRecord* FindPort(PIChannelPort port)
{
    return Engine().ChannelPorts().Find(port);
}

PIResult CanRead(PIChannelPort port, PIBoolean* canRead)
{
    if (PIResult fault = Engine().Enter("ChannelPorts.CanRead"))
        return fault;
    PIChannelPortRecord const* record = FindPort(port);
    // Both tests come before the answer is stored, so a refused call leaves the caller's variable
    // as it was.
    if (record == nullptr || canRead == nullptr)
        return kSPBadParameterError;
    *canRead = record->readable ? 1 : 0;
    return kPINoError;
}

PIResult CanWrite(PIChannelPort port, PIBoolean* canWrite)
{
    if (PIResult fault = Engine().Enter("ChannelPorts.CanWrite"))
        return fault;
    PIChannelPortRecord const* record = FindPort(port);
    if (record == nullptr || canWrite == nullptr)
        return kSPBadParameterError;
    *canWrite = record->writable ? 1 : 0;
    return kPINoError;
}

// Folds "no such port" and "port not readable" into one null, so the three reading calls need a
// single test and answer both cases alike.
PIChannelPortRecord* ReadablePort(PIChannelPort port)
{
    PIChannelPortRecord* record = FindPort(port);
    return record != nullptr && record->readable ? record : nullptr;
}

PIResult ReadFromLevel(PIChannelPort port, int32_t level, VRect* rect, PixelMemoryDesc const* destination)
{
    if (PIResult fault = Engine().Enter("ChannelPorts.ReadPixelsFromLevel"))
        return fault;
    PIChannelPortRecord* record = ReadablePort(port);
    // The level is tested with the pointers: level 0 goes on, while level 1 is refused, not read
    // from a scaled-down plane.
    if (record == nullptr || level != 0 || rect == nullptr || destination == nullptr)
        return kSPBadParameterError;
    return CChannelPixels::Read(record->provider->ReadablePlane(record->plane), *rect, *destination);
}

PIResult ReadScaled(PIChannelPort port, VRect* rect, PSScaling const* scaling, PixelMemoryDesc const* destination)
{
    if (PIResult fault = Engine().Enter("ChannelPorts.ReadScaledPixels"))
        return fault;
    PIChannelPortRecord* record = ReadablePort(port);
    if (record == nullptr || rect == nullptr || scaling == nullptr || destination == nullptr)
        return kSPBadParameterError;
    // This must follow the null checks because it dereferences scaling. It comes before the read,
    // so the rectangles are noted even when the read then fails.
    Engine().ChannelPorts().NoteRead(port, scaling->sourceRect, scaling->destinationRect);
    return CChannelPixels::ReadScaled(record->provider->ReadablePlane(record->plane), *rect, *scaling, *destination);
}

// Does not enter the engine itself: both callers have already done so under their own names, and
// entering here would announce one write twice.
PIResult WriteToBaseLevel(PIChannelPort port, VRect const* rect, PixelMemoryDesc const* source)
{
    PIChannelPortRecord* record = FindPort(port);
    if (record == nullptr || !record->writable || rect == nullptr || source == nullptr)
        return kSPBadParameterError;
    return CChannelPixels::Write(record->provider->WritablePlane(record->plane), *rect, *source);
}

PIResult WritePixelsToBaseLevel(PIChannelPort port, VRect* rect, PixelMemoryDesc const* source)
{
    if (PIResult fault = Engine().Enter("ChannelPorts.WritePixelsToBaseLevel"))
        return fault;
    return WriteToBaseLevel(port, rect, source);
}

// The entries are matched to the table by position. CanRead and CanWrite have the same signature,
// so swapping them would still compile and give plug-ins the wrong answer.
PIChannelPortsSuite3 s_suite = {CanRead, CanWrite, ReadFromLevel, WritePixelsToBaseLevel, ReadScaled};

} // namespace

PIChannelPortsSuite3* CChannelPortsSuite::Suite()
{
    return &s_suite;
}

PIResult CChannelPortsSuite::ReadPixelsForFilter(PIChannelPort port, PSScaling const* scaling, VRect const* writeRect,
                                                 PixelMemoryDesc const* destination, VRect* wroteRect)
{
    if (PIResult fault = Engine().Enter("FilterChannelPort.ReadPixels"))
        return fault;
    PIChannelPortRecord* record = ReadablePort(port);
    if (record == nullptr || scaling == nullptr || writeRect == nullptr || destination == nullptr)
        return kSPBadParameterError;
    Engine().ChannelPorts().NoteRead(port, scaling->sourceRect, scaling->destinationRect);
    PIResult const result =
        CChannelPixels::ReadScaled(record->provider->ReadablePlane(record->plane), *writeRect, *scaling, *destination);
    // The caller may pass null when it does not need the written rectangle. On success it gets the
    // whole requested rectangle; on failure its variable is left alone.
    if (result == kPINoError && wroteRect != nullptr)
        *wroteRect = *writeRect;
    return result;
}

PIResult CChannelPortsSuite::WriteBasePixelsForFilter(PIChannelPort port, VRect const* writeRect, PixelMemoryDesc const* source)
{
    if (PIResult fault = Engine().Enter("FilterChannelPort.WriteBasePixels"))
        return fault;
    return WriteToBaseLevel(port, writeRect, source);
}

PIResult CChannelPortsSuite::ReadPortForWritePort(PIChannelPort* readPort, PIChannelPort writePort)
{
    if (PIResult fault = Engine().Enter("FilterChannelPort.ReadPortForWritePort"))
        return fault;
    // The write port only has to exist. Its readable flag is not looked at here; a later read
    // through the returned port makes that test itself.
    if (readPort == nullptr || FindPort(writePort) == nullptr)
        return kSPBadParameterError;
    // Ports here read and write the same plane.
    *readPort = writePort;
    return kPINoError;
}

} // namespace Host
