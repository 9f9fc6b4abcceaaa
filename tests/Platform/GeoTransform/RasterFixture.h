/*
 * Builds in-memory rasters, georeferences and transformers for the tests, runs them and reads back
 * the grid they chose. A Raster owns its samples; SourceLayer lends its planes to a memory reader,
 * Initialized puts that layer and a Setting into a transformer, and Processed runs it into a new
 * Raster. The order is fixed: the destination size is read after Initialize, so the writer is
 * created and attached between Initialize and Process. Readers and writers receive raw plane
 * pointers, so the rasters behind them have to stay alive for the whole run.
 */
#pragma once

#include "Platform/GeoTransform/BMemoryImageRead.h"
#include "Platform/GeoTransform/BMemoryImageWrite.h"
#include "Platform/GeoTransform/BRasterTransformer.h"
#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BRasterLayer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace RasterFixture
{

using RezIvur::BSharedPtr;

inline BSharedPtr<RezIvur::BCoordSys> Epsg(char const* code)
{
    return BSharedPtr<RezIvur::BCoordSys>(
        new RezIvur::BCoordSys(Kozavir::CS::CCoordSys::FromDatabase("EPSG", code)));
}

// Planar samples in memory, rows packed.
struct Raster
{
    Raster(int w, int h, int planeCount, int bits) : width(w), height(h), planes(planeCount), depth(bits)
    {
        // One zeroed buffer per plane, sized in bytes: 37 x 29 samples of 16 bits take 37 * 29 * 2
        // = 2146. BytesPerSample reads depth, which the initializer list has already set.
        for (int plane = 0; plane < planes; ++plane)
            data.emplace_back(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * BytesPerSample(), 0);
    }

    // Rounds the bits up to whole bytes, so 8, 16 and 32 give 1, 2 and 4.
    std::size_t BytesPerSample() const { return static_cast<std::size_t>((depth + 7) / 8); }
    std::size_t Stride() const { return static_cast<std::size_t>(width) * BytesPerSample(); }
    // The pointers hold until data or one of its planes is resized or destroyed.
    std::vector<unsigned char*> Planes()
    {
        std::vector<unsigned char*> pointers;
        for (auto& plane : data)
            pointers.push_back(plane.data());
        return pointers;
    }
    RezIvur::BPixelDescriptor Descriptor() const
    {
        // Only the plane count decides: one is grey, four are CMYK and any other number is taken
        // as RGB.
        unsigned int const colourSpace = planes == 1 ? RezIvur::BPixelDescriptor::kGrayColorSpace
                                         : planes == 4 ? RezIvur::BPixelDescriptor::kCMYKColorSpace
                                                       : RezIvur::BPixelDescriptor::kRGBColorSpace;
        return RezIvur::BPixelDescriptor(static_cast<unsigned int>(planes), colourSpace,
                                         static_cast<unsigned int>(planes * depth), static_cast<unsigned int>(planes));
    }
    // T must have the size that depth implies, because the index counts samples and not bytes.
    // Nothing checks the bounds.
    template <class T> T& At(int plane, int x, int y)
    {
        return reinterpret_cast<T*>(data[static_cast<std::size_t>(plane)].data())[static_cast<std::size_t>(y) * width + x];
    }
    template <class T> T At(int plane, int x, int y) const
    {
        return reinterpret_cast<T const*>(
            data[static_cast<std::size_t>(plane)].data())[static_cast<std::size_t>(y) * width + x];
    }
    // Fills every sample with f(plane, x, y).
    template <class T, class F> void Fill(F f)
    {
        // The result of f is converted with a plain cast, so a fraction is cut off for integer
        // samples.
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    At<T>(plane, x, y) = static_cast<T>(f(plane, x, y));
    }

    int width;
    int height;
    int planes;
    int depth;
    std::vector<std::vector<unsigned char>> data;
};

// A pixel position maps to x = a * column + b * row + c and y = d * column + e * row + f. With 10,
// 0, 500000, 0, -10, 5000000 the corner (3, 2) lands at 500030, 4999980.
inline RezIvur::BGeoReference Georeference(BSharedPtr<RezIvur::BCoordSys> const& system, double a, double b, double c,
                                           double d, double e, double f)
{
    RezIvur::BGeoReference georeference;
    georeference.SetCoordSys(system);
    std::unique_ptr<RezIvur::BMathTransform> const affine(RezIvur::BMathTransform::CreateAffine(a, b, c, d, e, f));
    georeference.SetMathTransform(*affine);
    return georeference;
}

// The raster is taken by mutable reference because the reader is given writable plane pointers
// into it.
inline BSharedPtr<RezIvur::BRasterLayer> SourceLayer(Raster& raster, RezIvur::BGeoReference const& georeference)
{
    BSharedPtr<RezIvur::BRasterLayer> layer(new RezIvur::BRasterLayer);
    layer->SetImage(BSharedPtr<RezIvur::BImage>(
        new GeoTransform::BMemoryImageRead(raster.width, raster.height, raster.Descriptor(), raster.Planes(), raster.Stride())));
    layer->SetGeoReference(georeference);
    return layer;
}

struct Setting
{
    GeoTransform::EResamplingType resampling = GeoTransform::kNearestNeighbour;
    double resolutionX = 1.0;
    double resolutionY = 1.0;
    double centralLatitude = 0.0;
    std::uint32_t strip = 50;
    unsigned int threads = 0;
    // Empty unless a test wants to fix the operation itself, as the comparison with GDAL does.
    std::vector<BSharedPtr<RezIvur::BCoordTransform const>> transforms;
};

// The source needs a georeference here, since it is dereferenced for the output area; set-ups that
// lack one have to be built by hand.
inline std::unique_ptr<GeoTransform::BRasterTransformer> Initialized(BSharedPtr<RezIvur::BRasterLayer> const& source,
                                                                     BSharedPtr<RezIvur::BCoordSys> const& target,
                                                                     Setting const& setting)
{
    auto transformer = std::make_unique<GeoTransform::BRasterTransformer>(RezIvur::BCoordTransformSettings());
    transformer->SetData(source);
    transformer->SetTargetCoordSys(target);
    transformer->SetCoordTransforms(setting.transforms);
    // The layer has no image yet: Initialize gives it a georeference and a size, and Processed
    // adds the writer.
    transformer->m_destinationLayer = BSharedPtr<RezIvur::BRasterLayer>(new RezIvur::BRasterLayer);
    transformer->m_outputArea.SetCoordSys(source->GetGeoReference().GetCoordSys());
    transformer->m_resolutionX = setting.resolutionX;
    transformer->m_resolutionY = setting.resolutionY;
    transformer->m_centralLatitude = setting.centralLatitude;
    transformer->m_resamplingType = setting.resampling;
    transformer->m_stripSize = setting.strip;
    transformer->m_threadCount = setting.threads;
    transformer->Initialize();
    return transformer;
}

// Runs an initialised transformer into a new raster of the destination's size.
inline Raster Processed(GeoTransform::BRasterTransformer& transformer, Raster const& like, bool* completed = nullptr)
{
    Raster out(transformer.GetDestinationWidth(), transformer.GetDestinationHeight(), like.planes, like.depth);
    transformer.m_destinationLayer->SetImage(
        BSharedPtr<RezIvur::BImage>(new GeoTransform::BMemoryImageWrite(like.Descriptor(), out.Planes(), out.Stride())));
    bool const done = transformer.Process();
    if (completed != nullptr)
        *completed = done;
    // Moving a Raster keeps its plane buffers where they are, so the writer's pointers stay valid
    // for as long as the caller keeps the result.
    return out;
}

// The destination grid: origin and pixel size from the destination georeference.
inline void DestinationGrid(GeoTransform::BRasterTransformer const& transformer, double& originX, double& originY,
                            double& resolutionX, double& resolutionY)
{
    // The rotation terms b and d are read but dropped, so this suits north-up grids only.
    double a, b, c, d, e, f;
    transformer.m_destinationLayer->GetGeoReference().GetMathTransform()->GetAffineParameters(a, b, c, d, e, f);
    originX = c;
    originY = f;
    resolutionX = a;
    // Rows run downward, which makes e negative; an e of -17 is returned as 17.
    resolutionY = -e;
}

} // namespace RasterFixture
