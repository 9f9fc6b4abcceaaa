#include "Common/Code/General/CExceptionDocumentNotFound.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"
#include "Core/Geo/ArePixelCoeficientsInRange.h"
#include "Core/Geo/CExceptionCoordinateSystemMissing.h"
#include "Core/Geo/CExceptionGeoreferenceInvalid.h"
#include "Core/Geo/CExceptionInformationRetrievalFailed.h"
#include "Core/Geo/CExceptionNonGeodeticCooordinateSystem.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Core/Geo/CExceptionUnexpectedClassID.h"
#include "Core/Geo/CGeoBase.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "Core/Geo/CMathTransformUtils.h"
#include "Core/Geo/IDocumentGeoreferenceLookup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace
{

using Common::CString;
using Common::CVertex;
using Common::Photoshop::CDocumentGeometry;
using ORV::Core::Geo::CControlPoint;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CGeoBase;
using ORV::Core::Geo::CGeoreferenceInfo;
using ORV::Core::Geo::CMathTransformUtils;
using RezIvur::BCoordSys;
using RezIvur::BMathTransform;
using RezIvur::BSharedPtr;

using Affine = std::array<double, 6>; // a, b, c, d, e, f

// The coefficients map a page point to the world as X = a·x + b·y + c and Y = d·x + e·y + f. With
// {2, 0, 10, 0, -2, 20}, page point (10, 0) becomes (30, 20).
CGeoreferenceInfo Standard(Affine const& t)
{
    // This function owns the created transform and frees it on return, so the returned object must
    // not depend on it afterwards.
    std::unique_ptr<BMathTransform> const transform(
        BMathTransform::CreateAffine(t[0], t[1], t[2], t[3], t[4], t[5]));
    CGeoreferenceInfo info;
    info.SetMathTransform(*transform);
    return info;
}

// North-up apart from a turn of the given angle, as GetRotation reads it: b = d = −a·tan θ.
CGeoreferenceInfo Turned(double degrees)
{
    // For -30 degrees the tangent is about -0.577, so b and d become about +1.155: a negative
    // angle gives positive off-diagonal terms.
    double const b = -2.0 * std::tan(degrees * std::numbers::pi / 180.0);
    return Standard({2.0, b, 1000.0, b, -2.0, 5000.0});
}

// Builds a georeference whose model is not affine, for the paths where a single rotation or pixel
// size has no meaning.
CGeoreferenceInfo Quadratic()
{
    CGeoreferenceInfo info;
    CControlPoints points;
    // A quadratic in x and y has six coefficients per axis, so these seven pairs overdetermine it.
    // They still fit exactly because the world points come from a quadratic: page (100, 100) gives
    // (210, -180). The first element spells out std::pair because the bare braces after it cannot
    // supply the element type.
    for (auto const& [x, y] : {std::pair{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 20}, {20, 70}, {80, 40}})
        points.emplace_back(CVertex<double>(x, y),
                            CVertex<double>(2.0 * x + 0.001 * x * y, -2.0 * y + 0.002 * x * x), "", true);
    info.SetControlPoints(points, RezIvur::kQuadraticPolynomialTransform);
    return info;
}

// Each call creates a separate object, so a test that compares systems by pointer has to keep the
// one it was given.
BSharedPtr<BCoordSys> SomeCoordinateSystem()
{
    return BSharedPtr<BCoordSys>(new BCoordSys());
}

// A new object already has a record, but one without a usable transform. HasBGeoreference is
// therefore no substitute for IsValid: the model and both mappings throw here.
TEST(GeoreferenceInfoTest, ADefaultObjectHoldsNothing)
{
    CGeoreferenceInfo const info;
    EXPECT_TRUE(info.HasBGeoreference());
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModeNone, info.GetMaintenanceMode());
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(0, info.GetControlPointsCount());
    EXPECT_FALSE(info.HasCoordinateSystem());
    // Starts at a value that is not expected back, which proves that the call writes 0 when no
    // reference document is set.
    int document = -1;
    EXPECT_EQ(Common::Geo::eCoordinateSystemSelectionModeGiven,
              info.GetCoordinateSystemSelectionMode(&document));
    EXPECT_EQ(0, document);
    EXPECT_THROW(info.GetModel(), ORV::Core::CExceptionGeoreferenceInvalid);
    EXPECT_THROW(info.Page2World(CVertex<double>(0, 0)), ORV::Core::CExceptionGeoreferenceInvalid);
    EXPECT_THROW(info.World2Page(CVertex<double>(0, 0)), ORV::Core::CExceptionGeoreferenceInvalid);
    EXPECT_EQ(0.0, info.GetRotation());
}

