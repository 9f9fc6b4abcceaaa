/*
 * Tests the transformer from outside: the grid it chooses, the samples it writes, the set-ups it
 * refuses, and its behaviour with threads, progress reports and failing readers. Tests of the grid
 * stop after Initialized and look at the destination georeference, while tests of samples go on to
 * Processed and compare with the source, a constant or a reference run. The local readers and
 * reporters replace one collaborator at a time, so that a failure points to one part of the
 * contract. The thread pool is also tested on its own.
 */
#include "RasterFixture.h"

#include "Platform/GeoTransform/BRasterTransformerException.h"
#include "Platform/GeoTransform/BThreadPool.h"
#include "Platform/RezIvur/BCoordTransform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace RasterFixture;
using GeoTransform::BRasterTransformer;
using GeoTransform::EResamplingType;

namespace
{
// A UTM raster whose origin lies on whole multiples of its 10 m pixels.
RezIvur::BGeoReference UtmGrid()
{
    // 500000 and 5000000 are both multiples of 10. The destination grid is snapped to multiples of
    // its resolution, so a 10 m target falls exactly on these source pixels.
    return Georeference(Epsg("32632"), 10.0, 0.0, 500000.0, 0.0, -10.0, 5000000.0);
}

// 0.25 degree pixels over 30 W to 30 E, 60 N to 60 S.
RezIvur::BGeoReference GeodeticGrid()
{
    // The stated range needs a raster of 240 x 480; smaller rasters cover its north-west part.
    return Georeference(Epsg("4326"), 0.25, 0.0, -30.0, 0.0, -0.25, 60.0);
}

// T has to match raster.depth, because the scale is chosen from the depth and the storage is
// addressed through T.
template <class T> void FillPattern(Raster& raster)
{
    // v stays between 0.05 and 0.95, so bytes run from 12 to 242 and 16-bit samples from 1638 to
    // 31129. No sample is 0, the value a new output raster starts with.
    double const top = raster.depth == 32 ? 1.0 : raster.depth == 16 ? 32768.0 : 255.0;
    raster.Fill<T>([&](int plane, int x, int y) {
        double const v = 0.5 + 0.45 * std::sin(0.21 * x + 0.7 * plane) * std::cos(0.17 * y);
        // Floats keep their full fraction, so an exact comparison also catches tiny arithmetic
        // changes.
        return raster.depth == 32 ? v * top : std::floor(v * top);
    });
}

// Exact equality without tolerance. The sizes are compared first, which keeps the loops within
// both rasters; depth is not compared, so T must fit both.
template <class T> bool SameSamples(Raster const& a, Raster const& b)
{
    if (a.width != b.width || a.height != b.height || a.planes != b.planes)
        return false;
    for (int plane = 0; plane < a.planes; ++plane)
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At<T>(plane, x, y) != b.At<T>(plane, x, y))
                    return false;
    return true;
}

struct KernelCase
{
    EResamplingType resampling;
    char const* name;
};
KernelCase const kKernels[] = {{GeoTransform::kNearestNeighbour, "nearest"},
                               {GeoTransform::kBilinear, "bilinear"},
                               {GeoTransform::kBicubic, "bicubic"}};
} // namespace

// Source and target share the coordinate system, the pixel size and the pixel edges, so each
// destination centre falls on a source centre. There the bilinear and bicubic weights are 1 for
// that sample and 0 for its neighbours. A shift of half a pixel would blur the pattern and fail
// the comparison.
TEST(RasterTransformerInvariants, TheIdentityReturnsTheSourceExactlyForEveryKernelAndSampleType)
{
    for (KernelCase const& kernel : kKernels)
    {
        Setting setting;
        setting.resampling = kernel.resampling;
        setting.resolutionX = setting.resolutionY = 10.0;
        // The sizes are odd and unequal, so swapped axes would show. Three, one and four planes
        // also go through the RGB, grey and CMYK descriptors.
        Raster bytes(37, 29, 3, 8), words(37, 29, 1, 16), floats(37, 29, 4, 32);
        FillPattern<std::uint8_t>(bytes);
        FillPattern<std::uint16_t>(words);
        FillPattern<float>(floats);

        auto byteRun = Initialized(SourceLayer(bytes, UtmGrid()), Epsg("32632"), setting);
        EXPECT_TRUE(SameSamples<std::uint8_t>(Processed(*byteRun, bytes), bytes)) << kernel.name;
        auto wordRun = Initialized(SourceLayer(words, UtmGrid()), Epsg("32632"), setting);
        EXPECT_TRUE(SameSamples<std::uint16_t>(Processed(*wordRun, words), words)) << kernel.name;
        auto floatRun = Initialized(SourceLayer(floats, UtmGrid()), Epsg("32632"), setting);
        EXPECT_TRUE(SameSamples<float>(Processed(*floatRun, floats), floats)) << kernel.name;
    }
}

