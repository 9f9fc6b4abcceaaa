// Reprojecting a world image from geodetic coordinates to Web Mercator, bilinear, one source pixel
// at the equator: our raster transformer against GDAL's warper (gdalwarp as a library, MEM to MEM,
// all cores), on the grid our transformer chose and over the same source buffer. A second case
// goes through the editor's channel ports and the reprojection filter's image reader and writer.
//
// Counters: gdal_seconds and ours_seconds on all cores, and their ratio speedup_vs_gdalwarp (above
// 1: ours is faster); the same on one thread; our peak working memory (the transformer's own plus
// the blocks the images hold), beside the strip's own size.

#include "Common/Code/Photoshop/CPSSuites.h"
#include "Host/Documents/CChannelChains.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Pixels/CPlaneStore.h"
#include "Platform/GeoTransform/BMemoryImageRead.h"
#include "Platform/GeoTransform/BMemoryImageWrite.h"
#include "Platform/GeoTransform/BRasterTransformer.h"
#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/Reprojection/CImageReader.h"
#include "Plugins/Reprojection/CImageWriter.h"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using RezIvur::BSharedPtr;

// One pixel of the 16384-wide world at the equator.
constexpr double kResolution = 2445.98;
// The Mercator square, just inside 85.0511 degrees and the antimeridian, so that it is whole
// pixels of kResolution (2445.98 m is a little less than the exact 2445.9849 m).
constexpr double kMaximumLatitude = 85.051;
constexpr double kMaximumLongitude = 179.99;
constexpr std::uint32_t kStrip = 50;

