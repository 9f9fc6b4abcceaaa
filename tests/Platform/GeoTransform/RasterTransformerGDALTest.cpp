/*
 * Checks the resampling kernels by running GDAL's warper on the same synthetic 8-bit image and
 * comparing the samples. The transformer goes first, because the grid it chooses becomes the
 * extent and size requested from GDAL. One transform object serves three purposes: the transformer
 * uses it directly, GDAL gets it as a PROJ pipeline, and Compare uses it to find where a
 * destination pixel lies in the source. Pixels near the source's border are left out, so the
 * treatment of edges is not compared.
 */
#include "RasterFixture.h"

#include "Platform/Kozavir/CProjContext.h"
#include "Platform/RezIvur/BCoordTransform.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace RasterFixture;

// Our transformer against GDAL's warper on the same grid (-te, -ts), with exact transforms (-et 0)
// through the same PROJ operation (-ct).
namespace
{
struct GDALCase
{
    char const* name;
    char const* sourceCode;
    char const* targetCode;
    // In GDAL's order: origin X, pixel width, row rotation, origin Y, column rotation, pixel
    // height. The height is negative for north-up images.
    double geoTransform[6];
    int width;
    int height;
    double resolution; // metres; for a geodetic target the Y resolution at the central latitude
    double centralLatitude;
};

// The first case spans 240 * 0.25 = 60 degrees of longitude and 120 of latitude. The second is a
// 40 km by 30 km area, where 111 m is about 0.001 degree of latitude.
GDALCase const kCases[] = {
    {"4326 to 3857", "4326", "3857", {-30.0, 0.25, 0.0, 60.0, 0.0, -0.25}, 240, 480, 21000.0, 0.0},
    {"ED50 UTM 31N to WGS 84", "23031", "4326", {400000.0, 100.0, 0.0, 4700000.0, 0.0, -100.0}, 400, 300, 111.0, 42.0},
};

// Geographic systems in longitude, latitude order, as the operations' coordinates are.
std::string WktOf(char const* code)
{
    OGRSpatialReferenceH const srs = OSRNewSpatialReference(nullptr);
    // GDAL follows the authority's axis order, latitude first for EPSG:4326; CRS84 is the
    // longitude-first form of WGS 84.
    if (std::string(code) == "4326")
        OSRSetFromUserInput(srs, "OGC:CRS84");
    else
        OSRImportFromEPSG(srs, std::stoi(code));
    char* wkt = nullptr;
    // GDAL allocates the text, so it is copied into a string before CPLFree releases it.
    OSRExportToWkt(srs, &wkt);
    std::string const text(wkt);
    CPLFree(wkt);
    OSRDestroySpatialReference(srs);
    return text;
}

// The values stay between 17.5 and 237.5, so nothing clips and no sample is 0. The steepest slope
// is about 110 * 0.045 = 5 levels per pixel, which keeps the effect of tiny position differences
// small. The phase depends on the plane, so swapped planes would show.
void SmoothPattern(Raster& raster)
{
    raster.Fill<std::uint8_t>([&](int plane, int x, int y) {
        double const v = 127.5 + 110.0 * std::sin(0.045 * x + 1.3 * plane) * std::cos(0.037 * y - 0.4 * plane);
        return std::lround(v);
    });
}

// Builds a MEM dataset from the source, warps it into a second one and copies that into a Raster.
// te holds minimum X, minimum Y, maximum X and maximum Y, as the -te option expects. Failures are
// reported without leaving the function, so the datasets are still closed.
Raster Warp(GDALCase const& c, Raster& source, std::string const& pipeline, double const te[4], int width, int height,
            char const* resampling)
{
    RezIvur::BGDALDriverGuard const guard;
    GDALDriverH const memory = GDALGetDriverByName("MEM");
    GDALDatasetH const input = GDALCreate(memory, "", source.width, source.height, source.planes, GDT_Byte, nullptr);
    GDALSetGeoTransform(input, const_cast<double*>(c.geoTransform));
    GDALSetProjection(input, WktOf(c.sourceCode).c_str());
    // GDAL counts bands from 1. The two zeros at the end ask for tightly packed samples and rows,
    // which is how a Raster stores 8-bit planes.
    for (int plane = 0; plane < source.planes; ++plane)
        EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(input, plane + 1), GF_Write, 0, 0, source.width, source.height,
                               source.data[static_cast<std::size_t>(plane)].data(), source.width, source.height,
                               GDT_Byte, 0, 0),
                  CE_None);
    // std::to_string writes six decimals, so an edge moves by at most 0.0000005 units. For pixels
    // of 0.001 degree that is 0.0005 of a pixel, far below the 0.05 margin Compare uses for
    // nearest neighbour.
    std::vector<std::string> const arguments = {"-of", "MEM", "-et", "0", "-r", resampling, "-t_srs", WktOf(c.targetCode),
                                                "-ct", pipeline, "-te", std::to_string(te[0]), std::to_string(te[1]),
                                                std::to_string(te[2]), std::to_string(te[3]), "-ts",
                                                std::to_string(width), std::to_string(height)};
    // argv points into the strings of arguments, which therefore have to outlive the options call.
    std::vector<char*> argv;
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The options parser finds the end of the list by this null entry.
    argv.push_back(nullptr);
    GDALWarpAppOptions* const options = GDALWarpAppOptionsNew(argv.data(), nullptr);
    int failed = 0;
    GDALDatasetH sources[] = {input};
    GDALDatasetH const output = GDALWarp("", nullptr, 1, sources, options, &failed);
    GDALWarpAppOptionsFree(options);
    // Starts as zeros in the requested size, so even a failed warp gives Compare a raster it can
    // index.
    Raster out(width, height, source.planes, 8);
    EXPECT_NE(output, nullptr);
    EXPECT_EQ(failed, 0);
    // EXPECT_NE does not return, so a null output still has to be kept away from the reads below.
    if (output != nullptr)
    {
        EXPECT_EQ(GDALGetRasterXSize(output), width);
        EXPECT_EQ(GDALGetRasterYSize(output), height);
        for (int plane = 0; plane < source.planes; ++plane)
            EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(output, plane + 1), GF_Read, 0, 0, width, height,
                                   out.data[static_cast<std::size_t>(plane)].data(), width, height, GDT_Byte, 0, 0),
                      CE_None);
        GDALClose(output);
    }
    GDALClose(input);
    return out;
}

