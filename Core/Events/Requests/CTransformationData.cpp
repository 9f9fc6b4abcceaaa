/*
 * Builds one consistent set of transform parameters from defaults, preferences, the current
 * document and, for a played action, a recorded script, and writes it back as a descriptor. Init
 * lays down defaults and preferences; the destination system is set next, since the pixel
 * calculations ask whether it is geographic. CalculateFromDocument then estimates a pixel height,
 * and Calculate derives the width and central latitude by the chosen mode. The source system is
 * read from the current document at each use, so results depend on which document is current at
 * that moment.
 */
#include "Core/Events/Requests/CTransformationData.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Utilities/ComparisonConstants.h"
#include "Core/Events/Requests/CSpecifyCoordinateSystemData.h"
#include "Core/General/CDocument.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptData.h"
#include "Core/Geo/CExceptionCoordinateSystemMissing.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"

#include <QObject>

#include <cmath>
#include <optional>

namespace ORV
{
namespace
{
using Common::CString;
using Common::Geo::CGeoBaseCommon;
using Common::Photoshop::CPSPreferences;

// In degrees: a change of up to 1e-6, roughly 0.1 m along a meridian, counts as the same latitude.
constexpr double kLatitudeTolerance = 1e-6;

constexpr uint32_t kKeyPixelSizeY = 'PxSY';
constexpr uint32_t kKeyPixelSizeX = 'PxSX';
constexpr uint32_t kKeyCentralLatitude = 'CnLt';
constexpr uint32_t kKeyResampling = 'RsMt';
constexpr uint32_t kTypeResampling = 'RsTp';
constexpr uint32_t kKeyCalculationMode = 'PCMd';
constexpr uint32_t kKeyInterpolation = 'IntM';

// The position in this table is the EResamplingType value, for writing and for reading, so the
// order must follow that enum.
constexpr uint32_t kResamplingCodes[] = {'NrNb', 'Biln', 'Cubc'};
// The position is the EPixelCalculationMode value: 'PCSq' is at index 2, which is
// kPixelCalculationSquarePixels.
constexpr uint32_t kCalculationModeCodes[] = {'PCRt', 'PCMp', 'PCSq', 'PCCs'};

CString DefaultGroup()
{
    return CString(CPSPreferences::kDefaultPreferenceGroup);
}

// The common tolerance: below the absolute epsilon, or within the relative one of the larger value.
bool Differs(double a, double b)
{
    double const difference = std::fabs(a - b);
    // Near zero the relative limit below shrinks to almost nothing, so tiny differences are
    // settled here first.
    if (difference < Common::Utilities::kAbsoluteEpsilon)
        return false;
    double const larger = std::fabs(a) > std::fabs(b) ? a : b;
    // Written as a negated <= so that a NaN counts as different; a plain > would call it equal.
    return !(difference <= Common::Utilities::kEpsilon * larger);
}

// Keeps the stored number bit for bit when the new one differs only by rounding, which matters to
// the exact comparisons in operator==.
void StoreIfDifferent(double& stored, double value)
{
    if (Differs(value, stored))
        stored = value;
}

// A null or invalid system counts as not geographic, so callers need no check of their own.
bool IsGeographic(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system)
{
    return system && system->IsValid() && system->GetType() == RezIvur::BCoordSys::kGeodeticCoordSys;
}

// Preferences that cannot be read keep the defaults.
template <class Read> void Quietly(Read read)
{
    // Only CException and its subclasses are swallowed; anything else still reaches the caller.
    try
    {
        read();
    }
    catch (Common::CException const&)
    {
    }
}

// Never returns, so the lines after a failed check may rely on the condition that was checked.
[[noreturn]] void Refuse(char const* message)
{
    throw Common::CException(CString(QObject::tr(message)), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

// An empty result means the key is absent, which is allowed for optional parameters; a value of
// the wrong kind is left for the caller to refuse.
std::optional<Common::CVariant> Find(Core::CScriptData const& script, uint32_t key)
{
    Common::CVariant value;
    if (!script.FindByKey(key, value))
        return std::nullopt;
    return value;
}

// The kind must match exactly: a pixel size held as an integer 2 is refused, not converted to 2.0.
bool IsDouble(Common::CVariant const& value)
{
    return value.GetKind() == Common::CVariant::eDouble;
}

bool IsInteger(Common::CVariant const& value)
{
    return value.GetKind() == Common::CVariant::eInt;
}

// The position of a four-character code in a table; -1 when it is not there.
template <std::size_t N> int IndexOfCode(uint32_t const (&codes)[N], uint32_t code)
{
    for (std::size_t index = 0; index < N; ++index)
        if (codes[index] == code)
            return static_cast<int>(index);
    return -1;
}
} // namespace

GeoTransform::EResamplingType PSInterpolationType2ResamplingType(int code, int majorVersion)
{
    // The two bicubic variants have other IDs in version 9. Code 1104 is bicubic for version 10,
    // but for version 9 it matches nothing and throws.
    int const bicubicSubtype1 = majorVersion == 9 ? 794 : 1104;
    int const bicubicSubtype2 = majorVersion == 9 ? 795 : 1105;
    if (code == static_cast<int>('Nrst'))
        return GeoTransform::kNearestNeighbour;
    if (code == static_cast<int>('Blnr'))
        return GeoTransform::kBilinear;
    if (code == static_cast<int>('Bcbc') || code == bicubicSubtype1 || code == bicubicSubtype2)
        return GeoTransform::kBicubic;
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

GeoTransform::EResamplingType PSInterpolationType2ResamplingType(int code)
{
    // The editor's version is read once, on first use.
    static int const kMajorVersion = Common::CHostVersion::GetMajorVersion();
    return PSInterpolationType2ResamplingType(code, kMajorVersion);
}

CTransformationData::CTransformationData()
{
    Init();
}

CTransformationData::CTransformationData(_ADsc* const& descriptor)
{
    Init(Core::CScriptData(descriptor));
}

CTransformationData::CTransformationData(Core::CScriptData const& script)
{
    Init(script);
}

CTransformationData::~CTransformationData() = default;

// Leaves the destination system and transform alone, so calling it on a filled record resets the
// numbers and options but not the target.
void CTransformationData::Init()
{
    m_pixelSizeX = 0.0;
    m_pixelSizeY = 0.0;
    m_centralLatitude = 0.0;
    m_pixelCalculationMode = kPixelCalculationSquarePixels;
    m_stripSize = 50;
    m_trimEdges = true;
    m_processLayersOption = kDefaultProcessLayersOption;
    m_destinationCoordinateSystemSelectionMode = 0;
    m_referenceDocumentID = 0;
    m_resamplingMethod = GeoTransform::kNearestNeighbour;
    m_rasterizationRequired = false;
    m_centralLatitudeSet = false;
    m_calculated = false;
    // The loaders run after the defaults because a preference that cannot be read leaves the
    // member as it is at that point.
    LoadResamplingSettings();
    LoadStripSizeSettings();
    LoadTrimEdgesSettings();
    LoadProcessLayersOptionSettings();
}

// Works in three stages: the destination, a full estimate from the document, then the recorded
// values laid over that estimate. A key missing from the script therefore keeps the estimated or
// preferred value.
void CTransformationData::Init(Core::CScriptData const& script)
{
    CSpecifyCoordinateSystemData const destination(script);
    // Must come before the destination is set, since it puts the selection mode and the reference
    // document ID back to 0.
    Init();
    if (destination.selectionMode == 0)
        SetDestinationCoordinateSystem(destination.coordinateSystem, {});
    else if (destination.selectionMode == 1)
        SetDestinationCoordinateSystem(destination.referenceDocumentID, {});
    // Set after Init, which clears it.
    m_rasterizationRequired = true;
    CalculateFromDocument();

    // Asked only now because CalculateFromDocument fills in the source system when no destination
    // was set, and the default depends on the destination's kind.
    EPixelCalculationMode mode = GetDefaultPixelCalculationMethod();
    std::optional<double> pixelSizeY, pixelSizeX, latitude;
    // The recorded height opens the way for the other size keys: width, latitude and calculation
    // mode are refused without it.
    if (auto const value = Find(script, kKeyPixelSizeY))
    {
        if (!IsDouble(*value))
            Refuse("Pixel size Y must be a number.");
        pixelSizeY = value->GetDouble();
        StoreIfDifferent(m_pixelSizeY, *pixelSizeY);
    }
    if (auto const value = Find(script, kKeyPixelSizeX))
    {
        if (!IsDouble(*value))
            Refuse("Pixel size X must be a number.");
        if (!pixelSizeY)
            Refuse("To specify pixel size X value, pixel size Y value must also be specified.");
        pixelSizeX = value->GetDouble();
        // The recorded width survives only for a non-geographic destination in custom mode; in the
        // other cases Calculate at the end derives it again from the height.
        SetPixelSizeX(*pixelSizeX);
        mode = kPixelCalculationCustom;
    }
    if (auto const value = Find(script, kKeyCentralLatitude))
    {
        if (!IsDouble(*value))
            Refuse("Central latitude must be a number.");
        if (!pixelSizeY)
            Refuse("To specify a central latitude value, pixel size Y value must also be specified.");
        latitude = value->GetDouble();
        SetCentralLatitude(*latitude);
        mode = kPixelCalculationCustom;
    }
    if (auto const value = Find(script, kKeyResampling))
    {
        if (!IsInteger(*value))
            Refuse("Resampling method must be an integer.");
        int const index = IndexOfCode(kResamplingCodes, static_cast<uint32_t>(value->GetInteger()));
        // An unknown code is passed over and the method from the preferences stays.
        if (index >= 0)
            m_resamplingMethod = static_cast<GeoTransform::EResamplingType>(index);
    }
    // Read last so that it overrides the custom mode set by a width or latitude. With height 2,
    // width 3 and 'PCSq' the final width is 2.
    if (auto const value = Find(script, kKeyCalculationMode))
    {
        if (!pixelSizeY)
            Refuse("To specify pixel pixel calculation method, pixel size Y value must also be specified.");
        if (!IsInteger(*value))
            Refuse("Pixel calculation mode must be an integer.");
        int const index = IndexOfCode(kCalculationModeCodes, static_cast<uint32_t>(value->GetInteger()));
        // An unknown code keeps the mode reached so far, which is then checked like a recorded
        // one.
        if (index >= 0)
            mode = static_cast<EPixelCalculationMode>(index);
        if (!IsValidPixelCalculationMode(mode))
            Refuse("Invalid pixel calculation mode for the specified coordinate systems.");
    }
    // A height of 0 stops here as insufficient, while -1 passes this test and is refused by the
    // range check below.
    if (!IsCalculatable())
        Refuse("Insufficient parameters to calculate the transformation.");
    // Values the transformer cannot work with: a pixel that is not a positive size, a latitude
    // whose cosine makes the width infinite or meaningless.
    if (pixelSizeY && !(std::isfinite(*pixelSizeY) && *pixelSizeY > 0.0))
        Refuse("Pixel size Y must be a finite number above 0.");
    if (pixelSizeX && !(std::isfinite(*pixelSizeX) && *pixelSizeX > 0.0))
        Refuse("Pixel size X must be a finite number above 0.");
    // Tests the recorded number and not the member, because UpdateCentralLatitude does not store a
    // NaN and the member would look fine.
    if (latitude && !(std::isfinite(*latitude) && *latitude > -90.0 && *latitude < 90.0))
        Refuse("Central latitude must be a finite number of degrees between -90 and 90, both excluded.");
    // Without a recorded height the results of CalculateFromDocument stand. With one, the width
    // follows it: a document pixel 3 wide and 2 high, same projected system, recorded height 4,
    // gives width 6 by keep ratio.
    if (pixelSizeY)
        Calculate(mode);
}

// The calculation mode is not written. On replay the width or the latitude makes the mode custom,
// so the recorded numbers are used and no rule is applied afresh.
_ADsc* CTransformationData::CreateActionDescriptor() const
{
    Common::Photoshop::CPIActionDesc descriptor(
        CSpecifyCoordinateSystemData(m_destinationCoordinateSystem).CreateActionDescriptor(), true);
    descriptor.PutFloat(kKeyPixelSizeY, m_pixelSizeY);
    if (IsPixelXDimensionAvailable())
        descriptor.PutFloat(kKeyPixelSizeX, m_pixelSizeX);
    if (IsCentralLatitudeAvailable())
        descriptor.PutFloat(kKeyCentralLatitude, m_centralLatitude);
    // The range check guards the table index; a method outside 0 to 2 is left out of the record.
    if (m_resamplingMethod >= 0 && m_resamplingMethod <= 2)
        descriptor.PutEnumerated(kKeyResampling, kTypeResampling, kResamplingCodes[m_resamplingMethod]);
    // Gives up the wrapper's hold on the descriptor, which the caller then owns.
    return descriptor.Detach();
}

bool CTransformationData::operator==(CTransformationData const& other) const
{
    if (!CGeoBaseCommon::AreCoordinateSystemsEqual(m_destinationCoordinateSystem, other.m_destinationCoordinateSystem))
        return false;
    // Doubles are compared exactly. Setters such as SetPixelSizeY ignore changes within the
    // tolerance, so retyping the same number does not make two records unequal.
    if (m_pixelSizeY != other.m_pixelSizeY || m_pixelCalculationMode != other.m_pixelCalculationMode)
        return false;
    if (IsCentralLatitudeAvailable() && m_centralLatitude != other.m_centralLatitude)
        return false;
    // The width counts only where it is free; for a geographic destination it follows from the
    // height and latitude compared above.
    if (IsPixelXDimensionAvailable() && m_pixelSizeX != other.m_pixelSizeX)
        return false;
    return m_stripSize == other.m_stripSize &&
           m_destinationCoordinateSystemSelectionMode == other.m_destinationCoordinateSystemSelectionMode &&
           m_rasterizationRequired == other.m_rasterizationRequired &&
           m_resamplingMethod == other.m_resamplingMethod;
}

// Chooses between the editor's interpolation setting and the plug-in's own last method. The editor
// wins only when its setting has changed since the previous load.
void CTransformationData::LoadResamplingSettings()
{
    int hostCode = -1;
    int hostResampling = -1;
    try
    {
        uint32_t code = 0;
        Common::Photoshop::CPSPreferences::GetApplicationPreference(kKeyInterpolation, &code);
        hostCode = static_cast<int>(code);
        hostResampling = PSInterpolationType2ResamplingType(hostCode);
    }
    catch (Common::Photoshop::CExceptionDescriptorHasNoKey const&)
    {
        // Both are reset together, since the code may already be stored when its conversion
        // throws; -1 then means the editor's setting is unknown.
        hostCode = hostResampling = -1;
    }
    catch (Common::CExceptionUnknownEnum const&)
    {
        hostCode = hostResampling = -1;
    }
    int lastCode = -1;
    Quietly([&] { CPSPreferences::GetInteger(Common::Photoshop::kPSPrefTransformResampling, lastCode, DefaultGroup()); });
    // If 'Blnr' was remembered and the editor now says 'Nrst', nearest neighbour is taken. On a
    // first run nothing is remembered, so the plug-in's own preference is used.
    if (lastCode >= 0 && hostCode >= 0 && lastCode != hostCode)
        m_resamplingMethod = static_cast<GeoTransform::EResamplingType>(hostResampling);
    else
        Quietly([this] {
            m_resamplingMethod = static_cast<GeoTransform::EResamplingType>(Common::Preferences::CPreferences::GetEnum(
                Common::Preferences::kCommonPrefImageResamplingMethod, 0, 2, 0, DefaultGroup()));
        });
    // Remembers the editor's code for the next load; without this, one change in the editor would
    // override the plug-in's preference every time.
    if (hostCode >= 0)
        Quietly([&] { CPSPreferences::SetInteger(Common::Photoshop::kPSPrefTransformResampling, hostCode, DefaultGroup()); });
}

void CTransformationData::LoadStripSizeSettings()
{
    Quietly([this] {
        int rows = m_stripSize;
        // A strip of no rows would never end: such a value reads as the default.
        if (CPSPreferences::GetInteger(Common::Photoshop::kPSPrefTransformStripSize, rows, DefaultGroup()) && rows >= 1)
            m_stripSize = rows;
    });
}

void CTransformationData::LoadTrimEdgesSettings()
{
    Quietly([this] {
        bool trim = m_trimEdges;
        if (CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefTrimEdgesAfterTransform, trim, DefaultGroup()))
            m_trimEdges = trim;
    });
}

// The bounds 0 and 2 are the first and last EProcessLayersOption values, so a new option needs a
// higher upper bound here.
void CTransformationData::LoadProcessLayersOptionSettings()
{
    Quietly([this] {
        m_processLayersOption = static_cast<EProcessLayersOption>(
            CPSPreferences::GetEnum(Common::Photoshop::kPSPrefTransformLayersOption, 0, 2, kDefaultProcessLayersOption, DefaultGroup()));
    });
}

void CTransformationData::GetPixelSize(double& x, double& y) const
{
    x = m_pixelSizeX;
    y = m_pixelSizeY;
}

void CTransformationData::SetPixelSizeX(double value)
{
    if (!Differs(value, m_pixelSizeX))
        return;
    m_pixelSizeX = value;
    m_pixelCalculationMode = kPixelCalculationCustom;
}

void CTransformationData::SetPixelSizeY(double value)
{
    StoreIfDifferent(m_pixelSizeY, value);
}

// Stores both values exactly, with no tolerance, and makes the mode custom even when nothing
// changed.
void CTransformationData::SetPixelSize(double x, double y)
{
    m_pixelSizeX = x;
    m_pixelSizeY = y;
    m_pixelCalculationMode = kPixelCalculationCustom;
}

// Unlike SetPixelSizeX it leaves the calculation mode alone and reports whether the stored width
// changed.
bool CTransformationData::UpdatePixelSizeX(double value)
{
    if (!Differs(value, m_pixelSizeX))
        return false;
    m_pixelSizeX = value;
    return true;
}

bool CTransformationData::UpdatePixelSizeY(double value)
{
    if (!Differs(value, m_pixelSizeY))
        return false;
    m_pixelSizeY = value;
    return true;
}

// Confirming the latitude already stored marks it as set but does not turn the mode custom.
void CTransformationData::SetCentralLatitude(double latitude)
{
    if (UpdateCentralLatitude(latitude))
        m_pixelCalculationMode = kPixelCalculationCustom;
}

bool CTransformationData::UpdateCentralLatitude(double latitude)
{
    // Set even when the number stays the same: 0 is a valid latitude, so only this flag tells a
    // chosen 0 from none.
    m_centralLatitudeSet = true;
    if (!(std::fabs(latitude - m_centralLatitude) > kLatitudeTolerance))
        return false;
    m_centralLatitude = latitude;
    return true;
}

void CTransformationData::ResetCentralLatitude()
{
    m_centralLatitude = 0.0;
    m_centralLatitudeSet = false;
}

// Does not touch the calculated flag, so pixel sizes derived for an earlier destination still
// count as calculated.
void CTransformationData::SetDestination(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system,
                                         RezIvur::BSharedPtr<RezIvur::BCoordTransform> const& transform)
{
    m_destinationCoordinateSystem = system;
    m_destinationTransform = transform;
    m_destinationCoordinateSystemSelectionMode = 0;
}

Core::CDocument* CTransformationData::GetCurrentDocument() const
{
    return Core::CDocumentList::Get()->GetCurrentDocument();
}

// Throws one exception for no georeferenced document and another for a georeference without a
// system, so callers get a non-null pointer.
RezIvur::BSharedPtr<RezIvur::BCoordSys> CTransformationData::GetSourceCoordinateSystem() const
{
    Core::CDocument* const document = GetCurrentDocument();
    if (document == nullptr || !document->IsGeoreferenced())
        throw Core::CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> system = document->GetGeoreference()->GetCoordinateSystem();
    if (!system)
        throw Core::CExceptionCoordinateSystemMissing(CEXCEPTION_LOCATION);
    return system;
}

bool CTransformationData::IsSourceGeographic() const
{
    return IsGeographic(GetSourceCoordinateSystem());
}

bool CTransformationData::IsCentralLatitudeAvailable() const
{
    return IsGeographic(m_destinationCoordinateSystem);
}

// Not the plain opposite of IsCentralLatitudeAvailable: with a null or invalid destination both
// are false.
bool CTransformationData::IsPixelXDimensionAvailable() const
{
    return m_destinationCoordinateSystem && m_destinationCoordinateSystem->IsValid() && !IsCentralLatitudeAvailable();
}

EPixelCalculationMode CTransformationData::GetDefaultPixelCalculationMethod() const
{
    // Reading the source kind throws when the current document is not georeferenced, so even
    // asking for the default needs such a document.
    return IsSourceGeographic() != IsCentralLatitudeAvailable() ? kPixelCalculationSquarePixels
                                                                : kPixelCalculationKeepRatio;
}

bool CTransformationData::IsValidPixelCalculationMode(EPixelCalculationMode mode) const
{
    switch (mode)
    {
    case kPixelCalculationKeepRatio:
        return IsSourceGeographic() == IsCentralLatitudeAvailable();
    case kPixelCalculationMidpoint:
        return IsCentralLatitudeAvailable();
    case kPixelCalculationSquarePixels:
    case kPixelCalculationCustom:
        return true;
    }
    // Reached only by a number outside the enum.
    return false;
}

bool CTransformationData::IsCalculatable() const
{
    if (!m_destinationCoordinateSystem || m_pixelSizeY == 0.0)
        return false;
    // The other modes work out width and latitude themselves, so a height is enough for them.
    // Custom also needs the one value it cannot derive: a latitude for a geographic destination,
    // otherwise a width.
    if (m_pixelCalculationMode != kPixelCalculationCustom)
        return true;
    if (IsCentralLatitudeAvailable())
        return m_centralLatitudeSet;
    return m_pixelSizeX != 0.0;
}

void CTransformationData::Calculate(EPixelCalculationMode mode)
{
    if (!IsValidPixelCalculationMode(mode))
        Refuse("Invalid pixel calculation mode for the specified coordinate systems.");
    // Stored before the switch because CalculateByMidpoint gets its latitude from
    // CalculateDestinationCentralLatitude, which looks at this member.
    m_pixelCalculationMode = mode;
    switch (mode)
    {
    case kPixelCalculationKeepRatio:
        CalculateByKeepRatio();
        break;
    case kPixelCalculationMidpoint:
        CalculateByMidpoint();
        break;
    case kPixelCalculationSquarePixels:
        CalculateBySquarePixels();
        break;
    case kPixelCalculationCustom:
        CalculateCustom();
        break;
    }
    m_calculated = true;
}

void CTransformationData::CalculateByKeepRatio()
{
    double width = 0.0, height = 0.0;
    Core::CDocument* const document = GetCurrentDocument();
    // Calculate has checked the mode by now, which for keep ratio reads the source system and
    // throws when there is no document.
    document->GetPixelSize(width, height);
    double ratio = width / height;
    if (IsCentralLatitudeAvailable())
    {
        // For a geographic destination the width is not made smaller than the height: a pixel 1
        // wide and 2 high uses ratio 1, not 0.5.
        if (height > width)
            ratio = 1.0;
        m_centralLatitude = document->GetLatitudeOfTrueScale();
        m_centralLatitudeSet = true;
        StoreIfDifferent(m_pixelSizeX, m_pixelSizeY * ratio);
        return;
    }
    // With the height unchanged the document's width is taken as it is, which avoids rounding from
    // dividing and multiplying back.
    if (!Differs(m_pixelSizeY, height))
        StoreIfDifferent(m_pixelSizeX, width);
    else
        StoreIfDifferent(m_pixelSizeX, m_pixelSizeY * ratio);
}

void CTransformationData::CalculateByMidpoint()
{
    m_centralLatitude = CalculateDestinationCentralLatitude();
    m_centralLatitudeSet = true;
    // If the aspect ratio at the midpoint is 0.5, a height of 1 gives a width of 2.
    StoreIfDifferent(m_pixelSizeX, m_pixelSizeY / CGeoBaseCommon::GetAspectRatioAtLatitude(m_centralLatitude));
}

void CTransformationData::CalculateBySquarePixels()
{
    // Square pixels go with latitude 0; a value within the tolerance of 0 is left as it is.
    if (std::fabs(m_centralLatitude) > kLatitudeTolerance)
        m_centralLatitude = 0.0;
    m_centralLatitudeSet = true;
    StoreIfDifferent(m_pixelSizeX, m_pixelSizeY);
}

void CTransformationData::CalculateCustom()
{
    // For other destinations the width the caller stored is kept, so nothing needs deriving.
    if (IsCentralLatitudeAvailable())
        StoreIfDifferent(m_pixelSizeX, m_pixelSizeY / CGeoBaseCommon::GetAspectRatioAtLatitude(m_centralLatitude));
}

void CTransformationData::CalculateFromDocument()
{
    Core::CDocument* const document = GetCurrentDocument();
    if (document == nullptr)
        throw Core::CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    double width = 0.0, height = 0.0;
    document->GetPixelSize(width, height);
    StoreIfDifferent(m_pixelSizeY, height);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const source = GetSourceCoordinateSystem();
    if (!m_destinationCoordinateSystem)
        SetDestinationCoordinateSystem(source, {});
    // For an unchanged system the document's own height is already stored, so no estimate is
    // needed and keep ratio returns the document's width.
    if (CGeoBaseCommon::AreCoordinateSystemsEqual(source, m_destinationCoordinateSystem))
    {
        Calculate(kPixelCalculationKeepRatio);
        return;
    }
    // Must precede the latitude below, which is chosen by this mode.
    m_pixelCalculationMode = GetDefaultPixelCalculationMethod();
    // Drops a latitude left over from an earlier geographic destination.
    if (!IsCentralLatitudeAvailable())
        ResetCentralLatitude();
    double const latitude = IsCentralLatitudeAvailable() ? CalculateDestinationCentralLatitude() : 0.0;
    m_pixelSizeY = document->EstimateDestinationPixelSize(*m_destinationCoordinateSystem, latitude, height, nullptr);
    Calculate(m_pixelCalculationMode);
}

// Custom and square pixels both give 0; a latitude the user entered is not returned here but stays
// in its member.
double CTransformationData::CalculateDestinationCentralLatitude() const
{
    switch (m_pixelCalculationMode)
    {
    case kPixelCalculationKeepRatio:
        return GetCurrentDocument()->GetLatitudeOfTrueScale();
    case kPixelCalculationMidpoint:
        if (!m_destinationTransform)
            Refuse("Failed to calculate destination transformation");
        return GetCurrentDocument()->EstimateCentralLatitudeByMidpoint(*m_destinationTransform);
    default:
        return 0.0;
    }
}

void CTransformationData::SetDestinationCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys> system,
                                                         RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform)
{
    m_destinationCoordinateSystemSelectionMode = 0;
    SetDestinationCoordinateSystemEx(std::move(system), std::move(transform));
}

void CTransformationData::SetDestinationCoordinateSystem(int documentID,
                                                         RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform)
{
    // The mode and ID are stored before the lookup, so they remain set when it throws.
    m_destinationCoordinateSystemSelectionMode = 1;
    m_referenceDocumentID = documentID;
    Core::CDocument* const reference = Core::CDocumentList::Get()->FindDocument(documentID);
    if (reference == nullptr || !reference->IsGeoreferenced())
        throw Core::CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> system = reference->GetGeoreference()->GetCoordinateSystem();
    if (!system)
        throw Core::CExceptionCoordinateSystemMissing(CEXCEPTION_LOCATION);
    SetDestinationCoordinateSystemEx(std::move(system), std::move(transform));
    // A latitude chosen for the previous destination does not carry over; custom mode with a
    // geographic system is not calculatable until one is set again.
    ResetCentralLatitude();
}

void CTransformationData::VerifyDestinationKind(RezIvur::BCoordSys const& system)
{
    if (system.IsHorizontal())
        return;
    QString const text = QObject::tr("The destination coordinate system \"%1\" is %2, not a horizontal coordinate "
                                     "system: an image can be transformed only to a geographic or projected "
                                     "coordinate system.")
                             .arg(QString::fromStdWString(system.GetName().ToWString()),
                                  QString::fromStdWString(system.GetKindName().ToWString()));
    throw Common::CException(CString(text), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

void CTransformationData::SetDestinationCoordinateSystemEx(RezIvur::BSharedPtr<RezIvur::BCoordSys> system,
                                                           RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform)
{
    // Checked before the members below change, so a refused system leaves the old destination and
    // transform in place.
    if (system)
        VerifyDestinationKind(*system);
    // Compared before the assignment, which would make the two equal. Setting an equal system
    // again keeps the calculated state.
    if (!CGeoBaseCommon::AreCoordinateSystemsEqual(system, m_destinationCoordinateSystem))
        m_calculated = false;
    m_destinationCoordinateSystem = system;
    if (transform)
    {
        m_destinationTransform = std::move(transform);
        return;
    }
    Core::CDocument* const document = GetCurrentDocument();
    if (document == nullptr)
        throw Core::CExceptionNonGeoreferenced(CEXCEPTION_LOCATION);
    // Built from the document's system to the new one over the document's extents, so the document
    // must be georeferenced.
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> const built = CGeoBaseCommon::SetupTransform(
        GetSourceCoordinateSystem(), system, document->GetWorldExtents(), nullptr, false, true, nullptr, false);
    if (!built)
        throw Common::CException(CString("Failed to calculate destination transformation"), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    // When the datum shift was cancelled the new transform is not taken and the member keeps what
    // it held.
    if (built->GetDatumShiftStateType() != RezIvur::BCoordTransform::kDatumShiftCancelled)
        m_destinationTransform = built;
}

} // namespace ORV
