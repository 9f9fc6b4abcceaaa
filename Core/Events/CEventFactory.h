#pragma once

#include "Core/Events/EPSEventID.h"

struct _ADsc;

namespace Common::Events
{
class CEvent;
}

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// Turns one editor notification (a non-zero host event ID and its descriptor) into one product
// event, or into nothing; the product's own producers pass host event ID 0 and a code instead.
// The caller owns the event and keeps the descriptor.
class CEventFactory
{
public:
    CEventFactory() = delete;

    static Common::Events::CEvent* Create(unsigned long hostEventID, _ADsc* descriptor, EPSEventID code);

    // The format description and default extension (no dot) of the save descriptor's 'As  ';
    // each buffer holds 256 bytes.
    static void GetFormatDescription(Common::Photoshop::CPIActionDesc& descriptor, char* format, char* extension);

    // A document selection was seen; the Listener sends its event at the next idle call and
    // clears the mark.
    static bool IsDocumentSelectedPending() { return s_documentSelectedPending; }
    static void SetDocumentSelectedPending(bool pending) { s_documentSelectedPending = pending; }

private:
    static inline bool s_documentSelectedPending = false;
};

} // namespace ORV::Core::Events