// Any weighted mean of equal samples is that same value, provided the weights add up to 1. Weights
// that are not normalised, or background mixed in at the edges, would change it.
TEST(RasterTransformerInvariants, AConstantImageStaysConstantWhereTheSourceCovers)
{
    for (KernelCase const& kernel : kKernels)
    {
        Raster bytes(240, 480, 3, 8), words(240, 480, 1, 16), floats(240, 480, 1, 32);
        bytes.Fill<std::uint8_t>([](int, int, int) { return 77; });
        words.Fill<std::uint16_t>([](int, int, int) { return 30000; });
        // 0.25 is exact in binary, which makes the equality check on floats below reasonable.
        floats.Fill<float>([](int, int, int) { return 0.25f; });
        Setting setting;
        setting.resampling = kernel.resampling;
        setting.resolutionX = setting.resolutionY = 40000.0;

        auto byteRun = Initialized(SourceLayer(bytes, GeodeticGrid()), Epsg("3857"), setting);
        Raster const byteOut = Processed(*byteRun, bytes);
        auto wordRun = Initialized(SourceLayer(words, GeodeticGrid()), Epsg("3857"), setting);
        Raster const wordOut = Processed(*wordRun, words);
        auto floatRun = Initialized(SourceLayer(floats, GeodeticGrid()), Epsg("3857"), setting);
        Raster const floatOut = Processed(*floatRun, floats);
        // The three runs have the same georeference, size and setting, so one pair of coordinates
        // addresses the same place in all three outputs.
        int covered = 0;
        for (int y = 0; y < byteOut.height; ++y)
            for (int x = 0; x < byteOut.width; ++x)
            {
                // The source holds 77 everywhere, so a 0 can only be a pixel without source data.
                // The byte run decides this for the other two as well.
                if (byteOut.At<std::uint8_t>(0, x, y) == 0)
                    continue;
                ++covered;
                for (int plane = 0; plane < 3; ++plane)
                    ASSERT_EQ(byteOut.At<std::uint8_t>(plane, x, y), 77) << kernel.name;
                ASSERT_EQ(wordOut.At<std::uint16_t>(0, x, y), 30000) << kernel.name;
                ASSERT_EQ(floatOut.At<float>(0, x, y), 0.25f) << kernel.name;
            }
        // More than nine tenths must be covered, or the loop above could pass by skipping
        // everything.
        EXPECT_GT(covered, byteOut.width * byteOut.height * 9 / 10) << kernel.name;
    }
}

// Only Initialize is run here. The 64 rows of 0.25 degree span 16 degrees of latitude, about 1780
// km, which at 17 m would be over 100000 output rows.
TEST(RasterTransformerInvariants, ThePixelSizeIsTheOneAskedFor)
{
    Raster raster(64, 64, 1, 8);
    Setting projected;
    projected.resolutionX = 31.0;
    projected.resolutionY = 17.0;
    auto toUtm = Initialized(SourceLayer(raster, GeodeticGrid()), Epsg("32631"), projected);
    double originX, originY, resolutionX, resolutionY;
    DestinationGrid(*toUtm, originX, originY, resolutionX, resolutionY);
    EXPECT_DOUBLE_EQ(resolutionX, 31.0);
    EXPECT_DOUBLE_EQ(resolutionY, 17.0);

    // A geodetic target takes Y in metres at the central latitude and derives X from it.
    Setting geodetic;
    geodetic.centralLatitude = 30.0;
    // This is 0.001 degree expressed in metres at 30 N, so converting it back must give 0.001.
    geodetic.resolutionY = 0.001 * Epsg("4326")->GetToMeterFactor(30.0);
    geodetic.resolutionX = 12345.0; // ignored
    auto toGeodetic = Initialized(SourceLayer(raster, UtmGrid()), Epsg("4326"), geodetic);
    DestinationGrid(*toGeodetic, originX, originY, resolutionX, resolutionY);
    EXPECT_NEAR(resolutionY, 0.001, 1e-15);
    // A degree of longitude is shorter by cos 30, so X needs 0.001 / 0.866, about 0.001155 degree,
    // to cover the same ground distance as Y.
    EXPECT_NEAR(resolutionX, 0.001 / std::cos(30.0 * M_PI / 180.0), 1e-15);
    // Initialize writes the resolution it really uses back into the members: they held metres and
    // the ignored 12345 before, and hold degrees now.
    EXPECT_DOUBLE_EQ(toGeodetic->m_resolutionX, resolutionX);
    EXPECT_DOUBLE_EQ(toGeodetic->m_resolutionY, resolutionY);
}