TEST(GeoreferenceInfoTest, MaintenanceModesAndTheirSwitches)
{
    CGeoreferenceInfo info = Standard({2, 0, 10, 0, -2, 20});
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModeTransform, info.GetMaintenanceMode());
    EXPECT_EQ(RezIvur::kAffineTransform, info.GetModel());

    // The pairs agree with the transform above, for example (0, 10) maps to (10, 0). Point "c" is
    // switched off, so three points are stored but two count as used.
    CControlPoints const points{CControlPoint(CVertex<double>(0, 0), CVertex<double>(10, 20), "a", true),
                                CControlPoint(CVertex<double>(10, 0), CVertex<double>(30, 20), "b", true),
                                CControlPoint(CVertex<double>(0, 10), CVertex<double>(10, 0), "c", false)};
    // Works on a copy of the record, so the changes reach the object only through
    // SetBGeoreference.
    RezIvur::BGeoReference record = *info.GetBGeoreference();
    record.SetPointPairVectorAndMathTransform(points.ToBPointPairVector(), BMathTransform());
    info.SetBGeoreference(record);
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModePoints, info.GetMaintenanceMode())
        << "pairs without a valid transform are GCP mode";
    EXPECT_EQ(2, info.GetUsedControlPointsCount());
    // Leaving the points mode needs a valid transform to fall back on. The refusal must come
    // before anything is discarded, or the user's points would be lost with nothing in their
    // place.
    EXPECT_THROW(info.SetMaintenanceMode(Common::Geo::eGeoreferenceMaintenanceModeTransform),
                 Common::CException)
        << "the transform is not valid";
    EXPECT_EQ(3, info.GetControlPointsCount()) << "the points are kept";

    std::unique_ptr<BMathTransform> const valid(BMathTransform::CreateAffine(2, 0, 10, 0, -2, 20));
    // The same pairs, now with a valid transform beside them: this time the switch succeeds, and
    // it drops the points.
    record.SetPointPairVectorAndMathTransform(points.ToBPointPairVector(), *valid);
    info.SetBGeoreference(record);
    info.SetMaintenanceMode(Common::Geo::eGeoreferenceMaintenanceModeTransform);
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModeTransform, info.GetMaintenanceMode());
    EXPECT_EQ(0, info.GetControlPointsCount());

    // From here on the object has no record at all, unlike a default one. Reading the mode and the
    // points must still work and give empty answers.
    info.SetInvalid();
    EXPECT_FALSE(info.HasBGeoreference());
    EXPECT_EQ(Common::Geo::eGeoreferenceMaintenanceModeNone, info.GetMaintenanceMode());
    EXPECT_TRUE(info.GetControlPoints().empty());
    // Without a record there is nowhere to keep a coordinate system, so the setter leaves the
    // object as it is instead of creating one.
    info.SetCoordinateSystem(SomeCoordinateSystem());
    EXPECT_FALSE(info.HasCoordinateSystem());
    // Written as a try block because the message is checked too, which EXPECT_THROW cannot do.
    // ADD_FAILURE catches the case where nothing is thrown.
    try
    {
        info.SetMaintenanceMode(Common::Geo::eGeoreferenceMaintenanceModeTransform);
        ADD_FAILURE() << "no record";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(CString("Cannot switch to the standard mode. Affine transform cannot be calculated."),
                  error.GetString());
    }
}

