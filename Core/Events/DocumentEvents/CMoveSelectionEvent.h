/*
 * Carries a selection move as two signed offsets, which the handler gets as arguments and not
 * through the event.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CMoveSelectionEvent : public CDocumentEvent
{
public:
    CMoveSelectionEvent(int dx, int dy);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    int GetDX() const { return m_dx; }
    int GetDY() const { return m_dy; }

private:
    int m_dx;
    int m_dy;
};

} // namespace ORV::Core::Events
