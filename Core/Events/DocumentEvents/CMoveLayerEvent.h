/*
 * Carries a layer move as two signed offsets, fixed at construction; Dispatch hands them to the
 * handler as plain numbers.
 */
#pragma once

#include "Core/Events/DocumentEvents/CDocumentEvent.h"

namespace ORV::Core::Events
{

class CMoveLayerEvent : public CDocumentEvent
{
public:
    CMoveLayerEvent(int dx, int dy);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    int GetDX() const { return m_dx; }
    int GetDY() const { return m_dy; }

private:
    int m_dx;
    int m_dy;
};

} // namespace ORV::Core::Events
