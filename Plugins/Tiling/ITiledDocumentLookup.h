#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"

namespace ORV::Core::Geo
{
class CGeoreferenceInfo;
}

namespace ORV::Tile
{

// What the tiling asks of the open document it tiles, by host document ID.
class ITiledDocumentLookup
{
public:
    virtual ~ITiledDocumentLookup() = default;

    virtual bool IsDocumentOpen(int documentID) const = 0;
    // The file the document was read from or saved to; empty when none or not open.
    virtual Common::CString GetFilePath(int documentID) const = 0;
    // Null when the document is not open or has no georeference.
    virtual Core::Geo::CGeoreferenceInfo const* FindGeoreference(int documentID) const = 0;
    // Ground units covered by one pixel along the width and along the height; false without a
    // georeference.
    virtual bool GetPixelSize(int documentID, double& x, double& y) const = 0;
    // The format of the document's current reference file; 0 when none.
    virtual Common::Geo::EGeoreferenceFormat GetReferenceFileFormat(int documentID) const = 0;
};

} // namespace ORV::Tile
