#pragma once

#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Core/General/CPointsFile.h"
#include "Core/General/EFormatWarningsFlags.h"
#include "Core/Geo/CGeoreferenceInfo.h"

namespace ORV::Core::Geo
{

// A reference file (world file, RSF, TAB, ERS or GeoTIFF) and the georeference it holds, read
// and written through the reference-file library.
class CGeoreferenceFile : public CGeoreferenceInfo, public CPointsFile
{
public:
    CGeoreferenceFile(Common::Geo::EGeoreferenceFormat format, Common::CString const& path);
    CGeoreferenceFile(CGeoreferenceInfo const& info, Common::Geo::EGeoreferenceFormat format,
                      Common::CString const& path);
    CGeoreferenceFile(CGeoreferenceFile const& other);
    // The user's answers stay those of this object.
    CGeoreferenceFile& operator=(CGeoreferenceFile const& other);
    // The file no longer holds what the object holds.
    CGeoreferenceFile& operator=(CGeoreferenceInfo const& info);
    ~CGeoreferenceFile() override;

    bool Load(Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent, bool throwErrors,
              bool pointsOnly) override;
    int GetControlPointsCount() const override;
    CControlPoints GetControlPoints() const override;

    bool Store(Common::CString const& documentPath, Common::Photoshop::CDocumentGeometry const& geometry,
               Common::Photoshop::CDocumentColorInfo const& colorInfo, QWidget& parent,
               bool throwErrors) const;
    // Why the last Store failed (the error's text); empty after one that succeeded.
    Common::CString const& GetStoreFailure() const { return m_storeFailure; }

    // The problems of storing here for a document of that host file format and path.
    EFormatWarningsFlags ValidateDataFormat(Common::CString const& documentFileFormat,
                                            Common::CString const& documentPath) const;
    // Puts the problems to the user as the policy says: 0 store, 1 skip this target, 2 choose
    // another format or target. decisive, when given, receives the bit that decided.
    int GetUserResponse(EFormatWarningsFlags flags, EWarningPolicy policy, Common::CString const& fileName,
                        EFormatWarningsFlags* decisive) const;

    // The reference file that belongs to an image: the image itself for GeoTIFF, else the image's
    // name with the format's extension.
    static Common::CString GetDefaultReferenceName(Common::Geo::EGeoreferenceFormat format,
                                                   Common::CString const& documentPath);
    // An empty reference file of the highest loading priority the document can carry.
    static CFormatFile* Create(Common::CString const& documentFileFormat,
                               Common::CString const& documentPath);

    void OnDocumentPathChange(Common::CString const& newDocumentPath);

    // Standard mode, no rotation or shear and Y decreasing down the rows.
    bool IsGeoTiffLegacyComaptible() const;

    bool IsPointsLossAccepted() const { return m_pointsLossAccepted; }
    bool IsLegacyGeoTiffAccepted() const { return m_legacyGeoTiffAccepted; }

private:
    void Load_RUV(Common::Photoshop::CDocumentGeometry const& geometry, QWidget& parent, bool pointsOnly);
    void Store_RUV(Common::CString const& documentPath, Common::Photoshop::CDocumentGeometry const& geometry,
                   QWidget& parent) const;
    bool IsReadByReferenceLibrary() const;
    void ShowCoordinateSystemWarning(Common::CString const& details, QWidget& parent, bool& dontShow) const;

    mutable bool m_pointsLossAccepted = false;
    mutable bool m_legacyGeoTiffAccepted = false;
    mutable Common::CString m_storeFailure;
};

} // namespace ORV::Core::Geo
