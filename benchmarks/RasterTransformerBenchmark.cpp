// Reprojecting a world image from geodetic coordinates, bilinear, one source pixel at the equator:
// our raster transformer against GDAL's warper (gdalwarp as a library, MEM to MEM, all cores), on
// the grid our transformer chose and over the same source buffer, to Web Mercator (the square
// world) and to ETRS89 / LAEA Europe. Like for like: both sides write into outputs allocated and
// touched before the timer, GDAL places pixels to the tolerance of our coordinate grid (-et), several
// rounds turn the order of the sides, and the counters are the medians. A second case goes through the editor's channel ports and the reprojection
// filter's image reader and writer.
//
// Counters: gdal_seconds and ours_seconds on all cores, and their ratio speedup_vs_gdalwarp (above
// 1: ours is faster), and against GDAL at its default tolerance (gdal_default_et_seconds); the same
// on one thread; the share of samples that differ from GDAL's by more
// than one level and the largest difference; our peak working memory (the transformer's own plus
// the blocks the images hold), beside the strip's own size.

#include "Common/Code/Photoshop/CPSSuites.h"
#include "Host/Documents/CChannelChains.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Pixels/CPlaneStore.h"
#include "Platform/GeoTransform/BCoordinateGrid.h"
#include "Platform/GeoTransform/BMemoryImageRead.h"
#include "Platform/GeoTransform/BMemoryImageWrite.h"
#include "Platform/GeoTransform/BRasterTransformer.h"
#include "Platform/Kozavir/CCoordSys.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/Reprojection/CImageReader.h"
#include "Plugins/Reprojection/CImageWriter.h"

#include <benchmark/benchmark.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <functional>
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
// GDAL's error threshold, in source pixels: our coordinate grid's, and GDAL's own default.
constexpr double kLikeForLikeThreshold = GeoTransform::BCoordinateGrid::kMaxError;
constexpr double kGdalDefaultThreshold = 0.125;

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
                                                        char const* target, unsigned int threads)
{
    double const resolution = kResolution * 16384.0 / source->GetRasterWidth();
    auto transformer = std::make_unique<GeoTransform::BRasterTransformer>(RezIvur::BCoordTransformSettings());
    transformer->SetData(source);
    transformer->SetTargetCoordSys(Epsg(target));
    transformer->m_destinationLayer = BSharedPtr<RezIvur::BRasterLayer>(new RezIvur::BRasterLayer);
    transformer->m_outputArea.SetCoordSys(source->GetGeoReference().GetCoordSys());
    if (std::string(target) == "3857")
        transformer->m_outputArea.SetClip(
            RezIvur::BRect(-kMaximumLongitude, kMaximumLongitude, -kMaximumLatitude, kMaximumLatitude));
    transformer->m_resolutionX = transformer->m_resolutionY = resolution;
    transformer->m_resamplingType = GeoTransform::kBilinear;
    transformer->m_stripSize = kStrip;
    transformer->m_threadCount = threads;
    transformer->Initialize();
    return transformer;
}

// Planes of the destination's size, allocated and written before any timer runs.
struct Output
{
    Output(GeoTransform::BRasterTransformer const& grid)
        : width(grid.GetDestinationWidth()),
          planes(3, std::vector<unsigned char>(std::size_t(grid.GetDestinationWidth()) *
                                               std::size_t(grid.GetDestinationHeight())))
    {
    }
    std::vector<unsigned char*> Pointers() { return {planes[0].data(), planes[1].data(), planes[2].data()}; }
    void Clear()
    {
        for (auto& plane : planes)
            std::fill(plane.begin(), plane.end(), 0);
    }

    int width;
    std::vector<std::vector<unsigned char>> planes;
};