TEST(RasterTransformerInvariants, TheDestinationCoversTheCornersWithinOnePixelAndItsSizeIsTheRoundedExtent)
{
    Raster raster(240, 480, 1, 8);
    Setting setting;
    setting.resolutionX = setting.resolutionY = 25000.0;
    auto transformer = Initialized(SourceLayer(raster, GeodeticGrid()), Epsg("3857"), setting);
    RezIvur::BRect const mbr = transformer->m_destinationLayer->GetMBR();
    RezIvur::BCoordTransform const toMercator(*Epsg("4326"), *Epsg("3857"));
    // Starts inverted, with each minimum above its maximum; the first corner replaces it and the
    // later ones extend it.
    RezIvur::BRect corners(1.0, 0.0, 1.0, 0.0);
    bool first = true;
    // Four corners are enough because Mercator maps meridians and parallels to straight vertical
    // and horizontal lines. The box of the corners is then the box of the whole outline.
    for (auto const& corner : {RezIvur::BPoint(-30, 60), RezIvur::BPoint(30, 60), RezIvur::BPoint(30, -60),
                               RezIvur::BPoint(-30, -60)})
    {
        RezIvur::BPoint const world = toMercator.ConvertSourceToTarget(corner);
        if (first)
            corners.Set(world.GetX(), world.GetX(), world.GetY(), world.GetY());
        corners.Include(world);
        first = false;
    }
    // Each side is checked twice: it must not cut into the extent, and it must lie less than one
    // 25000 m pixel outside it.
    EXPECT_LE(mbr.GetMinX(), corners.GetMinX());
    EXPECT_GT(mbr.GetMinX(), corners.GetMinX() - 25000.0);
    EXPECT_GE(mbr.GetMaxX(), corners.GetMaxX());
    EXPECT_LT(mbr.GetMaxX(), corners.GetMaxX() + 25000.0);
    EXPECT_LE(mbr.GetMinY(), corners.GetMinY());
    EXPECT_GT(mbr.GetMinY(), corners.GetMinY() - 25000.0);
    EXPECT_GE(mbr.GetMaxY(), corners.GetMaxY());
    EXPECT_LT(mbr.GetMaxY(), corners.GetMaxY() + 25000.0);
    // The box and the reported size must describe the same whole number of pixels.
    EXPECT_EQ(std::lround(mbr.GetWidth() / transformer->m_resolutionX), transformer->GetDestinationWidth());
    EXPECT_EQ(std::lround(mbr.GetHeight() / transformer->m_resolutionY), transformer->GetDestinationHeight());
    // The edges lie on whole multiples of the resolution.
    EXPECT_NEAR(std::remainder(mbr.GetMinX(), 25000.0), 0.0, 1e-6);
    // std::remainder measures to the nearest multiple with a sign, so an edge just below a
    // multiple gives a small negative number and not almost 25000.
    EXPECT_NEAR(std::remainder(mbr.GetMaxY(), 25000.0), 0.0, 1e-6);
}

