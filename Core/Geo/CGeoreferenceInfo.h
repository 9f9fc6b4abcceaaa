#pragma once

#include "Common/Code/General/CVertex.h"
#include "Common/Code/Geo/ECoordinateSystemSelectionMode.h"
#include "Common/Code/Geo/EGeoreferenceMaintenanceMode.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Geo/CControlPoints.h"
#include "Core/Geo/CGeoBase.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <memory>
#include <vector>

namespace ORV::Core::Geo
{

class IDocumentGeoreferenceLookup;

// The georeference of one document: the platform's record (control points, coordinate system,
// pixel-to-world transform), which may be absent, and how the coordinate system was chosen.
// The geometry operations make the georeference follow the editor's edits of the pixels; pixel
// positions are continuous, the image spanning 0 to width and 0 to height.
class CGeoreferenceInfo : public CGeoBase
{
public:
    // Host orientation codes of Flip.
    static constexpr int kFlipHorizontal = 'Hrzn';
    static constexpr int kFlipVertical = 'Vrtc';

    // An empty record: mode none, not valid.
    CGeoreferenceInfo();
    explicit CGeoreferenceInfo(RezIvur::BGeoReference const& georeference);
    CGeoreferenceInfo(CGeoreferenceInfo const& other);
    CGeoreferenceInfo& operator=(CGeoreferenceInfo const& other);
    ~CGeoreferenceInfo();

    // The documents SetCoordinateSystemByDocument and VerifyCoordinateSystemSelection look in;
    // without one no document is open.
    static void SetDocumentLookup(IDocumentGeoreferenceLookup const* lookup);

    // Removes the record and the coordinate-system selection.
    void Clear();
    // Removes the record; the selection stays.
    void SetInvalid();

    bool HasBGeoreference() const { return static_cast<bool>(m_georeference); }
    RezIvur::BGeoReference const* GetBGeoreference() const { return m_georeference.get(); }
    RezIvur::BGeoReference* GetBGeoreference() { return m_georeference.get(); }
    void SetBGeoreference(RezIvur::BGeoReference const& georeference);

    // Only on valid information.
    RezIvur::BMathTransform const& GetMathTransform() const;
    // Drops the control points and keeps a copy of the transform.
    void SetMathTransform(RezIvur::BMathTransform const& transform);

    // A record holding a transform that reports itself valid.
    bool IsValid() const;
    Common::Geo::EGeoreferenceMaintenanceMode GetMaintenanceMode() const;
    // Standard keeps the current transform alone (the points go); it throws CException, and keeps
    // the points, when there is no valid transform. None and GCP change nothing.
    void SetMaintenanceMode(Common::Geo::EGeoreferenceMaintenanceMode mode);
    // The transform's model; throws CExceptionGeoreferenceInvalid when not valid.
    RezIvur::EMathTransformType GetModel() const;

    bool HasCoordinateSystem() const;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> GetCoordinateSystem() const;
    // Mode "given"; ignored without a record.
    void SetCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys> coordinateSystem);
    // Shares the coordinate system of another open document (mode "same as document"). Throws
    // CExceptionDocumentNotFound when it is not open, CExceptionNonGeoreferenced when it has no
    // georeference; ignored without a record.
    void SetCoordinateSystemByDocument(int const& documentID);
    Common::Geo::ECoordinateSystemSelectionMode GetCoordinateSystemSelectionMode(int* documentID) const;
    // Whether the reference document is still open and has the same coordinate system (or both
    // none); on failure with reset set the selection goes back to "given", document 0.
    bool VerifyCoordinateSystemSelection(bool reset);

    int GetControlPointsCount() const;
    int GetUsedControlPointsCount() const;
    CControlPoints GetControlPoints() const;
    // Fits the model to the used points and keeps points and transform; a failed fit throws the
    // platform's exception and changes nothing.
    void SetControlPoints(CControlPoints const& points, RezIvur::EMathTransformType model);
    // Three or four pairs, all on distinct corners of the geometry.
    static bool VerifyStandardMode(std::vector<RezIvur::BPointPair> const& pairs,
                                   Common::Photoshop::CDocumentGeometry const& geometry);

    // Throw CExceptionGeoreferenceInvalid when not valid.
    Common::CVertex<double> Page2World(Common::CVertex<double> const& page) const;
    Common::CVertex<double> World2Page(Common::CVertex<double> const& world) const;

    // The used point named after the corner, on the corner pixel and its world position.
    CControlPoint GetCornerGCP(Common::Photoshop::ECornerLocation corner,
                               Common::Photoshop::CDocumentGeometry const& geometry) const;
    // NW, NE, SW, SE.
    CControlPoints GetCornersGCPs(Common::Photoshop::CDocumentGeometry const& geometry) const;

    // Standard mode only: sx, sy are new size / old size.
    void Resize(double sx, double sy);
    // Standard mode only: turns by the angle (degrees) about the centre (pixels of the image
    // before), then keeps the turned image centred on the new canvas.
    void Rotate(double angle, int cx, int cy, Common::Photoshop::CDocumentGeometry const& before,
                Common::Photoshop::CDocumentGeometry const& after);
    // About the exact middle of the image before.
    void Rotate(double angle, Common::Photoshop::CDocumentGeometry const& before,
                Common::Photoshop::CDocumentGeometry const& after);
    // The old pixel position (tx, ty) becomes the new (0, 0). Outside Standard mode the control
    // points move and the model is fitted again (CExceptionGeoreferenceInvalid when not valid).
    void Translate(double tx, double ty);
    // Mirrors along 'Hrzn' or 'Vrtc' (another value throws CExceptionUnknownEnum); outside
    // Standard mode the control points move to size − x (or size − y) and the model is fitted again.
    void Flip(int orientation, Common::Photoshop::CDocumentGeometry const& geometry);

    bool IsRotationCalculatable() const;
    // 0 when the rotation cannot be calculated.
    double GetRotation() const;
    // EMosaicingIncompatibility bits of mosaicking other into this georeference; 0 when compatible.
    int IsMosaicingCompatible(CGeoreferenceInfo const& other, double tolerance) const;

    bool operator==(CGeoreferenceInfo const& other) const;
    bool operator!=(CGeoreferenceInfo const& other) const { return !(*this == other); }

    // Diagnostic hook; writes nothing.
    void PrintTransform(bool) const {}

private:
    void InternalCopy(CGeoreferenceInfo const& other);
    bool IsStandardMode() const;
    void RotateAbout(double angle, double cx, double cy, Common::Photoshop::CDocumentGeometry const& before,
                     Common::Photoshop::CDocumentGeometry const& after);
    // The information's transform, to edit and store again with SetMathTransform.
    RezIvur::BMathTransform CopyTransform() const;

    std::unique_ptr<RezIvur::BGeoReference> m_georeference;
    Common::Geo::ECoordinateSystemSelectionMode m_selectionMode =
        Common::Geo::eCoordinateSystemSelectionModeGiven;
    int m_referenceDocumentID = 0;
};

} // namespace ORV::Core::Geo
