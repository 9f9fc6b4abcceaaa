#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Geo/CGeoreferenceInfo.h"

#include <QImage>

struct FilterRecord;

#include <optional>

namespace ORV::GCP
{

// What the georeference dialog reads of the document it opens on: its size, colour mode and depth,
// its georeference when it has one, whether its reference format keeps points, and its preview.
// The filter fills it from the current document.
struct CGCPDocumentInfo
{
    Common::CString m_name;
    Common::Photoshop::CDocumentGeometry m_geometry;
    long m_colourMode = 'RGBC';
    long m_colourDepth = 8;
    bool m_supportsReprojection = true;
    std::optional<Core::Geo::CGeoreferenceInfo> m_georeference;
    bool m_formatStoresPoints = true;
    // The document's pixels as an 8-bit picture (the overview image); empty when none was read.
    QImage m_preview;
    // The filter call whose document the canvas previews read; none: the previews are white.
    FilterRecord const* m_record = nullptr;
};

} // namespace ORV::GCP