// Where the target holds only over some latitudes the destination ends at them: Web Mercator's
// square world, a polar system's cap; a source wholly outside is refused.
TEST(RasterTransformerInvariants, TheDestinationCoversWhereTheTargetHoldsAndTheSourceHasData)
{
    // Half the side of the Web Mercator square, pi times the radius 6378137.
    double const kSquare = 20037508.342789244;
    // lon 0 (and 90) at 60 N in the Arctic polar stereographic system.
    double const kCap = 3333134.0276302794;
    // The source is described in degrees and the expected bounds in metres of the target system.
    // The third case expects 8399737.89, the Mercator Y of 60 degrees, which is inside the square
    // and must not be extended to it.
    struct DomainCase
    {
        char const* name;
        char const* target;
        double west, north, south;
        double resolution;
        double minX, maxX, minY, maxY;
    } const cases[] = {
        {"the whole world to Web Mercator", "3857", -180.0, 90.0, -90.0, 20000.0, -kSquare, kSquare, -kSquare, kSquare},
        {"the northern half to Web Mercator", "3857", -180.0, 90.0, 0.0, 20000.0, -kSquare, kSquare, 0.0, kSquare},
        {"a map cut inside the square world keeps its own edges", "3857", -180.0, 60.0, -60.0, 20000.0, -kSquare,
         kSquare, -8399737.889818357, 8399737.889818357},
        {"the whole world to the Arctic", "3995", -180.0, 90.0, -90.0, 10000.0, -kCap, kCap, -kCap, kCap},
        {"the eastern half to the Arctic", "3995", 0.0, 90.0, -90.0, 10000.0, 0.0, kCap, -kCap, kCap},
    };
    for (DomainCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        double const pixel = 0.5;
        // A west edge of 0 stands for the eastern half of the world, 180 degrees or 360 columns;
        // the other cases span 360 degrees or 720 columns.
        int const width = static_cast<int>(std::lround((c.west == 0.0 ? 180.0 : 360.0) / pixel));
        int const height = static_cast<int>(std::lround((c.north - c.south) / pixel));
        Raster raster(width, height, 1, 8);
        Setting setting;
        setting.resolutionX = setting.resolutionY = c.resolution;
        auto transformer = Initialized(
            SourceLayer(raster, Georeference(Epsg("4326"), pixel, 0.0, c.west, 0.0, -pixel, c.north)), Epsg(c.target),
            setting);
        RezIvur::BRect const mbr = transformer->m_destinationLayer->GetMBR();
        // Snapped outward to whole pixels, no further.
        EXPECT_LE(mbr.GetMinX(), c.minX + 1e-3);
        // The millimetre allowed on the covering side absorbs rounding in the projection. The
        // outward side needs none, since a full pixel beyond the bound is already too much.
        EXPECT_GT(mbr.GetMinX(), c.minX - c.resolution);
        EXPECT_GE(mbr.GetMaxX(), c.maxX - 1e-3);
        EXPECT_LT(mbr.GetMaxX(), c.maxX + c.resolution);
        EXPECT_LE(mbr.GetMinY(), c.minY + 1e-3);
        EXPECT_GT(mbr.GetMinY(), c.minY - c.resolution);
        EXPECT_GE(mbr.GetMaxY(), c.maxY - 1e-3);
        EXPECT_LT(mbr.GetMaxY(), c.maxY + c.resolution);
    }

    // Forty rows of 0.5 degree from 70 S reach the South Pole, so no row comes near the Arctic
    // system's domain.
    Raster antarctic(720, 40, 1, 8);
    Setting setting;
    setting.resolutionX = setting.resolutionY = 10000.0;
    try
    {
        // The exception leaves the helper from its Initialize call, so the failure below is
        // reached only if the source was accepted.
        Initialized(SourceLayer(antarctic, Georeference(Epsg("4326"), 0.5, 0.0, -180.0, 0.0, -0.5, -70.0)),
                    Epsg("3995"), setting);
        ADD_FAILURE() << "a source wholly outside the target's domain was accepted";
    }
    catch (GeoTransform::BRasterTransformerException const& error)
    {
        EXPECT_NE(std::string(error.what()).find("No part of the source"), std::string::npos) << error.what();
    }
}

// Layers transformed one by one must fit together without resampling again. That works only if the
// grid is anchored to multiples of the resolution and not to each layer's own corner.
TEST(RasterTransformerInvariants, ALayerOfTheCanvasLandsOnWholeCanvasPixels)
{
    Raster canvas(240, 480, 1, 8);
    Setting setting;
    // Uneven, unequal resolutions, so that offsets do not come out whole by chance.
    setting.resolutionX = 23456.7;
    setting.resolutionY = 19876.5;
    auto whole = Initialized(SourceLayer(canvas, GeodeticGrid()), Epsg("3857"), setting);
    double canvasX, canvasY, resolutionX, resolutionY;
    DestinationGrid(*whole, canvasX, canvasY, resolutionX, resolutionY);
    struct LayerCase
    {
        // In source pixels of the canvas. The cases include a single pixel in the first corner and
        // a layer that ends exactly at the far edges, 200 + 40 = 240 and 400 + 80 = 480.
        int left, top, width, height;
    } const layers[] = {{13, 7, 101, 55}, {0, 0, 1, 1}, {200, 400, 40, 80}, {3, 211, 17, 169}};
    for (LayerCase const& c : layers)
    {
        Raster layer(c.width, c.height, 1, 8);
        // The layer's origin is moved by whole canvas pixels: 13 and 7 give 30 W + 3.25 = 26.75 W
        // and 60 N - 1.75 = 58.25 N.
        RezIvur::BGeoReference const georeference =
            Georeference(Epsg("4326"), 0.25, 0.0, -30.0 + 0.25 * c.left, 0.0, -0.25, 60.0 - 0.25 * c.top);
        auto part = Initialized(SourceLayer(layer, georeference), Epsg("3857"), setting);
        double layerX, layerY, layerResolutionX, layerResolutionY;
        DestinationGrid(*part, layerX, layerY, layerResolutionX, layerResolutionY);
        // Offsets in destination pixels. Y is subtracted the other way round because rows grow
        // downward from the top edge.
        double const columns = (layerX - canvasX) / resolutionX, rows = (canvasY - layerY) / resolutionY;
        EXPECT_NEAR(columns, std::round(columns), 1e-6) << c.left;
        EXPECT_NEAR(rows, std::round(rows), 1e-6) << c.top;
        // A layer is part of the canvas and cannot start before it. Rounding first keeps a result
        // like -0.0000001 from failing.
        EXPECT_GE(std::round(columns), 0.0);
        EXPECT_GE(std::round(rows), 0.0);
    }
}