// compared counts pixels, while differing and aboveOne count single samples, up to three per pixel
// for the rasters used here. worst is the largest difference in levels.
struct Comparison
{
    int compared = 0;
    int worst = 0;
    int differing = 0;
    int aboveOne = 0;
};

// Walks our destination pixels, maps each centre back into source pixel coordinates and counts
// differences only where both programs should have had full data. Both rasters must have the same
// size and planes, since ours sets the loop limits.
Comparison Compare(GDALCase const& c, Raster const& ours, Raster const& theirs, RezIvur::BCoordTransform const& transform,
                   double originX, double originY, double resolutionX, double resolutionY, bool nearest)
{
    Comparison result;
    double const* g = c.geoTransform;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x)
        {
            // The half pixel addresses the centre. Y is subtracted because the origin is the top
            // edge and rows go down.
            RezIvur::BPoint world(originX + (x + 0.5) * resolutionX, originY - (y + 0.5) * resolutionY);
            try
            {
                world = transform.ConvertTargetToSource(world);
            }
            catch (std::exception const&)
            {
                // A position the operation cannot convert has no place in the source, so it is not
                // counted.
                continue;
            }
            // North-up sources: the inverse geotransform is a plain division.
            double const sx = (world.GetX() - g[0]) / g[1], sy = (world.GetY() - g[3]) / g[5];
            // Two pixels of margin keep a four by four bicubic window inside the source: around sx
            // = 2.0 it takes columns 0 to 3.
            if (sx < 2.0 || sy < 2.0 || sx > c.width - 2.0 || sy > c.height - 2.0)
                continue;
            if (nearest)
            {
                // Close to a pixel boundary the smallest rounding difference picks the other
                // neighbour. A position such as 10.97 has the fraction 0.97 and is skipped; 10.5
                // is the pixel's centre and is kept.
                double const fx = sx - std::floor(sx), fy = sy - std::floor(sy);
                if (fx < 0.05 || fx > 0.95 || fy < 0.05 || fy > 0.95)
                    continue;
            }
            ++result.compared;
            for (int plane = 0; plane < ours.planes; ++plane)
            {
                int const difference =
                    std::abs(int(ours.At<std::uint8_t>(plane, x, y)) - int(theirs.At<std::uint8_t>(plane, x, y)));
                result.worst = std::max(result.worst, difference);
                result.differing += difference != 0;
                result.aboveOne += difference > 1;
            }
        }
    return result;
}
} // namespace