// gdalwarp as a library, MEM to MEM, into `out` on our transformer's grid; returns the seconds it
// took.
double WarpWithGDAL(World& world, GeoTransform::BRasterTransformer const& grid, char const* target, Output& out,
                    bool allCores, double errorThreshold)
{
    RezIvur::BGDALDriverGuard const guard;
    GDALDriverH const memory = GDALGetDriverByName("MEM");
    auto const memoryDataset = [&](int width, int height, std::vector<unsigned char*> const& planes) {
        GDALDatasetH const dataset = GDALCreate(memory, "", width, height, 0, GDT_Byte, nullptr);
        for (unsigned char* plane : planes)
        {
            std::string const pointer = "DATAPOINTER=" + std::to_string(reinterpret_cast<std::uintptr_t>(plane));
            char* options[] = {const_cast<char*>(pointer.c_str()), nullptr};
            GDALAddBand(dataset, GDT_Byte, options);
        }
        return dataset;
    };
    GDALDatasetH const input = memoryDataset(world.width, world.height, world.Pointers());
    double geoTransform[6];
    for (int i = 0; i < 6; ++i)
        geoTransform[i] = world.GeoTransform(i);
    GDALSetGeoTransform(input, geoTransform);
    GDALSetProjection(input, "EPSG:4326");

    GDALDatasetH const output = memoryDataset(grid.GetDestinationWidth(), grid.GetDestinationHeight(), out.Pointers());
    double a, b, originX, d, e, originY;
    grid.m_destinationLayer->GetGeoReference().GetMathTransform()->GetAffineParameters(a, b, originX, d, e, originY);
    double outputTransform[6] = {originX, grid.m_resolutionX, 0.0, originY, 0.0, -grid.m_resolutionY};
    GDALSetGeoTransform(output, outputTransform);
    GDALSetProjection(output, (std::string("EPSG:") + target).c_str());

    std::vector<std::string> arguments = {"-r", "bilinear", "-wm", "2048", "-et", std::to_string(errorThreshold)};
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
    GDALDatasetH const warped = GDALWarp(nullptr, output, 1, sources, options, nullptr);
    double const seconds = Seconds(start);
    GDALWarpAppOptionsFree(options);
    GDALClose(output);
    GDALClose(input);
    if (warped == nullptr)
    {
        std::fprintf(stderr, "gdalwarp failed: %s\n", CPLGetLastErrorMsg());
        std::abort();
    }
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t const middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Samples of ours against GDAL's where both wrote a pixel that is not background: the share that
// differ by more than one level, and the largest difference.
void Compare(Output const& ours, Output const& gdal, double& shareAboveOne, double& worst)
{
    std::size_t compared = 0, above = 0;
    int largest = 0;
    for (std::size_t plane = 0; plane < ours.planes.size(); ++plane)
        for (std::size_t i = 0; i < ours.planes[plane].size(); ++i)
        {
            int const a = ours.planes[plane][i], b = gdal.planes[plane][i];
            if (a == 0 || b == 0)
                continue;
            int const difference = std::abs(a - b);
            ++compared;
            above += difference > 1;
            largest = std::max(largest, difference);
        }
    shareAboveOne = compared ? double(above) / double(compared) : 1.0;
    worst = largest;
}

struct OursResult
{
    double seconds = 0.0;
    std::size_t workingBytes = 0;
};

OursResult TransformInMemory(World& world, char const* target, Output& out, unsigned int threads)
{
    RezIvur::BPixelDescriptor const descriptor(3, RezIvur::BPixelDescriptor::kRGBColorSpace, 24, 3);
    BSharedPtr<RezIvur::BRasterLayer> const source(new RezIvur::BRasterLayer);
    auto* const reader = new GeoTransform::BMemoryImageRead(world.width, world.height, descriptor, world.Pointers(),
                                                            static_cast<std::size_t>(world.width));
    source->SetImage(BSharedPtr<RezIvur::BImage>(reader));
    source->SetGeoReference(world.Georeference());
    auto transformer = SetUp(source, target, threads);
    transformer->m_destinationLayer->SetImage(BSharedPtr<RezIvur::BImage>(
        new GeoTransform::BMemoryImageWrite(descriptor, out.Pointers(), static_cast<std::size_t>(out.width))));
    auto const start = std::chrono::steady_clock::now();
    transformer->Process();
    OursResult result;
    result.seconds = Seconds(start);
    // The in-memory images lend the caller's planes and hold no block of their own.
    result.workingBytes = transformer->GetPeakWorkingBytes();
    return result;
}

// Rounds of every side, the order turning by one each round; the medians.
struct Rounds
{
    std::vector<double> gdal;
    std::vector<double> gdalDefault;
    std::vector<double> ours;
    std::size_t workingBytes = 0;
};

// GDAL at our coordinate grid's tolerance (like for like), and on all cores also at its own
// default tolerance, which places pixels 25 times more loosely.
Rounds RunRounds(World& world, GeoTransform::BRasterTransformer const& grid, char const* target, int rounds,
                 bool allCores, Output& oursOut, Output& gdalOut, Output& gdalDefaultOut)
{
    Rounds result;
    std::vector<std::function<void()>> sides = {
        [&] {
            OursResult const ours = TransformInMemory(world, target, oursOut, allCores ? 0 : 1);
            result.ours.push_back(ours.seconds);
            result.workingBytes = std::max(result.workingBytes, ours.workingBytes);
        },
        [&] { result.gdal.push_back(WarpWithGDAL(world, grid, target, gdalOut, allCores, kLikeForLikeThreshold)); }};
    if (allCores)
        sides.push_back([&] {
            result.gdalDefault.push_back(WarpWithGDAL(world, grid, target, gdalDefaultOut, true, kGdalDefaultThreshold));
        });
    for (int round = 0; round < rounds; ++round)
    {
        oursOut.Clear();
        gdalOut.Clear();
        gdalDefaultOut.Clear();
        for (std::size_t side = 0; side < sides.size(); ++side)
            sides[(side + static_cast<std::size_t>(round)) % sides.size()]();
    }
    return result;
}

void WorldTo(benchmark::State& state, char const* target)
{
    World world(16384, 8192);
    BSharedPtr<RezIvur::BRasterLayer> const layer(new RezIvur::BRasterLayer);
    layer->SetImage(BSharedPtr<RezIvur::BImage>(new GeoTransform::BMemoryImageRead(
        world.width, world.height, RezIvur::BPixelDescriptor(3, 1, 24, 3), world.Pointers(), std::size_t(world.width))));
    layer->SetGeoReference(world.Georeference());
    auto const grid = SetUp(layer, target, 0);
    Output oursOut(*grid), gdalOut(*grid), gdalDefaultOut(*grid);
    for (auto _ : state)
    {
        Rounds const all = RunRounds(world, *grid, target, 5, true, oursOut, gdalOut, gdalDefaultOut);
        double shareAboveOne = 0.0, worst = 0.0;
        Compare(oursOut, gdalOut, shareAboveOne, worst);
        Rounds const single = RunRounds(world, *grid, target, 1, false, oursOut, gdalOut, gdalDefaultOut);
        double const gdal = Median(all.gdal), ours = Median(all.ours);
        state.SetIterationTime(ours);
        state.counters["gdal_seconds"] = gdal;
        state.counters["ours_seconds"] = ours;
        state.counters["speedup_vs_gdalwarp"] = gdal / ours;
        state.counters["gdal_default_et_seconds"] = Median(all.gdalDefault);
        state.counters["speedup_vs_gdalwarp_default_et"] = Median(all.gdalDefault) / ours;
        state.counters["gdal_1thread_seconds"] = single.gdal.front();
        state.counters["ours_1thread_seconds"] = single.ours.front();
        state.counters["speedup_1thread"] = single.gdal.front() / single.ours.front();
        state.counters["share_above_one_level"] = shareAboveOne;
        state.counters["worst_difference"] = worst;
        state.counters["ours_peak_working_bytes"] = static_cast<double>(all.workingBytes);
        state.counters["strip_bytes"] = 3.0 * kStrip * grid->GetDestinationWidth();
        state.counters["width"] = grid->GetDestinationWidth();
        state.counters["height"] = grid->GetDestinationHeight();
        state.counters["threads"] = std::thread::hardware_concurrency();
    }
}

void WorldToMercator(benchmark::State& state)
{
    WorldTo(state, "3857");
}

void WorldToLaeaEurope(benchmark::State& state)
{
    WorldTo(state, "3035");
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
            auto transformer = SetUp(source, "3857", 0);
            int const width = transformer->GetDestinationWidth(), height = transformer->GetDestinationHeight();
            auto const targetStore = std::make_shared<Host::CPlaneStore>(width, height, 4, 8);
            ReadChannelDesc* const targetComposite =
                chains.AddChain(targetStore, {{1, 0, "R"}, {2, 1, "G"}, {3, 2, "B"}});
            ReadChannelDesc* const targetTransparency = chains.AddChain(targetStore, {{16, 3, "T"}});
            auto* const writer = new ORV::Reprojection::CImageWriter(GeoTransform::kBilinear);
            transformer->m_destinationLayer->SetImage(BSharedPtr<RezIvur::BImage>(writer));
            reader->Init(composite, transparency, FloatRect{0.0, 0.0, double(world.height), double(world.width)});
            writer->Init(targetComposite, targetTransparency, FloatRect{0.0, 0.0, double(height), double(width)});

            Output gdalOut(*transformer);
            auto const start = std::chrono::steady_clock::now();
            transformer->Process();
            double const ours = Seconds(start);
            double const gdal = WarpWithGDAL(world, *transformer, "3857", gdalOut, true, kLikeForLikeThreshold);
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
BENCHMARK(WorldToLaeaEurope)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(WorldToMercatorThroughPorts)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