// Each case starts from a set-up that is complete and spoils one thing, so the refusal can be
// traced to that change. The message has to name the reason too, since an exception for another
// cause would otherwise pass.
TEST(RasterTransformerSetUp, InitializeRefusesAnUnusableSetUpAndSaysWhy)
{
    Raster raster(16, 16, 1, 8);
    struct RefusalCase
    {
        char const* name;
        // Runs after the good values are set and before Initialize. The case with 1e-8 asks for
        // 160 m / 1e-8 m = 16000000000 columns, more than 32 bits can count.
        std::function<void(BRasterTransformer&)> spoil;
        char const* why;
    } const cases[] = {
        {"no source", [](BRasterTransformer& t) { t.SetData(BSharedPtr<RezIvur::BLayer>()); }, "no image"},
        {"no image",
         [](BRasterTransformer& t) {
             // The layer has a georeference but no image, so the missing image is the only defect.
             BSharedPtr<RezIvur::BRasterLayer> empty(new RezIvur::BRasterLayer);
             empty->SetGeoReference(UtmGrid());
             t.SetData(empty);
         },
         "no image"},
        {"no georeference",
         [&](BRasterTransformer& t) {
             // Has a coordinate system but no math transform, the counterpart of the case after
             // it.
             RezIvur::BGeoReference georeference;
             georeference.SetCoordSys(Epsg("32632"));
             t.SetData(SourceLayer(raster, georeference));
         },
         "no georeference"},
        {"no coordinate system",
         [&](BRasterTransformer& t) {
             // Keeps the pixel transform and removes only the coordinate system.
             RezIvur::BGeoReference georeference = UtmGrid();
             georeference.ClearCoordSys();
             t.SetData(SourceLayer(raster, georeference));
         },
         "no coordinate system"},
        {"no target", [](BRasterTransformer& t) { t.SetTargetCoordSys(BSharedPtr<RezIvur::BCoordSys>()); },
         "no target"},
        {"resolution 0", [](BRasterTransformer& t) { t.m_resolutionX = 0.0; }, "positive"},
        {"resolution negative", [](BRasterTransformer& t) { t.m_resolutionY = -1.0; }, "positive"},
        {"resolution NaN", [](BRasterTransformer& t) { t.m_resolutionX = std::nan(""); }, "positive"},
        {"resolution infinite", [](BRasterTransformer& t) { t.m_resolutionY = HUGE_VAL; }, "positive"},
        {"a side beyond 32 bits", [](BRasterTransformer& t) { t.m_resolutionX = 1e-8; }, "32 bits"},
        {"latitude 90",
         [](BRasterTransformer& t) {
             // The latitude cases also switch to a geodetic target, where the X resolution comes
             // from dividing by the cosine of the latitude. At 90 degrees that cosine vanishes.
             t.SetTargetCoordSys(Epsg("4326"));
             t.m_centralLatitude = 90.0;
         },
         "latitude"},
        {"latitude -90",
         [](BRasterTransformer& t) {
             t.SetTargetCoordSys(Epsg("4326"));
             t.m_centralLatitude = -90.0;
         },
         "latitude"},
        {"latitude NaN",
         [](BRasterTransformer& t) {
             t.SetTargetCoordSys(Epsg("4326"));
             t.m_centralLatitude = std::nan("");
         },
         "latitude"},
    };
    // A new transformer for each case, so no earlier spoiling carries over.
    for (RefusalCase const& c : cases)
    {
        BRasterTransformer transformer{RezIvur::BCoordTransformSettings()};
        transformer.SetData(SourceLayer(raster, UtmGrid()));
        transformer.SetTargetCoordSys(Epsg("32632"));
        transformer.m_destinationLayer = BSharedPtr<RezIvur::BRasterLayer>(new RezIvur::BRasterLayer);
        transformer.m_resolutionX = transformer.m_resolutionY = 10.0;
        c.spoil(transformer);
        try
        {
            transformer.Initialize();
            ADD_FAILURE() << c.name << " was accepted";
        }
        catch (GeoTransform::BRasterTransformerException const& error)
        {
            std::string const text = error.what();
            std::string lower;
            // Compared in lower case, so a capital at the start of a message does not matter. The
            // cast to unsigned char is needed because std::tolower is undefined for negative
            // values.
            for (char ch : text)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_NE(lower.find(c.why), std::string::npos) << c.name << ": " << text;
        }
        // Nothing was set up, so nothing can be processed.
        EXPECT_THROW(transformer.Process(), GeoTransform::BRasterTransformerException) << c.name;
    }
}