// For each case the operation and image are built once, then each kernel is run through both
// programs on one grid.
TEST(RasterTransformerAgainstGDALWarp, TheKernelsMatchGDALsOnTheSameGridAndOperation)
{
    struct KernelCase
    {
        GeoTransform::EResamplingType resampling;
        char const* gdalName;
        // Nearest neighbour copies a sample and must agree exactly; the interpolating kernels may
        // round to an adjacent level.
        int tolerance;
    } const kernels[] = {{GeoTransform::kNearestNeighbour, "near", 0},
                         {GeoTransform::kBilinear, "bilinear", 1},
                         {GeoTransform::kBicubic, "cubic", 1}};
    for (GDALCase const& c : kCases)
    {
        BSharedPtr<RezIvur::BCoordSys> const source = Epsg(c.sourceCode), target = Epsg(c.targetCode);
        BSharedPtr<RezIvur::BCoordTransform const> const transform(
            new RezIvur::BCoordTransform(source, target, RezIvur::BCoordTransformSettings(), true));
        // The PJ object owns this text, and it is null when the operation cannot be written as a
        // PROJ string. The check below has to come before the copy into pipeline.
        char const* const text =
            proj_as_proj_string(Kozavir::CProjContext::Get(), transform->GetOperation(), PJ_PROJ_5, nullptr);
        ASSERT_NE(text, nullptr) << c.name;
        std::string const pipeline(text);
        Raster raster(c.width, c.height, 3, 8);
        SmoothPattern(raster);
        double const* g = c.geoTransform;
        // Reorders GDAL's six numbers into a to f: the X terms are g[1], g[2], g[0] and the Y
        // terms g[4], g[5], g[3].
        RezIvur::BGeoReference const georeference = Georeference(source, g[1], g[2], g[0], g[4], g[5], g[3]);
        for (KernelCase const& kernel : kernels)
        {
            Setting setting;
            setting.resampling = kernel.resampling;
            setting.resolutionX = setting.resolutionY = c.resolution;
            setting.centralLatitude = c.centralLatitude;
            // Supplying the transform keeps the transformer from having to choose an operation
            // different from the one GDAL is given.
            setting.transforms = {transform};
            auto transformer = Initialized(SourceLayer(raster, georeference), target, setting);
            Raster const ours = Processed(*transformer, raster);
            double originX, originY, resolutionX, resolutionY;
            DestinationGrid(*transformer, originX, originY, resolutionX, resolutionY);
            // The top left origin plus the size in pixels gives the outer edges; the bottom is the
            // origin minus height times resolution.
            double const te[4] = {originX, originY - ours.height * resolutionY, originX + ours.width * resolutionX,
                                  originY};
            Raster const theirs = Warp(c, raster, pipeline, te, ours.width, ours.height, kernel.gdalName);
            Comparison const result = Compare(c, ours, theirs, *transform, originX, originY, resolutionX, resolutionY,
                                              kernel.resampling == GeoTransform::kNearestNeighbour);
            // Guards against an empty success: if nearly all pixels were skipped, worst would stay
            // 0 and the next check would pass.
            EXPECT_GT(result.compared, ours.width * ours.height / 3) << c.name << " " << kernel.gdalName;
            EXPECT_LE(result.worst, kernel.tolerance)
                << c.name << " " << kernel.gdalName << ": " << result.differing << " samples differ";
        }
    }
}

// Sharp horizontal edges where Web Mercator stretches the map most, on the world map's own grid (a
// 2048-wide world to its pixel at the equator): the positions of the coordinate grid stay close
// enough to the exact ones that the edges land where GDAL puts them, inside the compare script's
// rule (at most 1% of samples more than one level apart, none more than 8).
TEST(RasterTransformerAgainstGDALWarp, SharpEdgesAtHighLatitudesLandWhereGDALPutsThem)
{
    // One pixel is 0.17578125 degrees, so 255 rows reach from 84.9 N down to about 40.1 N and 341
    // columns span about 60 degrees.
    double const pixel = 360.0 / 2048.0;
    GDALCase const c{"4326 to 3857 at high latitudes", "4326", "3857", {-30.0, pixel, 0.0, 84.9, 0.0, -pixel},
                     341, 255, 40075016.685578488 / 2048.0, 0.0};
    BSharedPtr<RezIvur::BCoordSys> const source = Epsg(c.sourceCode), target = Epsg(c.targetCode);
    BSharedPtr<RezIvur::BCoordTransform const> const transform(
        new RezIvur::BCoordTransform(source, target, RezIvur::BCoordTransformSettings(), true));
    char const* const text =
        proj_as_proj_string(Kozavir::CProjContext::Get(), transform->GetOperation(), PJ_PROJ_5, nullptr);
    ASSERT_NE(text, nullptr);
    Raster raster(c.width, c.height, 3, 8);
    // Levels 10 and 240 alternate every three rows and every 17 columns, and each plane is shifted
    // by one row. With a step of 230 levels between rows, a position error of 0.01 row already
    // changes a bilinear sample by about 2 levels.
    raster.Fill<std::uint8_t>([](int plane, int x, int y) { return ((y + plane) / 3 + x / 17) % 2 != 0 ? 240 : 10; });
    double const* g = c.geoTransform;
    Setting setting;
    setting.resampling = GeoTransform::kBilinear;
    setting.resolutionX = setting.resolutionY = c.resolution;
    setting.transforms = {transform};
    auto transformer = Initialized(SourceLayer(raster, Georeference(source, g[1], g[2], g[0], g[4], g[5], g[3])), target,
                                   setting);
    Raster const ours = Processed(*transformer, raster);
    double originX, originY, resolutionX, resolutionY;
    DestinationGrid(*transformer, originX, originY, resolutionX, resolutionY);
    double const te[4] = {originX, originY - ours.height * resolutionY, originX + ours.width * resolutionX, originY};
    Raster const theirs = Warp(c, raster, text, te, ours.width, ours.height, "bilinear");
    Comparison const result =
        Compare(c, ours, theirs, *transform, originX, originY, resolutionX, resolutionY, false);
    ASSERT_GT(result.compared, ours.width * ours.height / 3);
    EXPECT_LE(result.worst, 8);
    // Each compared pixel has three samples. For 100000 compared pixels the limit is 300000 / 100
    // = 3000 samples.
    EXPECT_LE(result.aboveOne, 3 * result.compared / 100)
        << result.aboveOne << " of " << 3 * result.compared << " samples more than one level apart";
}
