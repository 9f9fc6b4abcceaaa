#pragma once

#include "Platform/GeoTransform/BConversionPipeline.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <proj.h>

#include <memory>
#include <vector>

namespace GeoTransform
{

// The exact mapping between destination and source pixels: the destination's north-up grid, the
// coordinate operations from the source's system to the target's (none when they are one system)
// and the source's pixel-to-world transform. Each instance has its own PROJ context and clones of
// the operations, so that every worker thread can own one; build it on the thread that owns the
// operations' context. Operations that BFastOperation accepts are converted by our own formulas,
// the others by proj_trans. Pixel coordinates put pixel centres at +0.5.
class BPixelMapping
{
public:
    BPixelMapping(std::vector<PJ*> const& operations, RezIvur::BMathTransform const& sourceTransform);
    ~BPixelMapping();
    BPixelMapping(BPixelMapping const&) = delete;
    BPixelMapping& operator=(BPixelMapping const&) = delete;

    void SetDestinationGrid(double originX, double originY, double resolutionX, double resolutionY);

    // Each answers false, leaving the point unspecified, when it cannot be converted.
    bool SourcePixelToSourceWorld(double& x, double& y) const;
    bool SourceWorldToSourcePixel(double& x, double& y) const;
    bool SourceWorldToTargetWorld(double& x, double& y) const;
    bool TargetWorldToSourceWorld(double& x, double& y) const;
    // Destination pixel position to source pixel position.
    bool DestinationToSource(double x, double y, double& sourceX, double& sourceY) const;

private:
    bool Trans(std::size_t operation, PJ_DIRECTION direction, double& x, double& y) const;

    PJ_CONTEXT* m_context = nullptr;
    std::vector<PJ*> m_operations;
    // Per operation, the pipeline evaluated in its place; null where PROJ converts.
    std::vector<std::shared_ptr<BConversionPipeline const>> m_fast;
    RezIvur::BMathTransform m_sourceTransform;
    bool m_sourceAffine = false;
    double m_forward[6] = {0, 0, 0, 0, 0, 0};
    double m_inverse[6] = {0, 0, 0, 0, 0, 0};
    double m_originX = 0.0, m_originY = 0.0, m_resolutionX = 1.0, m_resolutionY = 1.0;
};

} // namespace GeoTransform
