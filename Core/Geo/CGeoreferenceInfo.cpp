/*
 * Keeps a georeference in step with edits of the image and answers questions about it. The
 * platform record sits behind m_georeference, which is null after Clear or SetInvalid, so methods
 * test it or go through IsValid first. In Standard mode an edit copies the transform, changes the
 * copy with CMathTransformUtils and stores it through SetMathTransform. In the other modes
 * Translate and Flip move the control points and fit the model again, while Resize and Rotate do
 * nothing. Selecting a coordinate system by document needs SetDocumentLookup to be called
 * beforehand; that lookup is shared by all objects.
 */
#include "Core/Geo/CGeoreferenceInfo.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Utilities/ComparisonConstants.h"
#include "Core/Geo/ArePixelCoeficientsInRange.h"
#include "Core/Geo/CExceptionGeoreferenceInvalid.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Core/Geo/CMathTransformUtils.h"
#include "Core/Geo/EMosaicingIncompatibility.h"
#include "Core/Geo/IDocumentGeoreferenceLookup.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace ORV::Core::Geo
{

using Common::CString;
using Common::CVertex;
using Common::Photoshop::CDocumentGeometry;
using RezIvur::BCoordSys;
using RezIvur::BGeoReference;
using RezIvur::BMathTransform;
using RezIvur::BSharedPtr;

namespace
{

// Borrowed, not owned: whoever sets it must keep it alive, or set null before it goes.
IDocumentGeoreferenceLookup const* s_documentLookup = nullptr;

CGeoreferenceInfo const* FindDocumentGeoreference(int documentID)
{
    return s_documentLookup ? s_documentLookup->FindDocumentGeoreference(documentID) : nullptr;
}

// The X and Y pixel sizes, a and e, of an affine transform.
struct PixelSizes
{
    explicit PixelSizes(BMathTransform const& transform)
    {
        double b, c, d, f;
        // The members serve directly as the first and fifth output arguments; the other four
        // coefficients are thrown away.
        transform.GetAffineParameters(x, b, c, d, y, f);
    }
    double x = 0;
    double y = 0;
};

} // namespace

CGeoreferenceInfo::CGeoreferenceInfo() : m_georeference(std::make_unique<BGeoReference>()) {}

CGeoreferenceInfo::CGeoreferenceInfo(BGeoReference const& georeference)
    : m_georeference(std::make_unique<BGeoReference>(georeference))
{
}

CGeoreferenceInfo::CGeoreferenceInfo(CGeoreferenceInfo const& other) : CGeoBase()
{
    InternalCopy(other);
}

CGeoreferenceInfo& CGeoreferenceInfo::operator=(CGeoreferenceInfo const& other)
{
    if (this != &other)
    {
        // Clear would wipe the source as well if both were the same object, hence the test above.
        Clear();
        InternalCopy(other);
    }
    return *this;
}

CGeoreferenceInfo::~CGeoreferenceInfo() = default;

void CGeoreferenceInfo::SetDocumentLookup(IDocumentGeoreferenceLookup const* lookup)
{
    s_documentLookup = lookup;
}

void CGeoreferenceInfo::InternalCopy(CGeoreferenceInfo const& other)
{
    // The record is duplicated, so later edits of one object do not reach the other; an absent
    // record stays absent.
    m_georeference = other.m_georeference ? std::make_unique<BGeoReference>(*other.m_georeference) : nullptr;
    m_selectionMode = other.m_selectionMode;
    m_referenceDocumentID = other.m_referenceDocumentID;
}

void CGeoreferenceInfo::Clear()
{
    m_selectionMode = Common::Geo::eCoordinateSystemSelectionModeGiven;
    m_referenceDocumentID = 0;
    // Without a record the coordinate-system setters are silently ignored, and SetMathTransform
    // and SetControlPoints throw. SetBGeoreference, or assignment from an object that has a
    // record, brings one back.
    m_georeference.reset();
}

void CGeoreferenceInfo::SetInvalid()
{
    m_georeference.reset();
}

void CGeoreferenceInfo::SetBGeoreference(BGeoReference const& georeference)
{
    m_georeference = std::make_unique<BGeoReference>(georeference);
}

BMathTransform const& CGeoreferenceInfo::GetMathTransform() const
{
    if (!IsValid())
        throw CExceptionGeoreferenceInvalid(CEXCEPTION_LOCATION);
    // The reference leads into the record, so do not keep it across a call that replaces the
    // transform or the record.
    return *m_georeference->GetMathTransform();
}

void CGeoreferenceInfo::SetMathTransform(BMathTransform const& transform)
{
    // Asks for a record, not for a valid one: this is how an empty record gets its first
    // transform.
    if (!m_georeference)
        throw CExceptionGeoreferenceInvalid(CEXCEPTION_LOCATION);
    m_georeference->SetMathTransform(transform);
}

bool CGeoreferenceInfo::IsValid() const
{
    return m_georeference && m_georeference->HasMathTransform() &&
           m_georeference->GetMathTransform()->IsValid();
}

Common::Geo::EGeoreferenceMaintenanceMode CGeoreferenceInfo::GetMaintenanceMode() const
{
    if (!m_georeference)
        return Common::Geo::eGeoreferenceMaintenanceModeNone;
    // Points are tested before validity, so a record with points but no usable transform still
    // counts as GCP, and GetModel throws for it.
    if (m_georeference->HasPointPairs())
        return Common::Geo::eGeoreferenceMaintenanceModePoints;
    return IsValid() ? Common::Geo::eGeoreferenceMaintenanceModeTransform
                     : Common::Geo::eGeoreferenceMaintenanceModeNone;
}

void CGeoreferenceInfo::SetMaintenanceMode(Common::Geo::EGeoreferenceMaintenanceMode mode)
{
    if (mode != Common::Geo::eGeoreferenceMaintenanceModeTransform)
        return;
    // Without a valid transform the switch would drop the control points and keep nothing.
    if (!IsValid())
        throw Common::CException(
            QObject::tr("Cannot switch to the standard mode. Affine transform cannot be calculated."),
            Common::CException::eNormal, CEXCEPTION_LOCATION);
    // The local pointer shares ownership, so the transform stays alive while the record replaces
    // its contents.
    BSharedPtr<BMathTransform> const transform = m_georeference->GetMathTransform();
    m_georeference->SetMathTransform(transform);
}

RezIvur::EMathTransformType CGeoreferenceInfo::GetModel() const
{
    if (!IsValid())
        throw CExceptionGeoreferenceInvalid(CEXCEPTION_LOCATION);
    return m_georeference->GetMathTransform()->GetMathTransformType();
}

bool CGeoreferenceInfo::HasCoordinateSystem() const
{
    return m_georeference && m_georeference->HasCoordSys();
}

BSharedPtr<BCoordSys> CGeoreferenceInfo::GetCoordinateSystem() const
{
    return m_georeference ? m_georeference->GetCoordSys() : BSharedPtr<BCoordSys>();
}

void CGeoreferenceInfo::SetCoordinateSystem(BSharedPtr<BCoordSys> coordinateSystem)
{
    if (!m_georeference)
        return;
    // An explicitly given system ends any link to a reference document.
    m_selectionMode = Common::Geo::eCoordinateSystemSelectionModeGiven;
    m_referenceDocumentID = 0;
    m_georeference->SetCoordSys(coordinateSystem);
}

void CGeoreferenceInfo::SetCoordinateSystemByDocument(int const& documentID)
{
    if (!m_georeference)
        return;
    // Open state is tested apart from the georeference, so that a closed document and an open one
    // without georeference give different exceptions.
    if (!s_documentLookup || !s_documentLookup->IsDocumentOpen(documentID))
        throw Common::CExceptionDocumentNotFound(CEXCEPTION_LOCATION);
    CGeoreferenceInfo const* const reference = FindDocumentGeoreference(documentID);
    if (!reference)
        throw CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    // Taken before anything changes: the reference may be this very object.
    BSharedPtr<BCoordSys> const coordinateSystem = reference->GetCoordinateSystem();
    m_selectionMode = Common::Geo::eCoordinateSystemSelectionModeSameAsDocument;
    m_referenceDocumentID = documentID;
    m_georeference->SetCoordSys(coordinateSystem);
}

Common::Geo::ECoordinateSystemSelectionMode
CGeoreferenceInfo::GetCoordinateSystemSelectionMode(int* documentID) const
{
    if (documentID)
        *documentID = m_referenceDocumentID;
    return m_selectionMode;
}

// Compares with what the reference document holds now, which may have changed since the selection
// was made. The stored document number is looked up whatever the mode is, so the answer has
// meaning only after SetCoordinateSystemByDocument.
bool CGeoreferenceInfo::VerifyCoordinateSystemSelection(bool reset)
{
    CGeoreferenceInfo const* const reference = FindDocumentGeoreference(m_referenceDocumentID);
    bool verified = false;
    if (reference && reference->HasCoordinateSystem())
        verified = HasCoordinateSystem() && Common::Geo::CGeoBaseCommon::AreCoordinateSystemsEqual(
                                                reference->GetCoordinateSystem(), GetCoordinateSystem());
    else if (reference)
        verified = !HasCoordinateSystem();
    if (!verified && reset)
    {
        // Only the link is dropped; the coordinate system itself stays in the record.
        m_selectionMode = Common::Geo::eCoordinateSystemSelectionModeGiven;
        m_referenceDocumentID = 0;
    }
    return verified;
}

int CGeoreferenceInfo::GetControlPointsCount() const
{
    return m_georeference ? static_cast<int>(m_georeference->GetPointPairVector().size()) : 0;
}

int CGeoreferenceInfo::GetUsedControlPointsCount() const
{
    if (!m_georeference)
        return 0;
    auto const& pairs = m_georeference->GetPointPairVector();
    // Disabled pairs stay in the record but are left out here, so the result can be smaller than
    // GetControlPointsCount.
    return static_cast<int>(std::count_if(pairs.begin(), pairs.end(),
                                          [](RezIvur::BPointPair const& pair) { return pair.IsEnabled(); }));
}

CControlPoints CGeoreferenceInfo::GetControlPoints() const
{
    CControlPoints points;
    if (m_georeference)
        points.FromBPointPairVector(m_georeference->GetPointPairVector());
    return points;
}

void CGeoreferenceInfo::SetControlPoints(CControlPoints const& points, RezIvur::EMathTransformType model)
{
    if (!m_georeference)
        throw CExceptionGeoreferenceInvalid(CEXCEPTION_LOCATION);
    m_georeference->SetPointPairVector(points.ToBPointPairVector(), model);
}

bool CGeoreferenceInfo::VerifyStandardMode(std::vector<RezIvur::BPointPair> const& pairs,
                                           CDocumentGeometry const& geometry)
{
    // Three points are the fewest that fix an affine transform, and an image has just four
    // corners.
    if (pairs.size() != 3 && pairs.size() != 4)
        return false;
    CControlPoints points;
    points.FromBPointPairVector(pairs);
    return points.AreCornerPoints(geometry);
}

CVertex<double> CGeoreferenceInfo::Page2World(CVertex<double> const& page) const
{
    double x = page.GetX();
    double y = page.GetY();
    // Converts the two locals in place; GetMathTransform throws first when there is no valid
    // transform.
    GetMathTransform().ConvertSourceToTarget(x, y);
    return CVertex<double>(x, y);
}

CVertex<double> CGeoreferenceInfo::World2Page(CVertex<double> const& world) const
{
    double x = world.GetX();
    double y = world.GetY();
    GetMathTransform().ConvertTargetToSource(x, y);
    return CVertex<double>(x, y);
}

CControlPoint CGeoreferenceInfo::GetCornerGCP(Common::Photoshop::ECornerLocation corner,
                                              CDocumentGeometry const& geometry) const
{
    CString const name = GetCornerName(corner);
    CVertex<double> const page = geometry.GetCorner(corner);
    // The world position is computed from the current transform, not taken from a stored control
    // point, so the result is the same kind of point in every mode.
    return CControlPoint(page, Page2World(page), name, true);
}

CControlPoints CGeoreferenceInfo::GetCornersGCPs(CDocumentGeometry const& geometry) const
{
    CControlPoints corners;
    for (auto const corner : {Common::Photoshop::eTopLeft, Common::Photoshop::eTopRight,
                              Common::Photoshop::eBottomLeft, Common::Photoshop::eBottomRight})
        corners.push_back(GetCornerGCP(corner, geometry));
    return corners;
}

bool CGeoreferenceInfo::IsStandardMode() const
{
    return GetMaintenanceMode() == Common::Geo::eGeoreferenceMaintenanceModeTransform;
}

BMathTransform CGeoreferenceInfo::CopyTransform() const
{
    return GetMathTransform();
}

void CGeoreferenceInfo::Resize(double sx, double sy)
{
    if (!IsStandardMode())
        return;
    BMathTransform transform = CopyTransform();
    // Scaling takes the inverse factors because the transform reads new pixels: when a width of
    // 100 becomes 200, sx is 2 and new x 200 must be read as old x 100, a factor of 0.5. Neither
    // factor may be zero.
    CMathTransformUtils::Scale(transform, 1.0 / sx, 1.0 / sy);
    SetMathTransform(transform);
}

void CGeoreferenceInfo::RotateAbout(double angle, double cx, double cy, CDocumentGeometry const& before,
                                    CDocumentGeometry const& after)
{
    if (!IsStandardMode())
        return;
    BMathTransform transform = CopyTransform();
    // Each step acts on the pixel side, so the last one is the first to meet a new pixel position.
    // That position is shifted onto the old canvas, taken relative to the centre, turned, and
    // moved back; changing the order would turn about another point.
    CMathTransformUtils::Translate(transform, cx, cy);
    CMathTransformUtils::Rotate(transform, angle);
    CMathTransformUtils::Translate(transform, -cx, -cy);
    // Lines up the middles of both canvases. Going from 100 x 50 to 50 x 100 shifts by (25, -25),
    // so the new middle (25, 50) lands on the old middle (50, 25).
    CMathTransformUtils::Translate(transform, (before.width - after.width) * 0.5,
                                   (before.height - after.height) * 0.5);
    SetMathTransform(transform);
}

void CGeoreferenceInfo::Rotate(double angle, int cx, int cy, CDocumentGeometry const& before,
                               CDocumentGeometry const& after)
{
    RotateAbout(angle, cx, cy, before, after);
}

void CGeoreferenceInfo::Rotate(double angle, CDocumentGeometry const& before, CDocumentGeometry const& after)
{
    // Halves are kept as doubles: a width of 101 gives 50.5, which the overload with an integer
    // centre could not express.
    RotateAbout(angle, before.width * 0.5, before.height * 0.5, before, after);
}

void CGeoreferenceInfo::Translate(double tx, double ty)
{
    if (IsStandardMode())
    {
        BMathTransform transform = CopyTransform();
        CMathTransformUtils::Translate(transform, tx, ty);
        SetMathTransform(transform);
        return;
    }
    // Points move against the shift: with tx = 10, a point at x 30 goes to x 20, since old x 10 is
    // now 0. World positions stay.
    CControlPoints points = GetControlPoints();
    for (CControlPoint& point : points)
        point.SetPagePoint(
            CVertex<double>(point.GetPagePoint().GetX() - tx, point.GetPagePoint().GetY() - ty));
    // Fits the same kind of model as before. GetModel throws when there is no valid transform, so
    // mode none ends here with an exception and nothing is changed.
    SetControlPoints(points, GetModel());
}

void CGeoreferenceInfo::Flip(int orientation, CDocumentGeometry const& geometry)
{
    // Checked before the mode, so an unknown code throws even when there is nothing to mirror.
    if (orientation != kFlipHorizontal && orientation != kFlipVertical)
        throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
    bool const horizontal = orientation == kFlipHorizontal;
    // The full extent, not extent minus one: with a width of 100, x 30 goes to 70 and the edge 0
    // to 100.
    double const size = horizontal ? geometry.width : geometry.height;
    if (IsStandardMode())
    {
        BMathTransform transform = CopyTransform();
        CMathTransformUtils::Flip(transform, horizontal, size);
        SetMathTransform(transform);
        return;
    }
    // Page points are positions on the corner-based grid of the transform, so they mirror about
    // the same line as it does.
    CControlPoints points = GetControlPoints();
    for (CControlPoint& point : points)
    {
        CVertex<double> page = point.GetPagePoint();
        if (horizontal)
            page.SetX(size - page.GetX());
        else
            page.SetY(size - page.GetY());
        point.SetPagePoint(page);
    }
    SetControlPoints(points, GetModel());
}

bool CGeoreferenceInfo::IsRotationCalculatable() const
{
    // The validity test must come first, as GetMathTransform would throw instead of letting this
    // return false.
    return IsValid() && CMathTransformUtils::IsRotationCalculatable(GetMathTransform());
}

double CGeoreferenceInfo::GetRotation() const
{
    // A result of 0 can also mean that no rotation is available; ask IsRotationCalculatable to
    // tell the two apart.
    return IsRotationCalculatable() ? CMathTransformUtils::GetRotation(GetMathTransform()) : 0.0;
}

int CGeoreferenceInfo::IsMosaicingCompatible(CGeoreferenceInfo const& other, double tolerance) const
{
    // An invalid other is reported alone. This object must itself be valid, otherwise GetModel
    // below throws.
    if (!other.IsValid())
        return eMosaicingInvalidGeoreference;
    int result = eMosaicingCompatible;
    if (GetModel() != RezIvur::kAffineTransform || other.GetModel() != RezIvur::kAffineTransform)
        result |= eMosaicingNotAffine;
    // Past this test both sides have a system or both lack one, so the comparison below never
    // dereferences a missing one.
    if (HasCoordinateSystem() != other.HasCoordinateSystem())
        result |= eMosaicingCoordinateSystemMissing;
    else if (HasCoordinateSystem() && !(*GetCoordinateSystem() == *other.GetCoordinateSystem()))
        result |= eMosaicingCoordinateSystemDiffers;
    // The checks that follow read rotation and affine coefficients, so they are skipped unless
    // both transforms are affine.
    if (result & eMosaicingNotAffine)
        return result;

    double const rotation = GetRotation();
    double const otherRotation = other.GetRotation();
    // The tolerance is relative to the larger angle. With 0.1, angles 10 and 10.5 pass, as 0.5 is
    // below 1.05, while 0 and 0.5 fail, as 0.5 exceeds 0.05. The epsilon lets tiny differences
    // near zero pass.
    double const difference = std::fabs(rotation - otherRotation);
    if (difference >= Common::Utilities::kAbsoluteEpsilon &&
        std::max(std::fabs(rotation), std::fabs(otherRotation)) * tolerance < difference)
        return result | eMosaicingRotation;
    PixelSizes const sizes(GetMathTransform());
    PixelSizes const otherSizes(other.GetMathTransform());
    // Rotation and Y size each end the test on failure, so the X bit is set only when both of them
    // agreed.
    if (!ArePixelCoeficientsInRange(sizes.y, otherSizes.y, tolerance))
        return result | eMosaicingPixelSizeY;
    if (!ArePixelCoeficientsInRange(sizes.x, otherSizes.x, tolerance))
        result |= eMosaicingPixelSizeX;
    return result;
}

bool CGeoreferenceInfo::operator==(CGeoreferenceInfo const& other) const
{
    if (IsValid() != other.IsValid() || m_selectionMode != other.m_selectionMode)
        return false;
    // The document number counts only while the system is tied to a document.
    if (m_selectionMode == Common::Geo::eCoordinateSystemSelectionModeSameAsDocument &&
        m_referenceDocumentID != other.m_referenceDocumentID)
        return false;
    // Two absent records are equal, but an absent one differs from an empty one although neither
    // is valid.
    if (!m_georeference || !other.m_georeference)
        return !m_georeference && !other.m_georeference;
    return *m_georeference == *other.m_georeference;
}

} // namespace ORV::Core::Geo