BSharedPtr<RezIvur::BCoordSys> Epsg(char const* code)
{
    return BSharedPtr<RezIvur::BCoordSys>(new RezIvur::BCoordSys(Kozavir::CS::CCoordSys::FromDatabase("EPSG", code)));
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A smooth RGB world of width x height pixels, planar.
struct World
{
    World(int w, int h) : width(w), height(h), planes(3, std::vector<unsigned char>(std::size_t(w) * std::size_t(h)))
    {
        for (int plane = 0; plane < 3; ++plane)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    planes[plane][std::size_t(y) * std::size_t(width) + std::size_t(x)] = static_cast<unsigned char>(
                        127.5 + 120.0 * std::sin(0.0123 * x + 2.0 * plane) * std::cos(0.0171 * y - plane));
    }
    double GeoTransform(int index) const
    {
        double const values[6] = {-180.0, 360.0 / width, 0.0, 90.0, 0.0, -180.0 / height};
        return values[index];
    }
    RezIvur::BGeoReference Georeference() const
    {
        RezIvur::BGeoReference georeference;
        georeference.SetCoordSys(Epsg("4326"));
        std::unique_ptr<RezIvur::BMathTransform> const affine(RezIvur::BMathTransform::CreateAffine(
            GeoTransform(1), 0.0, GeoTransform(0), 0.0, GeoTransform(5), GeoTransform(3)));
        georeference.SetMathTransform(*affine);
        return georeference;
    }
    std::vector<unsigned char*> Pointers()
    {
        return {planes[0].data(), planes[1].data(), planes[2].data()};
    }

    int width;
    int height;
    std::vector<std::vector<unsigned char>> planes;
};

// Our transformer over the source layer, set up as the reprojection filter sets it up.
std::unique_ptr<GeoTransform::BRasterTransformer> SetUp(BSharedPtr<RezIvur::BRasterLayer> const& source,
                                                        unsigned int threads)
{
    double const resolution = kResolution * 16384.0 / source->GetRasterWidth();
    auto transformer = std::make_unique<GeoTransform::BRasterTransformer>(RezIvur::BCoordTransformSettings());
    transformer->SetData(source);
    transformer->SetTargetCoordSys(Epsg("3857"));
    transformer->m_destinationLayer = BSharedPtr<RezIvur::BRasterLayer>(new RezIvur::BRasterLayer);
    transformer->m_outputArea.SetCoordSys(source->GetGeoReference().GetCoordSys());
    transformer->m_outputArea.SetClip(
        RezIvur::BRect(-kMaximumLongitude, kMaximumLongitude, -kMaximumLatitude, kMaximumLatitude));
    transformer->m_resolutionX = transformer->m_resolutionY = resolution;
    transformer->m_resamplingType = GeoTransform::kBilinear;
    transformer->m_stripSize = kStrip;
    transformer->m_threadCount = threads;
    transformer->Initialize();
    return transformer;
}

// gdalwarp as a library, MEM to MEM, on our transformer's grid; returns the seconds it took.
double WarpWithGDAL(World& world, GeoTransform::BRasterTransformer const& grid, bool allCores)
{
    RezIvur::BGDALDriverGuard const guard;
    GDALDriverH const memory = GDALGetDriverByName("MEM");
    GDALDatasetH const input = GDALCreate(memory, "", world.width, world.height, 0, GDT_Byte, nullptr);
    for (unsigned char* plane : world.Pointers())
    {
        std::string const pointer = "DATAPOINTER=" + std::to_string(reinterpret_cast<std::uintptr_t>(plane));
        char* options[] = {const_cast<char*>(pointer.c_str()), nullptr};
        GDALAddBand(input, GDT_Byte, options);
    }
    double geoTransform[6];
    for (int i = 0; i < 6; ++i)
        geoTransform[i] = world.GeoTransform(i);
    GDALSetGeoTransform(input, geoTransform);
    GDALSetProjection(input, "EPSG:4326");

    double a, b, originX, d, e, originY;
    grid.m_destinationLayer->GetGeoReference().GetMathTransform()->GetAffineParameters(a, b, originX, d, e, originY);
    int const width = grid.GetDestinationWidth(), height = grid.GetDestinationHeight();
    double const resolution = grid.m_resolutionX;
    std::vector<std::string> arguments = {"-of", "MEM", "-r", "bilinear", "-t_srs", "EPSG:3857", "-te",
                                          std::to_string(originX), std::to_string(originY - height * resolution),
                                          std::to_string(originX + width * resolution), std::to_string(originY),
                                          "-ts", std::to_string(width), std::to_string(height), "-wm", "2048"};
    if (allCores)
        arguments.insert(arguments.end(), {"-multi", "-wo", "NUM_THREADS=ALL_CPUS"});
    else
        arguments.insert(arguments.end(), {"-wo", "NUM_THREADS=1"});
    std::vector<char*> argv;
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    GDALWarpAppOptions* const options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    GDALDatasetH sources[] = {input};
    auto const start = std::chrono::steady_clock::now();
    GDALDatasetH const output = GDALWarp("", nullptr, 1, sources, options, nullptr);
    double const seconds = Seconds(start);
    GDALWarpAppOptionsFree(options);
    if (output != nullptr)
        GDALClose(output);
    GDALClose(input);
    return seconds;
}

struct OursResult
{
    double seconds = 0.0;
    std::size_t workingBytes = 0;
};

OursResult TransformInMemory(World& world, unsigned int threads)
{
    RezIvur::BPixelDescriptor const descriptor(3, RezIvur::BPixelDescriptor::kRGBColorSpace, 24, 3);
    BSharedPtr<RezIvur::BRasterLayer> const source(new RezIvur::BRasterLayer);
    auto* const reader = new GeoTransform::BMemoryImageRead(world.width, world.height, descriptor, world.Pointers(),
                                                            static_cast<std::size_t>(world.width));
    source->SetImage(BSharedPtr<RezIvur::BImage>(reader));
    source->SetGeoReference(world.Georeference());
    auto transformer = SetUp(source, threads);
    std::size_t const pixels =
        std::size_t(transformer->GetDestinationWidth()) * std::size_t(transformer->GetDestinationHeight());
    std::vector<std::vector<unsigned char>> out(3, std::vector<unsigned char>(pixels));
    transformer->m_destinationLayer->SetImage(BSharedPtr<RezIvur::BImage>(new GeoTransform::BMemoryImageWrite(
        descriptor, {out[0].data(), out[1].data(), out[2].data()},
        static_cast<std::size_t>(transformer->GetDestinationWidth()))));
    auto const start = std::chrono::steady_clock::now();
    transformer->Process();
    OursResult result;
    result.seconds = Seconds(start);
    // The in-memory images lend the caller's planes and hold no block of their own.
    result.workingBytes = transformer->GetPeakWorkingBytes();
    return result;
}

void WorldToMercator(benchmark::State& state)
{
    World world(16384, 8192);
    BSharedPtr<RezIvur::BRasterLayer> const layer(new RezIvur::BRasterLayer);
    layer->SetImage(BSharedPtr<RezIvur::BImage>(new GeoTransform::BMemoryImageRead(
        world.width, world.height, RezIvur::BPixelDescriptor(3, 1, 24, 3), world.Pointers(), std::size_t(world.width))));
    layer->SetGeoReference(world.Georeference());
    auto const grid = SetUp(layer, 0);
    for (auto _ : state)
    {
        double const gdal = WarpWithGDAL(world, *grid, true);
        OursResult const ours = TransformInMemory(world, 0);
        double const gdalSingle = WarpWithGDAL(world, *grid, false);
        OursResult const oursSingle = TransformInMemory(world, 1);
        state.SetIterationTime(ours.seconds);
        state.counters["gdal_seconds"] = gdal;
        state.counters["ours_seconds"] = ours.seconds;
        state.counters["speedup_vs_gdalwarp"] = gdal / ours.seconds;
        state.counters["gdal_1thread_seconds"] = gdalSingle;
        state.counters["ours_1thread_seconds"] = oursSingle.seconds;
        state.counters["speedup_1thread"] = gdalSingle / oursSingle.seconds;
        state.counters["ours_peak_working_bytes"] = static_cast<double>(ours.workingBytes);
        state.counters["strip_bytes"] = 3.0 * kStrip * grid->GetDestinationWidth();
        state.counters["width"] = grid->GetDestinationWidth();
        state.counters["height"] = grid->GetDestinationHeight();
        state.counters["threads"] = std::thread::hardware_concurrency();
    }
}

// An editor layer of the world's pixels: composite and transparency chains over its planes, and
// a target of the destination's size, read and written through the channel ports.
void WorldToMercatorThroughPorts(benchmark::State& state)
{
    World world(8192, 4096);
    Host::CHostEditor engine;
    Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
    {
        auto const sourceStore = std::make_shared<Host::CPlaneStore>(world.width, world.height, 4, 8);
        for (int plane = 0; plane < 3; ++plane)
            sourceStore->Fill(plane, [&](int32_t x, int32_t y) {
                return world.planes[plane][std::size_t(y) * std::size_t(world.width) + std::size_t(x)];
            });
        sourceStore->Fill(3, [](int32_t, int32_t) { return 255u; });
        Host::CChannelChains chains(engine.ChannelPorts());
        ReadChannelDesc* const composite = chains.AddChain(sourceStore, {{1, 0, "R"}, {2, 1, "G"}, {3, 2, "B"}});
        ReadChannelDesc* const transparency = chains.AddChain(sourceStore, {{16, 3, "T"}});

        for (auto _ : state)
        {
            BSharedPtr<RezIvur::BRasterLayer> const source(new RezIvur::BRasterLayer);
            auto* const reader = new ORV::Reprojection::CImageReader(world.width, world.height, GeoTransform::kBilinear);
            source->SetImage(BSharedPtr<RezIvur::BImage>(reader));
            source->SetGeoReference(world.Georeference());
            auto transformer = SetUp(source, 0);
            int const width = transformer->GetDestinationWidth(), height = transformer->GetDestinationHeight();
            auto const targetStore = std::make_shared<Host::CPlaneStore>(width, height, 4, 8);
            ReadChannelDesc* const targetComposite =
                chains.AddChain(targetStore, {{1, 0, "R"}, {2, 1, "G"}, {3, 2, "B"}});
            ReadChannelDesc* const targetTransparency = chains.AddChain(targetStore, {{16, 3, "T"}});
            auto* const writer = new ORV::Reprojection::CImageWriter(GeoTransform::kBilinear);
            transformer->m_destinationLayer->SetImage(BSharedPtr<RezIvur::BImage>(writer));
            reader->Init(composite, transparency, FloatRect{0.0, 0.0, double(world.height), double(world.width)});
            writer->Init(targetComposite, targetTransparency, FloatRect{0.0, 0.0, double(height), double(width)});

            auto const start = std::chrono::steady_clock::now();
            transformer->Process();
            double const ours = Seconds(start);
            double const gdal = WarpWithGDAL(world, *transformer, true);
            state.SetIterationTime(ours);
            state.counters["gdal_seconds"] = gdal;
            state.counters["ours_seconds"] = ours;
            state.counters["speedup_vs_gdalwarp"] = gdal / ours;
            // Our own, plus one source box (its margin included) and one destination block.
            double const box = 4.0 * GeoTransform::BRasterTransformer::GetSourceBoxCap(std::int64_t(kStrip) * width);
            state.counters["ours_peak_working_bytes_bound"] = static_cast<double>(transformer->GetPeakWorkingBytes()) +
                                                              box + 4.0 * double(kStrip) * width;
            state.counters["width"] = width;
            state.counters["height"] = height;
        }
    }
    Common::Photoshop::CPSSuites::Release();
}
} // namespace

BENCHMARK(WorldToMercator)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(WorldToMercatorThroughPorts)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
