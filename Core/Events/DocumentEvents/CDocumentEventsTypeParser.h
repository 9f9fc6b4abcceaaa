#pragma once

#include "Core/Events/EPSEventID.h"

#include <cstdint>

struct _ADsc;

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// Tells edits of the current document apart by their editor event and descriptor: a canvas
// rotation from a layer rotation, a non-perspective crop from a perspective one, and so on;
// eUnknownEvent for any other event.
class CDocumentEventsTypeParser
{
public:
    static EPSEventID GetDocumentEventID(unsigned long hostEventID, _ADsc* descriptor);

    // Key-set tests: true when every key of the descriptor is in the test's set (a descriptor
    // without keys passes them all).
    static bool IsTransformScaleEvent(Common::Photoshop::CPIActionDesc& descriptor);
    static bool IsTransformRotateEvent(Common::Photoshop::CPIActionDesc& descriptor);
    static bool IsTransformScaleRotateEventProc(Common::Photoshop::CPIActionDesc& descriptor);
    static bool IsNonPerspectiveCropEvent(Common::Photoshop::CPIActionDesc& descriptor);

    // Per-key callbacks of the tests; data is the test's flag, cleared for a key outside the set.
    static void TransformScaleEventProc(Common::Photoshop::CPIActionDesc& descriptor, unsigned long key, unsigned long type, void* data);
    static void TransformRotateEventProc(Common::Photoshop::CPIActionDesc& descriptor, unsigned long key, unsigned long type, void* data);
    static void TransformScaleRotateEventProc(Common::Photoshop::CPIActionDesc& descriptor, unsigned long key, unsigned long type, void* data);
    static void NonPerspectiveCropEventProc(Common::Photoshop::CPIActionDesc& descriptor, unsigned long key, unsigned long type, void* data);
};

} // namespace ORV::Core::Events
