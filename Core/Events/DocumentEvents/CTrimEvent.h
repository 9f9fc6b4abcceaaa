/*
 * Carries one flag per side of the document, fixed at construction and read by the handler through
 * the getters.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace Common::Photoshop
{
class CPIActionDesc;
}

namespace ORV::Core::Events
{

// The document was trimmed on the flagged sides.
class CTrimEvent : public CDocumentEvent
{
public:
    // The order is left, right, top, bottom; since all four are bool, a swapped pair still
    // compiles.
    CTrimEvent(bool left, bool right, bool top, bool bottom);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    bool GetTrimLeft() const { return m_left; }
    bool GetTrimRight() const { return m_right; }
    bool GetTrimTop() const { return m_top; }
    bool GetTrimBottom() const { return m_bottom; }

private:
    bool m_left;
    bool m_right;
    bool m_top;
    bool m_bottom;
};

} // namespace ORV::Core::Events
