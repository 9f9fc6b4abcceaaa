#pragma once

// Open documents as the tiling sees them, set up by a test: a path, a georeference (an affine
// transform with the given pixel size, with or without a coordinate system) and the format of the
// document's reference file. Installed for the test's lifetime.

#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/Tiling/CTilingDialogData.h"
#include "Plugins/Tiling/ITiledDocumentLookup.h"

#include <map>
#include <memory>
#include <optional>

namespace TilingTest
{

class TiledDocuments : public ORV::Tile::ITiledDocumentLookup
{
public:
    struct Document
    {
        Common::CString path;
        std::optional<ORV::Core::Geo::CGeoreferenceInfo> georeference;
        double pixelX = 0.0;
        double pixelY = 0.0;
        Common::Geo::EGeoreferenceFormat format = Common::Geo::eGeoreferenceFormatNone;
    };

    TiledDocuments() { ORV::Tile::CTilingDialogData::SetDocumentLookup(this); }
    ~TiledDocuments() override { ORV::Tile::CTilingDialogData::SetDocumentLookup(nullptr); }

    // A document without georeference.
    void AddPlain(int id, Common::CString const& path = Common::CString()) { m_documents[id].path = path; }

    // A north-up georeference of pixelX by pixelY ground units per pixel, turned by `shear` (the b
    // and d coefficients) when not 0.
    void AddGeoreferenced(int id, double pixelX, double pixelY, bool withCoordinateSystem,
                          Common::Geo::EGeoreferenceFormat format = Common::Geo::eGeoreferenceFormatWorldFile,
                          double shear = 0.0)
    {
        Document& document = m_documents[id];
        std::unique_ptr<RezIvur::BMathTransform> const transform(
            RezIvur::BMathTransform::CreateAffine(pixelX, shear, 500000.0, shear, -pixelY, 6000000.0));
        ORV::Core::Geo::CGeoreferenceInfo info;
        info.SetMathTransform(*transform);
        if (withCoordinateSystem)
            info.SetCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys>(new RezIvur::BCoordSys()));
        document.georeference = info;
        document.pixelX = pixelX;
        document.pixelY = pixelY;
        document.format = format;
    }

    bool IsDocumentOpen(int documentID) const override { return m_documents.count(documentID) != 0; }
    Common::CString GetFilePath(int documentID) const override
    {
        auto const found = m_documents.find(documentID);
        return found != m_documents.end() ? found->second.path : Common::CString();
    }
    ORV::Core::Geo::CGeoreferenceInfo const* FindGeoreference(int documentID) const override
    {
        auto const found = m_documents.find(documentID);
        return found != m_documents.end() && found->second.georeference ? &*found->second.georeference
                                                                        : nullptr;
    }
    bool GetPixelSize(int documentID, double& x, double& y) const override
    {
        auto const found = m_documents.find(documentID);
        if (found == m_documents.end() || !found->second.georeference)
            return false;
        x = found->second.pixelX;
        y = found->second.pixelY;
        return true;
    }
    Common::Geo::EGeoreferenceFormat GetReferenceFileFormat(int documentID) const override
    {
        auto const found = m_documents.find(documentID);
        return found != m_documents.end() ? found->second.format : Common::Geo::eGeoreferenceFormatNone;
    }

private:
    std::map<int, Document> m_documents;
};

} // namespace TilingTest
