#pragma once

#include "Common/Code/Events/CEvent.h"
#include "Core/Events/FourCharCode.h"

namespace ORV::Core::Events
{

// An event that comes from the editor. Its kind says roughly what it did to the set of open
// documents ('DcCr' created, 'DcCl' closed, 'DcSl' selected, 'DcPn' moved, 'UnEK' anything else);
// it is informational only.
class CPSEvent : public Common::Events::CEvent
{
public:
    CPSEvent() = default;

    uint32_t GetEventKind() const { return m_eventKind; }

protected:
    void SetEventKind(uint32_t kind) { m_eventKind = kind; }

private:
    uint32_t m_eventKind = FourCharCode("UnEK");
};

} // namespace ORV::Core::Events
