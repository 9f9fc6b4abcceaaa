#pragma once

#include "Common/Code/General/CVertex.h"
#include "Core/Events/CGeoEvent.h"

namespace ORV::Core::Events
{

// A mosaic was assembled into the current document. It carries the pixel position of the mosaic's
// north-west corner relative to the target document, as the last mosaicking run left it.
class CMosaicEvent : public CGeoEvent
{
public:
    // Where the offset of the last mosaicking run is kept; the mosaicking step lives above this
    // library and registers itself. With no source the offset stays (0, 0).
    using NWOffsetSource = Common::CVertex<double> (*)();
    static void SetNWOffsetSource(NWOffsetSource source) { s_source = source; }

    CMosaicEvent();

    void Dispatch(Common::Events::CEventHandler& handler) override;

    Common::CVertex<double> const& GetNWOffset() const { return m_nwOffset; }
    // True when either coordinate is not exactly 0 (a NaN is not 0, -0.0 is).
    bool HasNWOffset() const;

private:
    static inline NWOffsetSource s_source = nullptr;

    Common::CVertex<double> m_nwOffset;
};

} // namespace ORV::Core::Events