TEST(RasterTransformerSetUp, InitializeTouchesNoPixel)
{
    struct CountingReader : GeoTransform::BMemoryImageRead
    {
        using BMemoryImageRead::BMemoryImageRead;
    };
    Raster raster(16, 16, 1, 8);
    BSharedPtr<RezIvur::BRasterLayer> const source = SourceLayer(raster, UtmGrid());
    Setting setting;
    setting.resolutionX = setting.resolutionY = 10.0;
    auto transformer = Initialized(source, Epsg("32632"), setting);
    // The layer exposes only the base image; the cast reaches the memory reader's load counter.
    auto const* reader = dynamic_cast<GeoTransform::BMemoryImageRead const*>(source->GetImage().get());
    EXPECT_EQ(reader->GetLoadCount(), 0);
    // 16 pixels of 10 m on the matching 10 m grid stay 16. A larger size would mean that rounding
    // had added an extra row or column.
    EXPECT_EQ(transformer->GetDestinationWidth(), 16);
    EXPECT_EQ(transformer->GetDestinationHeight(), 16);
}

// How the work is divided must not influence the result, so every division is compared byte for
// byte with one single-threaded run.
TEST(RasterTransformerThreads, OneAndManyThreadsAndAnyStripSizeGiveTheSameBytes)
{
    Raster raster(240, 480, 3, 8);
    FillPattern<std::uint8_t>(raster);
    // Web Mercator's grid is separable and is worked in whole rows; LAEA's is not and is worked in
    // tiles, over several chunks of columns and around a background outside the disc.
    struct TargetCase
    {
        char const* code;
        double resolution;
    } const targets[] = {{"3857", 20000.0}, {"3035", 60000.0}};
    for (TargetCase const& target : targets)
        for (KernelCase const& kernel : kKernels)
        {
            Setting setting;
            setting.resampling = kernel.resampling;
            setting.resolutionX = setting.resolutionY = target.resolution;
            // The reference keeps the default strip of 50 rows.
            setting.threads = 1;
            auto single = Initialized(SourceLayer(raster, GeodeticGrid()), Epsg(target.code), setting);
            Raster const reference = Processed(*single, raster);
            struct RunCase
            {
                unsigned int threads;
                std::uint32_t strip;
            } const runs[] = {{8, 50}, {3, 1}, {16, 7}, {5, 0}, {4, 100000}};
            // The strips include single rows, a height of 0, and 100000 rows, which is more than
            // the whole image. The thread counts include more workers than a strip of 7 rows has
            // rows.
            for (RunCase const& run : runs)
            {
                setting.threads = run.threads;
                setting.strip = run.strip;
                // Source layer and transformer are new for each run, so nothing cached by the
                // reference run can hide a difference.
                auto many = Initialized(SourceLayer(raster, GeodeticGrid()), Epsg(target.code), setting);
                EXPECT_TRUE(SameSamples<std::uint8_t>(Processed(*many, raster), reference))
                    << target.code << " " << kernel.name << " threads " << run.threads << " strip " << run.strip;
            }
        }
}

TEST(RasterTransformerThreads, ThePoolRunsEveryItemOnceAndPassesTheFirstErrorOn)
{
    for (unsigned int threads : {1u, 4u})
    {
        GeoTransform::BThreadPool pool(threads);
        // Atomics can be neither copied nor moved, so the vector gets its final size here and is
        // never resized.
        std::vector<std::atomic<int>> runs(1000);
        // Each item has its own counter: one that is left out stays at 0 and one handed out twice
        // reaches 2.
        pool.Run(runs.size(), [&](std::size_t item, unsigned int worker) {
            // The worker number must be below the thread count, so that callers can use it as an
            // index into per-worker storage. A failed ASSERT leaves only this lambda, and the item
            // then also fails the count.
            ASSERT_LT(worker, pool.GetThreadCount());
            ++runs[item];
        });
        // Reading the counters here relies on Run returning only after all items are finished.
        for (auto const& count : runs)
            EXPECT_EQ(count.load(), 1);
        // The exception is thrown inside an item and has to arrive in the thread that called Run.
        EXPECT_THROW(pool.Run(100,
                              [](std::size_t item, unsigned int) {
                                  if (item == 10)
                                      throw std::runtime_error("item 10");
                              }),
                     std::runtime_error);
        // The pool is usable after an error.
        std::atomic<int> after{0};
        pool.Run(10, [&](std::size_t, unsigned int) { ++after; });
        EXPECT_EQ(after.load(), 10);
    }
}

