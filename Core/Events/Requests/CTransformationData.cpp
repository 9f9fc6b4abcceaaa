#include "Core/Events/Requests/CTransformationData.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Common/Code/Utilities/ComparisonConstants.h"

#include <cmath>

namespace ORV
{
namespace
{
using Common::Photoshop::CPSPreferences;

constexpr double kLatitudeTolerance = 1e-6;

Common::CString DefaultGroup()
{
    return Common::CString(CPSPreferences::kDefaultPreferenceGroup);
}

// The common tolerance: below the absolute epsilon, or within the relative one of the larger value.
bool Differs(double a, double b)
{
    double const difference = std::fabs(a - b);
    if (difference < Common::Utilities::kAbsoluteEpsilon)
        return false;
    double const larger = std::fabs(a) > std::fabs(b) ? a : b;
    return !(difference <= Common::Utilities::kEpsilon * larger);
}

// Preferences that cannot be read keep the defaults.
template <class Read> void Quietly(Read read)
{
    try
    {
        read();
    }
    catch (Common::CException const&)
    {
    }
}
} // namespace

CTransformationData::CTransformationData()
{
    Init();
}

CTransformationData::~CTransformationData() = default;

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
    LoadResamplingSettings();
    LoadStripSizeSettings();
    LoadTrimEdgesSettings();
    LoadProcessLayersOptionSettings();
}

void CTransformationData::LoadResamplingSettings()
{
    Quietly([this] {
        m_resamplingMethod = static_cast<GeoTransform::EResamplingType>(Common::Preferences::CPreferences::GetEnum(
            Common::Preferences::kCommonPrefImageResamplingMethod, 0, 2, 0, DefaultGroup()));
    });
}

void CTransformationData::LoadStripSizeSettings()
{
    Quietly([this] {
        int rows = m_stripSize;
        if (CPSPreferences::GetInteger(Common::Photoshop::kPSPrefTransformStripSize, rows, DefaultGroup()))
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
    if (Differs(value, m_pixelSizeY))
        m_pixelSizeY = value;
}

void CTransformationData::SetPixelSize(double x, double y)
{
    m_pixelSizeX = x;
    m_pixelSizeY = y;
    m_pixelCalculationMode = kPixelCalculationCustom;
}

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

void CTransformationData::SetCentralLatitude(double latitude)
{
    if (UpdateCentralLatitude(latitude))
        m_pixelCalculationMode = kPixelCalculationCustom;
}

bool CTransformationData::UpdateCentralLatitude(double latitude)
{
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

void CTransformationData::SetDestination(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system,
                                         RezIvur::BSharedPtr<RezIvur::BCoordTransform> const& transform)
{
    m_destinationCoordinateSystem = system;
    m_destinationTransform = transform;
    m_destinationCoordinateSystemSelectionMode = 0;
}

bool CTransformationData::IsCentralLatitudeAvailable() const
{
    return m_destinationCoordinateSystem && m_destinationCoordinateSystem->IsValid() &&
           m_destinationCoordinateSystem->GetType() == RezIvur::BCoordSys::kGeodeticCoordSys;
}

bool CTransformationData::IsPixelXDimensionAvailable() const
{
    return m_destinationCoordinateSystem && m_destinationCoordinateSystem->IsValid() && !IsCentralLatitudeAvailable();
}

} // namespace ORV
