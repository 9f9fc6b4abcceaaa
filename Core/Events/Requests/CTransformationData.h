#pragma once

#include "Platform/GeoTransform/EResamplingType.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <cstdint>

namespace ORV
{

// How the destination pixel width follows from the height.
enum EPixelCalculationMode : int32_t
{
    kPixelCalculationKeepRatio = 0,
    kPixelCalculationMidpoint = 1,
    kPixelCalculationSquarePixels = 2,
    kPixelCalculationCustom = 3
};

enum EProcessLayersOption : int32_t
{
    kProcessLayersLeaveIntact = 0,
    kProcessLayersMergeRaster = 1,
    kProcessLayersFlatten = 2
};
inline constexpr EProcessLayersOption kDefaultProcessLayersOption = kProcessLayersMergeRaster;

// The Transform command's parameters. Copies share the destination system and the datum transform.
class CTransformationData
{
public:
    // The defaults, then the remembered resampling, strip size, trim and layers option.
    CTransformationData();
    CTransformationData(CTransformationData const&) = default;
    CTransformationData& operator=(CTransformationData const&) = default;
    virtual ~CTransformationData();

    // The defaults, then the preferences (a missing or mistyped one keeps its default).
    void Init();
    virtual void VerifyData() const {}

    double GetPixelSizeX() const { return m_pixelSizeX; }
    double GetPixelSizeY() const { return m_pixelSizeY; }
    void GetPixelSize(double& x, double& y) const;
    // Stores a value that differs by the common tolerance and makes the mode custom.
    void SetPixelSizeX(double value);
    // Stores a value that differs by the common tolerance; the mode stays.
    void SetPixelSizeY(double value);
    void SetPixelSize(double x, double y);
    bool UpdatePixelSizeX(double value);
    bool UpdatePixelSizeY(double value);

    double GetCentralLatitude() const { return m_centralLatitude; }
    void SetCentralLatitude(double latitude);
    bool UpdateCentralLatitude(double latitude);
    void ResetCentralLatitude();
    bool IsCentralLatitudeSet() const { return m_centralLatitudeSet; }

    EPixelCalculationMode GetPixelCalculationMode() const { return m_pixelCalculationMode; }
    void SetPixelCalculationMode(EPixelCalculationMode mode) { m_pixelCalculationMode = mode; }
    GeoTransform::EResamplingType GetResamplingMethod() const { return m_resamplingMethod; }
    void SetResamplingMethod(GeoTransform::EResamplingType method) { m_resamplingMethod = method; }
    double GetStripSize() const { return static_cast<double>(m_stripSize); }
    void SetStripSize(int32_t rows) { m_stripSize = rows; }
    bool GetTrimEdges() const { return m_trimEdges; }
    void SetTrimEdges(bool trim) { m_trimEdges = trim; }
    EProcessLayersOption GetProcessLayersOption() const { return m_processLayersOption; }
    void SetProcessLayersOption(EProcessLayersOption option) { m_processLayersOption = option; }
    int32_t GetDestinationCoordinateSystemSelectionMode() const { return m_destinationCoordinateSystemSelectionMode; }
    void SetDestinationCoordinateSystemSelectionMode(int32_t mode) { m_destinationCoordinateSystemSelectionMode = mode; }
    int32_t GetReferenceDocumentID() const { return m_referenceDocumentID; }
    bool GetRasterizationRequired() const { return m_rasterizationRequired; }
    void SetRasterizationRequired(bool required) { m_rasterizationRequired = required; }
    bool IsCalculated() const { return m_calculated; }

    RezIvur::BSharedPtr<RezIvur::BCoordSys> GetDestinationCoordinateSystem() const
    {
        return m_destinationCoordinateSystem;
    }
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> GetDestinationTransform() const { return m_destinationTransform; }
    // Until the destination setters of the command: the system and its transform as given.
    void SetDestination(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system,
                        RezIvur::BSharedPtr<RezIvur::BCoordTransform> const& transform);

    // The destination is geographic (the latitude matters), or it is not (the width is free).
    bool IsCentralLatitudeAvailable() const;
    bool IsPixelXDimensionAvailable() const;

private:
    void LoadResamplingSettings();
    void LoadStripSizeSettings();
    void LoadTrimEdgesSettings();
    void LoadProcessLayersOptionSettings();

    double m_pixelSizeX = 0.0;
    double m_pixelSizeY = 0.0;
    double m_centralLatitude = 0.0;
    EPixelCalculationMode m_pixelCalculationMode = kPixelCalculationSquarePixels;
    int32_t m_stripSize = 50;
    bool m_trimEdges = true;
    EProcessLayersOption m_processLayersOption = kDefaultProcessLayersOption;
    int32_t m_destinationCoordinateSystemSelectionMode = 0;
    int32_t m_referenceDocumentID = 0;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> m_destinationCoordinateSystem;
    RezIvur::BSharedPtr<RezIvur::BCoordTransform> m_destinationTransform;
    GeoTransform::EResamplingType m_resamplingMethod = GeoTransform::kNearestNeighbour;
    bool m_rasterizationRequired = false;
    bool m_centralLatitudeSet = false;
    bool m_calculated = false;
};

} // namespace ORV
