#pragma once

#include "Core/Events/CGeoEvent.h"
#include "Core/Geo/CGeoreferenceInfo.h"

namespace ORV::Core::Events
{

// The georeference the user accepted in the GCP dialog, handed to the target document. It starts
// without a georeference; the handler may change the one it holds.
class CGCPEvent : public CGeoEvent
{
public:
    CGCPEvent() = default;

    void Dispatch(Common::Events::CEventHandler& handler) override;

    void SetGeoreference(Geo::CGeoreferenceInfo const& georeference) { m_georeference = georeference; }
    Geo::CGeoreferenceInfo& GetGeoreference() { return m_georeference; }
    Geo::CGeoreferenceInfo const& GetGeoreference() const { return m_georeference; }

private:
    Geo::CGeoreferenceInfo m_georeference;
};

} // namespace ORV::Core::Events
