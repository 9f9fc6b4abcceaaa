#pragma once

#include "Platform/GeoTransform/BOutputArea.h"
#include "Platform/GeoTransform/EResamplingType.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BCoordTransformSettings.h"
#include "Platform/RezIvur/BImageRead.h"
#include "Platform/RezIvur/BImageWrite.h"
#include "Platform/RezIvur/BIntRect.h"
#include "Platform/RezIvur/BLayer.h"
#include "Platform/RezIvur/BPoint.h"
#include "Platform/RezIvur/BProgressReporter.h"
#include "Platform/RezIvur/BRasterLayer.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace GeoTransform
{

class BCoordinateGrid;
class BPixelMapping;
class BRowResampler;
class BThreadPool;

// Reprojects a source raster layer into a destination raster layer in the target coordinate
// system, strip by strip through the layers' images.
//
// Initialize() sets the destination up without touching a pixel: the extent covers the source's
// densified outline and interior points (those that cannot be converted are dropped) inside the
// target's domain (BTargetDomain), with the domain's edges where they cross the source, snapped
// outward to whole multiples of the resolution, so the grids of every layer set up the same way
// are sub-grids of one another; the size is lround(extent / resolution). For a geodetic target the
// Y resolution arrives in metres and goes back to degrees at the central latitude
// (BCoordSys::GetToMeterFactor), and X = Y / cos(central latitude).
//
// Process() writes strips of m_stripSize rows. A strip is one destination block unless its source
// box (the footprint plus the kernel's margin) has more pixels than max(4 x block pixels, 16 Mi);
// then the block is split in halves until every part's box fits. Every call of the images, the
// reporter and the picker runs on the caller's thread; the resampling runs on m_threadCount
// threads (0: all cores), with the same output for any count.
class BRasterTransformer
{
public:
    explicit BRasterTransformer(RezIvur::BCoordTransformSettings const& settings);
    ~BRasterTransformer();
    BRasterTransformer(BRasterTransformer const&) = delete;
    BRasterTransformer& operator=(BRasterTransformer const&) = delete;

    void SetData(RezIvur::BSharedPtr<RezIvur::BLayer> const& source) { m_source = source; }
    RezIvur::BSharedPtr<RezIvur::BLayer> const& GetData() const { return m_source; }
    void SetTargetCoordSys(RezIvur::BSharedPtr<RezIvur::BCoordSys> const& target) { m_target = target; }
    // From the source's system to the target's, applied in order; empty: the transformer builds
    // its own under the settings.
    void SetCoordTransforms(std::vector<RezIvur::BSharedPtr<RezIvur::BCoordTransform const>> const& transforms)
    {
        m_transforms = transforms;
    }

    // Throws BRasterTransformerException saying why the set-up cannot work, or what the
    // coordinate platform throws when no transform can be built.
    void Initialize();
    // False when the source cannot be read or the reporter cancelled; throws BRasterTransformerException
    // when not initialised or the images do not match.
    bool Process();

    int GetDestinationWidth() const { return m_width; }
    int GetDestinationHeight() const { return m_height; }
    // The largest number of bytes the transformer itself held at once during the last Process().
    std::size_t GetPeakWorkingBytes() const { return m_peakWorkingBytes; }
    // The cap of a source box, in pixels, for a block of that many pixels.
    static std::int64_t GetSourceBoxCap(std::int64_t blockPixels);

    RezIvur::BSharedPtr<RezIvur::BRasterLayer> m_destinationLayer;
    BOutputArea m_outputArea;
    double m_resolutionX = 0.0;
    double m_resolutionY = 0.0;
    EResamplingType m_resamplingType = kNearestNeighbour;
    double m_centralLatitude = 0.0;
    std::uint32_t m_stripSize = 50;
    RezIvur::BProgressReporter* m_progressReporter = nullptr;
    unsigned int m_threadCount = 0;

private:
    struct Run;

    void CheckSetUp(RezIvur::BRasterLayer const*& source) const;
    void ResolveResolution(double& resolutionX, double& resolutionY) const;
    std::vector<PJ*> ResolveOperations(RezIvur::BGeoReference const& georeference);
    std::vector<RezIvur::BPoint> SampleSourceWorld(BPixelMapping const& mapping, int width, int height) const;
    bool IsOnSource(BPixelMapping const& mapping, double x, double y, int width, int height) const;
    RezIvur::BRect ComputeExtent(BPixelMapping const& mapping, int width, int height) const;
    bool ProcessPart(Run& run, RezIvur::BIntRect const& part, std::int64_t cap);
    void ResamplePart(Run& run, RezIvur::BIntRect const& part, RezIvur::BIntRect const& box);
    void NoteWorkingBytes(Run const& run);

    RezIvur::BCoordTransformSettings m_settings;
    RezIvur::BSharedPtr<RezIvur::BLayer> m_source;
    RezIvur::BSharedPtr<RezIvur::BCoordSys> m_target;
    std::vector<RezIvur::BSharedPtr<RezIvur::BCoordTransform const>> m_transforms;
    std::unique_ptr<RezIvur::BCoordTransform> m_ownTransform;
    std::vector<PJ*> m_operations;
    bool m_initialized = false;
    int m_width = 0;
    int m_height = 0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    std::size_t m_peakWorkingBytes = 0;
};

} // namespace GeoTransform