namespace
{
// Serves each block with a margin of junk around it, as the editor's reader does, so that the
// row stride is wider than the block.
class MarginReader : public RezIvur::BImageRead
{
public:
    // Keeps a reference, so the raster has to outlive this reader and the layer that owns it.
    MarginReader(Raster const& raster) : RezIvur::BImageRead(raster.width, raster.height), m_raster(raster)
    {
        m_pixelDescriptor = raster.Descriptor();
    }
    RezIvur::BPixelAccessor* CreatePixelAccessor() const override
    {
        return new RezIvur::BPixelAccessor(RezIvur::BPixelAccessor::kPlanar, 3, 8, true);
    }
    std::vector<unsigned char*> const& GetBuffers() const override { return m_buffers; }
    // The storage is one pixel larger than the block on each side. A block 10 wide has a stride of
    // 12, and its first sample is at index 12 + 1 = 13.
    bool Load(RezIvur::BIntRect const& block) override
    {
        int const columns = block.GetWidth() + 2, rows = block.GetHeight() + 2;
        // The stride changes with the block's width, so a stride remembered from an earlier load
        // would be wrong.
        m_rowStride = static_cast<std::size_t>(columns);
        // The old pointers refer to storage that the next line replaces.
        m_buffers.clear();
        m_storage.assign(3, std::vector<unsigned char>(static_cast<std::size_t>(columns * rows), 0xEE));
        for (int plane = 0; plane < 3; ++plane)
        {
            // Block edges are inclusive. The added 1 in row and column moves each sample past the
            // margin.
            for (int y = block.top; y <= block.bottom; ++y)
                for (int x = block.left; x <= block.right; ++x)
                    m_storage[plane][static_cast<std::size_t>((y - block.top + 1) * columns + (x - block.left + 1))] =
                        m_raster.At<std::uint8_t>(plane, x, y);
            // Skips one margin row and one margin column, so the buffer starts at the block's
            // first real sample, as callers expect. The junk then lies before it and between the
            // rows.
            m_buffers.push_back(m_storage[plane].data() + columns + 1);
        }
        m_loadedArea = block;
        return true;
    }
    void Corrupt() { m_onlyFalse = true; }

private:
    Raster const& m_raster;
    std::vector<std::vector<unsigned char>> m_storage;
    std::vector<unsigned char*> m_buffers;
    bool m_onlyFalse = false;
};

class ThreadCheckingReporter : public RezIvur::BProgressReporter
{
public:
    explicit ThreadCheckingReporter(unsigned long stopAt) : m_stopAt(stopAt) {}
    // Report is const, so what it records is kept in mutable members. The thread flag only goes
    // from true to false: one call from another thread is remembered to the end.
    bool Report(unsigned long done, unsigned long total) const override
    {
        m_onCaller = m_onCaller && std::this_thread::get_id() == m_caller;
        m_last = done;
        m_total = total;
        ++m_calls;
        return done < m_stopAt;
    }
    // Taken when the reporter is constructed, so it has to be created on the thread that will call
    // Process.
    std::thread::id m_caller = std::this_thread::get_id();
    unsigned long m_stopAt;
    mutable bool m_onCaller = true;
    mutable unsigned long m_last = 0, m_total = 0;
    mutable int m_calls = 0;
};
} // namespace

// The same image is served once with packed rows and once with a margin, and both outputs must be
// equal. Taking the block's width as the stride would shift the rows and mix in junk.
TEST(RasterTransformerAdapters, TheReadersRowStrideAfterEachLoadIsUsed)
{
    Raster raster(240, 480, 3, 8);
    FillPattern<std::uint8_t>(raster);
    Setting setting;
    // Bicubic reads the widest neighbourhood of the three kernels, so it is the most likely to
    // touch a wrongly addressed row.
    setting.resampling = GeoTransform::kBicubic;
    setting.resolutionX = setting.resolutionY = 20000.0;
    auto plain = Initialized(SourceLayer(raster, GeodeticGrid()), Epsg("3857"), setting);
    Raster const reference = Processed(*plain, raster);

    BSharedPtr<RezIvur::BRasterLayer> layer(new RezIvur::BRasterLayer);
    layer->SetImage(BSharedPtr<RezIvur::BImage>(new MarginReader(raster)));
    layer->SetGeoReference(GeodeticGrid());
    auto margined = Initialized(layer, Epsg("3857"), setting);
    EXPECT_TRUE(SameSamples<std::uint8_t>(Processed(*margined, raster), reference));
}