TEST(GeoreferenceInfoTest, RotationAngles)
{
    struct Case
    {
        Affine transform;
        double degrees;
    };
    // With a = 0 the tangent b / a is undefined, so the quarter turns have to come from the sign
    // of b: +3 gives -90 and -3 gives 90. The last row has a ratio of 1e-10, about 6e-9 degrees,
    // which must be read as exactly 0.
    Case const cases[] = {
        {{2, 0, 0, 0, -2, 0}, 0},   {{-2, 0, 0, 0, -2, 0}, 180},      {{0, 3, 0, 3, 0, 0}, -90},
        {{0, -3, 0, -3, 0, 0}, 90}, {{2, 2e-10, 0, 2e-10, -2, 0}, 0},
    };
    for (Case const& c : cases)
    {
        CGeoreferenceInfo const info = Standard(c.transform);
        EXPECT_TRUE(info.IsRotationCalculatable());
        EXPECT_DOUBLE_EQ(c.degrees, info.GetRotation()) << c.transform[0] << " " << c.transform[1];
    }
    EXPECT_NEAR(-30, Turned(-30).GetRotation(), 1e-12);

    // Here b = 0.02 while d = 0. A turn, as read here, needs b and d to agree, so this transform
    // has no rotation angle.
    CGeoreferenceInfo const sheared = Standard({2, 0.02, 0, 0, -2, 0});
    EXPECT_FALSE(sheared.IsRotationCalculatable());
    // The member answers 0 where the utility below throws. A 0 alone does not mean north-up;
    // IsRotationCalculatable tells the two apart.
    EXPECT_EQ(0.0, sheared.GetRotation());
    try
    {
        CMathTransformUtils::GetRotation(sheared.GetMathTransform());
        ADD_FAILURE() << "not north oriented";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(CString("Image is not north oriented."), error.GetString());
    }
}

TEST(GeoreferenceInfoTest, TheMatrixCarriesTheSixCoefficients)
{
    CGeoreferenceInfo info = Standard({1.5, 0.25, 100, -0.5, -2, 200});
    QTransform const matrix = CMathTransformUtils::GetMatrix(info.GetMathTransform());
    // QTransform stores its terms in another order than the affine list, with m12 feeding y and
    // m21 feeding x. Unequal b and d expose a swap: (3, 4) must give (105.5, 190.5).
    QPointF const mapped = matrix.map(QPointF(3, 4));
    CVertex<double> const world = info.Page2World(CVertex<double>(3, 4));
    EXPECT_DOUBLE_EQ(world.GetX(), mapped.x());
    EXPECT_DOUBLE_EQ(world.GetY(), mapped.y());

    BMathTransform transform = info.GetMathTransform();
    // The QTransform arguments are m11, m12, m21, m22, dx, dy, so the shifts 5 and 6 must arrive
    // as c and f, the third and sixth coefficients.
    CMathTransformUtils::SetMatrix(transform, QTransform(2, 0, 0, -2, 5, 6));
    double a, b, c, d, e, f;
    transform.GetAffineParameters(a, b, c, d, e, f);
    EXPECT_EQ((Affine{2, 0, 5, 0, -2, 6}), (Affine{a, b, c, d, e, f}));
}

