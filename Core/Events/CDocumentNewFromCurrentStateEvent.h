#pragma once

#include "Core/Events/CHistoryPaletteEvent.h"

namespace ORV::Core::Events
{

// A document made from the current history state.
class CDocumentNewFromCurrentStateEvent : public CHistoryPaletteEvent
{
public:
    explicit CDocumentNewFromCurrentStateEvent(int const& documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    int GetDocumentID() const { return m_documentID; }

private:
    int m_documentID;
};

} // namespace ORV::Core::Events