TEST(RasterTransformerProgress, TheReporterRunsOnTheCallersThreadAndCanCancel)
{
    Raster raster(240, 480, 1, 8);
    Setting setting;
    setting.resolutionX = setting.resolutionY = 20000.0;
    setting.threads = 4;
    setting.strip = 10;
    auto transformer = Initialized(SourceLayer(raster, GeodeticGrid()), Epsg("3857"), setting);
    // The limit is far above the number of strips, so this reporter never cancels.
    ThreadCheckingReporter reporter(1000000);
    // The transformer is given a plain pointer, so the reporter must live until Process returns.
    transformer->m_progressReporter = &reporter;
    bool completed = false;
    Raster const out = Processed(*transformer, raster, &completed);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(reporter.m_onCaller);
    EXPECT_EQ(reporter.m_last, reporter.m_total);
    // One step for each strip of 10 rows, rounded up: 841 rows would make (841 + 9) / 10 = 85.
    EXPECT_EQ(reporter.m_total, static_cast<unsigned long>((out.height + 9) / 10));

    ThreadCheckingReporter cancelling(2);
    transformer->m_progressReporter = &cancelling;
    // A second run on the same transformer without another Initialize; Processed gives it a new
    // writer for the same grid.
    Processed(*transformer, raster, &completed);
    EXPECT_FALSE(completed);
    // The refusal at step 2 must be the last report. A run that went on would have raised this
    // number.
    EXPECT_EQ(cancelling.m_last, 2u);
}

TEST(RasterTransformerProcess, AReaderThatCannotServeItsBlockEndsTheRunAsNotCompleted)
{
    class RefusingReader : public GeoTransform::BMemoryImageRead
    {
    public:
        using BMemoryImageRead::BMemoryImageRead;
        // Refuses every block without throwing, so the failure has to travel through the return
        // values up to Process.
        bool Load(RezIvur::BIntRect const&) override { return false; }
    };
    Raster raster(16, 16, 1, 8);
    BSharedPtr<RezIvur::BRasterLayer> layer(new RezIvur::BRasterLayer);
    layer->SetImage(BSharedPtr<RezIvur::BImage>(
        new RefusingReader(raster.width, raster.height, raster.Descriptor(), raster.Planes(), raster.Stride())));
    layer->SetGeoReference(UtmGrid());
    Setting setting;
    setting.resolutionX = setting.resolutionY = 10.0;
    auto transformer = Initialized(layer, Epsg("32632"), setting);
    // Starts as true, so the check passes only if Process really returned false.
    bool completed = true;
    Processed(*transformer, raster, &completed);
    EXPECT_FALSE(completed);
}

TEST(RasterTransformerProcess, PixelsOutsideTheSourceAreMarkedAsBackground)
{
    // Rotated by 30 degrees, the source leaves the corners of its bounding box uncovered.
    Raster raster(100, 100, 1, 8);
    // A constant 200 keeps covered pixels away from 0, so zeros in the output can be counted as
    // background.
    raster.Fill<std::uint8_t>([](int, int, int) { return 200; });
    double const c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0);
    // The columns have length 1, so pixels are 1 m and match the default resolution of Setting.
    RezIvur::BGeoReference const rotated = Georeference(Epsg("32632"), c, s, 500000.0, s, -c, 5000000.0);
    Setting setting;
    setting.resampling = GeoTransform::kBilinear;
    auto transformer = Initialized(SourceLayer(raster, rotated), Epsg("32632"), setting);
    Raster const out = Processed(*transformer, raster);
    // Processed created this writer and the destination layer still holds it.
    auto const* writer =
        dynamic_cast<GeoTransform::BMemoryImageWrite const*>(transformer->m_destinationLayer->GetImage().get());
    std::int64_t zeros = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            zeros += out.At<std::uint8_t>(0, x, y) == 0;
    EXPECT_GT(writer->GetBackgroundCount(), 0);
    // Equality checks both directions: an uncovered pixel that was not marked, or one marked
    // twice, makes the counts differ.
    EXPECT_EQ(writer->GetBackgroundCount(), zeros);
    // The rotated square covers its area: 100 x 100 of the about 137 x 137 pixels.
    EXPECT_NEAR(static_cast<double>(out.width * out.height - zeros), 10000.0, 300.0);
}