TEST(GeoreferenceInfoTest, PixelSizesInRange)
{
    struct Case
    {
        double p;
        double q;
        double percent;
        bool inRange;
    };
    // The tolerance is a percentage: 10 against 10.05 differs by 0.5 % and passes at 1, while -10
    // against -10.2 differs by 2 % and fails. A zero size matches only zero here, since a share of
    // zero leaves no room. Zero tolerance still accepts equal values, and opposite signs do not
    // match.
    Case const cases[] = {
        {0, 0, 1, true},        {0, 1e-9, 1, false}, {10, 10.05, 1, true}, {-10, -10.2, 1, false},
        {-10, -10.05, 1, true}, {2, 2, 0, true},     {-2, 2, 1, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.inRange, ORV::Core::Geo::ArePixelCoeficientsInRange(c.p, c.q, c.percent))
            << c.p << " " << c.q;
}

// The result is a set of bits, one per kind of mismatch, and 0 means compatible. The expected
// values are combined with | and compared whole, so an extra bit fails the test as well.
TEST(GeoreferenceInfoTest, MosaickingCompatibility)
{
    CGeoreferenceInfo const target = Turned(-30);
    EXPECT_EQ(0, target.IsMosaicingCompatible(Turned(-30.0001), 1e-5)) << "3e-4 is within 1e-4 of the angle";
    // The angles differ by 1e-4 degrees. At 1e-7 the allowance is 30 · 1e-7 = 3e-6 degrees, so the
    // rotation bit is set.
    EXPECT_EQ(0x80, target.IsMosaicingCompatible(Turned(-30.0001), 1e-7));
    // An argument without a valid georeference is reported as a bit, whereas the same state in the
    // object that is asked throws, as the end of this test shows.
    EXPECT_EQ(0x1000, target.IsMosaicingCompatible(CGeoreferenceInfo(), 1e-5));

    CGeoreferenceInfo withSystem = Standard({4, 0, 0, 0, -3, 0});
    withSystem.SetCoordinateSystem(SomeCoordinateSystem());
    CGeoreferenceInfo const polynomial = Quadratic();
    ASSERT_EQ(RezIvur::kQuadraticPolynomialTransform, polynomial.GetModel());
    EXPECT_EQ(0x200 | 0x400, polynomial.IsMosaicingCompatible(withSystem, 1e-5))
        << "no rotation or pixel-size bits next to a polynomial";
    // Compared even with itself a polynomial gives 0x200, so that bit reports the kind of model
    // and not a difference. The 0x400 above came from just one side having a coordinate system.
    EXPECT_EQ(0x200, polynomial.IsMosaicingCompatible(polynomial, 1e-5));

    CGeoreferenceInfo const northUp = Standard({2, 0, 0, 0, -2, 0});
    // Both pixel sizes differ here, 4 against 2 and -3 against -2, and 0x20 is reported. In the
    // next check only the first differs, 2.1 against 2 or 5 %, and 0x40 is reported.
    EXPECT_EQ(0x400 | 0x20, northUp.IsMosaicingCompatible(withSystem, 1));
    EXPECT_EQ(0x40, northUp.IsMosaicingCompatible(Standard({2.1, 0, 0, 0, -2, 0}), 1));
    // 2.01 against 2 is 0.5 %, inside the 1 % tolerance. The shifts 7 and 9 must not count, since
    // images in a mosaic lie in different places.
    EXPECT_EQ(0, northUp.IsMosaicingCompatible(Standard({2.01, 0, 7, 0, -2.01, 9}), 1));
    EXPECT_THROW(CGeoreferenceInfo().IsMosaicingCompatible(northUp, 1),
                 ORV::Core::CExceptionGeoreferenceInvalid);
}

// The open documents of a test.
class Documents : public ORV::Core::Geo::IDocumentGeoreferenceLookup
{
public:
    // The lookup is a static pointer to this object, and the destructor clears it whatever it
    // holds. Use one instance at a time and do not copy it: the end of a second one would
    // unregister the first.
    Documents() { CGeoreferenceInfo::SetDocumentLookup(this); }
    ~Documents() override { CGeoreferenceInfo::SetDocumentLookup(nullptr); }

    // Counts the key and not the pointer, so a document that is open without a georeference still
    // counts as open.
    bool IsDocumentOpen(int documentID) const override { return m_documents.count(documentID) != 0; }
    // Null stands both for a document that is not open and for one without a georeference; callers
    // need IsDocumentOpen to tell which.
    CGeoreferenceInfo const* FindDocumentGeoreference(int documentID) const override
    {
        auto const document = m_documents.find(documentID);
        return document == m_documents.end() ? nullptr : document->second;
    }

    // Maps document IDs to borrowed georeferences, which the test must keep alive while they can
    // be looked up. A null value is an open document without a georeference.
    std::map<int, CGeoreferenceInfo const*> m_documents;
};

TEST(GeoreferenceInfoTest, TheCoordinateSystemOfAnotherDocument)
{
    Documents documents;
    CGeoreferenceInfo reference = Standard({2, 0, 0, 0, -2, 0});
    BSharedPtr<BCoordSys> const system = SomeCoordinateSystem();
    reference.SetCoordinateSystem(system);
    documents.m_documents = {{7, &reference}, {8, nullptr}};

    CGeoreferenceInfo info = Standard({2, 0, 0, 0, -2, 0});
    // ID 9 is not in the table and ID 8 is there with a null georeference, so the two failures
    // need different exceptions. Neither may leave a coordinate system behind.
    EXPECT_THROW(info.SetCoordinateSystemByDocument(9), Common::CExceptionDocumentNotFound);
    EXPECT_THROW(info.SetCoordinateSystemByDocument(8), ORV::Core::CExceptionNonGeoreferenced);
    EXPECT_FALSE(info.HasCoordinateSystem());

    info.SetCoordinateSystemByDocument(7);
    int document = 0;
    EXPECT_EQ(Common::Geo::eCoordinateSystemSelectionModeSameAsDocument,
              info.GetCoordinateSystemSelectionMode(&document));
    EXPECT_EQ(7, document);
    EXPECT_EQ(system, info.GetCoordinateSystem()) << "the same shared system";
    EXPECT_TRUE(info.VerifyCoordinateSystemSelection(true));

    // Equality: in mode 1 the reference document counts.
    CGeoreferenceInfo other = info;
    EXPECT_EQ(info, other);
    documents.m_documents[6] = &reference;
    // Documents 6 and 7 share one georeference and so one system, yet the objects differ because
    // the document ID is part of the comparison. Once both are given the system directly, the IDs
    // no longer count and they are equal.
    other.SetCoordinateSystemByDocument(6);
    EXPECT_NE(info, other);
    other.SetCoordinateSystem(system);
    info.SetCoordinateSystem(system);
    EXPECT_EQ(info, other);

    // The reference document closes.
    info.SetCoordinateSystemByDocument(7);
    documents.m_documents.erase(7);
    // With false the check only reports that document 7 is gone, and the selection still refers to
    // it.
    EXPECT_FALSE(info.VerifyCoordinateSystemSelection(false));
    EXPECT_EQ(Common::Geo::eCoordinateSystemSelectionModeSameAsDocument,
              info.GetCoordinateSystemSelectionMode(nullptr));
    // With true it still returns false, but also falls back to the given mode and resets the
    // document ID to 0. A caller cannot learn from the result whether a repair took place.
    EXPECT_FALSE(info.VerifyCoordinateSystemSelection(true));
    EXPECT_EQ(Common::Geo::eCoordinateSystemSelectionModeGiven,
              info.GetCoordinateSystemSelectionMode(&document));
    EXPECT_EQ(0, document);
}

TEST(GeoreferenceInfoTest, EqualityAndCopies)
{
    CGeoreferenceInfo const a = Standard({2, 0, 0, 0, -2, 0});
    CGeoreferenceInfo b = a;
    EXPECT_EQ(a, b);
    b.Translate(1, 0);
    EXPECT_NE(a, b);
    b = a;
    // Assigning an object to itself must keep its contents; an assignment that released the old
    // record before copying would lose them.
    b = b;
    EXPECT_EQ(a, b);

    CGeoreferenceInfo cleared = a;
    cleared.Clear();
    CGeoreferenceInfo invalid = a;
    invalid.SetInvalid();
    EXPECT_EQ(cleared, invalid) << "both without a record";
    EXPECT_NE(cleared, CGeoreferenceInfo()) << "an empty record against none, though neither is valid";
}

TEST(GeoreferenceInfoTest, CornerControlPoints)
{
    CGeoreferenceInfo const info = Standard({2, 0, 100, 0, -2, 200});
    CDocumentGeometry const geometry(100, 50, 72);
    CControlPoints const corners = info.GetCornersGCPs(geometry);
    ASSERT_EQ(4u, corners.size());
    CString const names[] = {"NW", "NE", "SW", "SE"};
    // Corners are the first and last pixel indices, not the image size: a width of 100 and a
    // height of 50 end at 99 and 49. The SE corner therefore maps to (2·99 + 100, -2·49 + 200) =
    // (298, 102).
    CVertex<double> const pages[] = {{0, 0}, {99, 0}, {0, 49}, {99, 49}};
    // Indexes both arrays in step with the corners, so their order NW, NE, SW, SE is part of what
    // is tested. The size assertion above keeps it within bounds.
    int at = 0;
    for (CControlPoint const& corner : corners)
    {
        EXPECT_EQ(names[at], corner.GetName());
        EXPECT_EQ(pages[at], corner.GetPagePoint());
        EXPECT_EQ(info.Page2World(pages[at]), corner.GetWorldPoint());
        EXPECT_TRUE(corner.IsUsed());
        ++at;
    }
    EXPECT_TRUE(CGeoreferenceInfo::VerifyStandardMode(corners.ToBPointPairVector(), geometry));
    // Keeps only NW and NE. Two points on one line cannot fix the six coefficients of an affine
    // transform, so the check has to refuse them.
    CControlPoints two(corners.begin(), std::next(corners.begin(), 2));
    EXPECT_FALSE(CGeoreferenceInfo::VerifyStandardMode(two.ToBPointPairVector(), geometry));
}

// Page positions may be fractional or negative, as with -3.2 here. Rounding them to whole pixels
// on the way into or out of the record would break the exact comparison.
TEST(GeoreferenceInfoTest, SubPixelControlPointsSurviveTheGeoreference)
{
    CControlPoints const points{CControlPoint(CVertex<double>(10.7, -3.2), CVertex<double>(1, 2), "a", true),
                                CControlPoint(CVertex<double>(10.5, 40.5), CVertex<double>(3, 9), "b", true),
                                CControlPoint(CVertex<double>(60.25, 7), CVertex<double>(8, 4), "c", true)};
    CGeoreferenceInfo info;
    info.SetControlPoints(points, RezIvur::kAffineTransform);
    CControlPoints const back = info.GetControlPoints();
    EXPECT_EQ(points, back);
    // Three points that are not on one line determine an affine transform exactly, so it must pass
    // through each of them; 1e-9 leaves room for floating-point error alone.
    for (CControlPoint const& point : points)
    {
        CVertex<double> const world = info.Page2World(point.GetPagePoint());
        EXPECT_NEAR(point.GetWorldPoint().GetX(), world.GetX(), 1e-9);
        EXPECT_NEAR(point.GetWorldPoint().GetY(), world.GetY(), 1e-9);
    }
}

TEST(GeoBaseTest, CornerAndModeNames)
{
    EXPECT_EQ(CString("NW"), CGeoBase::GetCornerName(Common::Photoshop::eTopLeft));
    EXPECT_EQ(CString("NE"), CGeoBase::GetCornerName(Common::Photoshop::eTopRight));
    EXPECT_EQ(CString("SW"), CGeoBase::GetCornerName(Common::Photoshop::eBottomLeft));
    EXPECT_EQ(CString("SE"), CGeoBase::GetCornerName(Common::Photoshop::eBottomRight));
    // Casts a number outside the named corners to show that an unknown value throws and does not
    // yield some default name. The mode names below follow the same rule.
    EXPECT_THROW(CGeoBase::GetCornerName(static_cast<Common::Photoshop::ECornerLocation>(4)),
                 Common::CExceptionUnknownEnum);
    EXPECT_EQ(CString("N/A"), CGeoBase::GetModeName(Common::Geo::eGeoreferenceMaintenanceModeNone));
    EXPECT_EQ(CString("Standard"), CGeoBase::GetModeName(Common::Geo::eGeoreferenceMaintenanceModeTransform));
    EXPECT_EQ(CString("GCP"), CGeoBase::GetModeName(Common::Geo::eGeoreferenceMaintenanceModePoints));
    EXPECT_THROW(CGeoBase::GetModeName(static_cast<Common::Geo::EGeoreferenceMaintenanceMode>(3)),
                 Common::CExceptionUnknownEnum);
    EXPECT_TRUE(CGeoBase::kDefaultUnitsName().isEmpty());
}

TEST(DocumentModelErrorsTest, MessagesSeverityAndThrowSite)
{
    struct Case
    {
        // Held by value as the base class, so each derived exception is sliced to its base part.
        // Message, severity, file and line must therefore be stored in the base when the exception
        // is constructed, not supplied by overrides.
        Common::CException error;
        char const* message;
    };
    Case const cases[] = {
        {ORV::Core::CExceptionNonGeoreferenced("a.cpp", 1),
         "[Internal Error]: Georeferenced document is expected."},
        {ORV::Core::CExceptionCoordinateSystemMissing("a.cpp", 1),
         "[Internal Error]: Document with a coordinate system is expected."},
        {ORV::Core::CExceptionNonGeodeticCooordinateSystem("a.cpp", 1),
         "[Internal Error]: Geodetic coordinate system is expected."},
        {ORV::Core::CExceptionInformationRetrievalFailed("a.cpp", 1),
         "[Internal Error]: Function cannot retrieve the required information."},
        {ORV::Core::CExceptionUnexpectedClassID("a.cpp", 1), "[Internal Error]: Unexpected class ID."},
        {ORV::Core::CExceptionGeoreferenceInvalid("a.cpp", 1),
         "[Internal Error]: Valid georeferencing is expected."},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(CString(c.message), c.error.GetString());
        EXPECT_EQ(Common::CException::eNormal, c.error.GetSeverity());
        EXPECT_EQ(CString("a.cpp"), c.error.GetFile());
        EXPECT_EQ(1, c.error.GetLine());
    }
}

} // namespace
