#pragma once

#include "Plugins/Tiling/ITiledDocumentLookup.h"

namespace ORV::Tile
{

// The tiled document as the product's document list knows it: its file path, and the georeference,
// pixel size and reference-file format of its reference file.
class CTiledDocumentListLookup : public ITiledDocumentLookup
{
public:
    bool IsDocumentOpen(int documentID) const override;
    Common::CString GetFilePath(int documentID) const override;
    Core::Geo::CGeoreferenceInfo const* FindGeoreference(int documentID) const override;
    bool GetPixelSize(int documentID, double& x, double& y) const override;
    Common::Geo::EGeoreferenceFormat GetReferenceFileFormat(int documentID) const override;
};

} // namespace ORV::Tile
