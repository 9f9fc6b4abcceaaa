/*
 * A notice about one document's synchronized georeference; the ID comes in at construction and has
 * no setter.
 */
#pragma once

#include "Core/Events/CGeoEvent.h"

namespace ORV::Core::Events
{

class CGeoreferenceSynchronizedEvent : public CGeoEvent
{
public:
    explicit CGeoreferenceSynchronizedEvent(int documentID);

    void Dispatch(Common::Events::CEventHandler& handler) override;
    int GetDocumentID() const { return m_documentID; }

private:
    int m_documentID;
};

} // namespace ORV::Core::Events
