#pragma once

#include "Core/General/CPluginData.h"
#include "Platform/GeoTransform/EResamplingType.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <cstdint>

struct _ADsc;

namespace ORV
{

namespace Core
{
class CDocument;
class CScriptData;
} // namespace Core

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

// The editor's interpolation code ('Nrst', 'Blnr', 'Bcbc' or the type ID of one of its two bicubic
// variants) as the raster transformer's resampling; CExceptionUnknownEnum for any other code.
GeoTransform::EResamplingType PSInterpolationType2ResamplingType(int code);
// The same for an editor of the given major version (the bicubic variants' IDs depend on it).
GeoTransform::EResamplingType PSInterpolationType2ResamplingType(int code, int majorVersion);

// The Transform command's parameters: the destination system and the datum transform to it, the
// destination pixel size and how its width follows from its height, the resampling, the strip size,
// the trim and the layer handling. Copies share the destination system and the datum transform.
// The operations that look at the systems' kinds need the current document's coordinate system.
class CTransformationData : public Core::CPluginData
{
public:
    // The defaults, then the remembered resampling, strip size, trim and layers option.
    CTransformationData();
    // A played action's record; CException with the reason when it cannot be carried out.
    explicit CTransformationData(_ADsc* const& descriptor);
    explicit CTransformationData(Core::CScriptData const& script);
    CTransformationData(CTransformationData const&) = default;
    CTransformationData& operator=(CTransformationData const&) = default;
    ~CTransformationData() override;

    // The defaults, then the preferences (a missing or mistyped one keeps its default).
    void Init();
    void Init(Core::CScriptData const& script);
    void VerifyData() const override {}
    // A new descriptor with the destination keys, 'PxSY', 'PxSX' or 'CnLt' and 'RsMt'; the caller's.
    _ADsc* CreateActionDescriptor() const;
    // Whether the user changed anything the run depends on (trim, layers option and transform aside).
    bool operator==(CTransformationData const& other) const;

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
    // The system and its transform as given, without building or checking anything.
    void SetDestination(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& system,
                        RezIvur::BSharedPtr<RezIvur::BCoordTransform> const& transform);

    // The current document of the document list; the system of its georeference.
    Core::CDocument* GetCurrentDocument() const;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> GetSourceCoordinateSystem() const;

    // The document's system is geographic.
    bool IsSourceGeographic() const;
    // The destination is geographic (the latitude matters), or it is not (the width is free).
    bool IsCentralLatitudeAvailable() const;
    bool IsPixelXDimensionAvailable() const;

    // Square pixels when exactly one of the two systems is geographic, else keep ratio.
    EPixelCalculationMode GetDefaultPixelCalculationMethod() const;
    // Keep ratio needs systems of one kind, midpoint a geographic destination.
    bool IsValidPixelCalculationMode(EPixelCalculationMode mode) const;
    bool IsCalculatable() const;
    // Applies the mode's rule; CException when the mode is not valid for the two systems.
    void Calculate(EPixelCalculationMode mode);
    // The destination (the document's own system when none is set yet), the estimate from the
    // document and the default mode.
    void CalculateFromDocument();
    // The central latitude the current mode proposes.
    double CalculateDestinationCentralLatitude() const;

    // Throws CException naming the system and its kind when a raster cannot be transformed to
    // it: a system that is not horizontal (geocentric, vertical, compound).
    static void VerifyDestinationKind(RezIvur::BCoordSys const& system);

    // The destination as a system (mode 0), or as the system of the open document with that ID
    // (mode 1); an empty transform is built over the document's area. A destination that
    // VerifyDestinationKind refuses throws, the destination system kept.
    void SetDestinationCoordinateSystem(RezIvur::BSharedPtr<RezIvur::BCoordSys> system,
                                        RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform);
    void SetDestinationCoordinateSystem(int documentID, RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform);
    // CException "Failed to calculate destination transformation" when no transform can be built.
    void SetDestinationCoordinateSystemEx(RezIvur::BSharedPtr<RezIvur::BCoordSys> system,
                                          RezIvur::BSharedPtr<RezIvur::BCoordTransform> transform);

private:
    void LoadResamplingSettings();
    void LoadStripSizeSettings();
    void LoadTrimEdgesSettings();
    void LoadProcessLayersOptionSettings();

    void CalculateByKeepRatio();
    void CalculateByMidpoint();
    void CalculateBySquarePixels();
    void CalculateCustom();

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
