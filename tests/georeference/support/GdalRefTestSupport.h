#pragma once

// Helpers for the tests of the GDAL-backed formats: small TIFFs made with GDAL, and files read
// back the way any GDAL user would read them (GDAL's defaults, every driver).
// Header-only so that it adds nothing to the other test programs of this folder.

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Platform/RezIvur/BSharedPtr.h"

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <proj.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GdalRefTest
{

using GeoTransform = std::array<double, 6>; // GDAL order: gt0 ... gt5
using Affine = std::array<double, 6>;       // a, b, c, d, e, f

struct Gcp
{
    std::string id;
    double pixel = 0.0;
    double line = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct TiffSpec
{
    int width = 8;
    int height = 8;
    int bands = 1;
    bool pixelIsPoint = false;
    // Stored as given: GDAL's own half-pixel shift for pixel-is-point files is off while making it.
    std::optional<GeoTransform> geoTransform;
    std::string projection;
    std::vector<Gcp> gcps;
    std::string gcpProjection;
};

inline std::string WktOf(char const* definition)
{
    OGRSpatialReference srs;
    if (srs.SetFromUserInput(definition) != OGRERR_NONE)
        return "";
    char* text = nullptr;
    srs.exportToWkt(&text);
    std::string wkt = text ? text : "";
    CPLFree(text);
    return wkt;
}

inline bool MakeTiff(std::string const& path, TiffSpec const& spec)
{
    RezIvur::BGDALDriverGuard drivers;
    CPLSetThreadLocalConfigOption("GTIFF_POINT_GEO_IGNORE", "TRUE");
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    GDALDataset* dataset = driver ? driver->Create(path.c_str(), spec.width, spec.height, spec.bands, GDT_Byte, nullptr) : nullptr;
    if (dataset)
    {
        if (spec.pixelIsPoint)
            dataset->SetMetadataItem("AREA_OR_POINT", "Point");
        if (spec.geoTransform)
        {
            GeoTransform gt = *spec.geoTransform;
            dataset->SetGeoTransform(gt.data());
        }
        if (!spec.projection.empty())
            dataset->SetProjection(spec.projection.c_str());
        if (!spec.gcps.empty())
        {
            std::vector<GDAL_GCP> list(spec.gcps.size());
            std::vector<std::string> ids;
            for (Gcp const& gcp : spec.gcps)
                ids.push_back(gcp.id);
            static char empty[] = "";
            for (std::size_t i = 0; i < spec.gcps.size(); ++i)
                list[i] = GDAL_GCP{ids[i].data(),      empty,           spec.gcps[i].pixel, spec.gcps[i].line,
                                   spec.gcps[i].x,     spec.gcps[i].y, spec.gcps[i].z};
            dataset->SetGCPs(static_cast<int>(list.size()), list.data(),
                             spec.gcpProjection.empty() ? nullptr : spec.gcpProjection.c_str());
        }
        GDALClose(dataset);
    }
    CPLSetThreadLocalConfigOption("GTIFF_POINT_GEO_IGNORE", nullptr);
    return dataset != nullptr;
}

// What GDAL, with its defaults, makes of a file.
struct GdalView
{
    bool opened = false;
    std::string driver;
    bool hasGeoTransform = false;
    GeoTransform geoTransform{};
    std::string projection;
    std::vector<Gcp> gcps;
    std::string gcpProjection;
    std::string areaOrPoint;
};

inline GdalView ReadWithGdal(std::string const& path, char const* const* allowedDrivers = nullptr)
{
    RezIvur::BGDALDriverGuard drivers;
    GdalView view;
    GDALDataset* dataset =
        GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_RASTER, allowedDrivers, nullptr, nullptr));
    if (!dataset)
        return view;
    view.opened = true;
    view.driver = dataset->GetDriver()->GetDescription();
    view.hasGeoTransform = dataset->GetGeoTransform(view.geoTransform.data()) == CE_None;
    view.projection = dataset->GetProjectionRef() ? dataset->GetProjectionRef() : "";
    GDAL_GCP const* gcps = dataset->GetGCPs();
    for (int i = 0; i < dataset->GetGCPCount(); ++i)
        view.gcps.push_back({gcps[i].pszId ? gcps[i].pszId : "", gcps[i].dfGCPPixel, gcps[i].dfGCPLine, gcps[i].dfGCPX,
                             gcps[i].dfGCPY, gcps[i].dfGCPZ});
    view.gcpProjection = dataset->GetGCPProjection() ? dataset->GetGCPProjection() : "";
    char const* item = dataset->GetMetadataItem("AREA_OR_POINT", "");
    view.areaOrPoint = item ? item : "";
    GDALClose(dataset);
    return view;
}

// Both texts name the same coordinate system (axis order aside).
inline bool SameCoordSys(std::string const& a, std::string const& b)
{
    OGRSpatialReference first;
    OGRSpatialReference second;
    if (a.empty() || b.empty() || first.importFromWkt(a.c_str()) != OGRERR_NONE ||
        second.importFromWkt(b.c_str()) != OGRERR_NONE)
        return false;
    char const* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS",
                             nullptr};
    return first.IsSame(&second, options) != 0;
}

// Both texts name the same system to PROJ: names through PROJ's aliases (the MapInfo datum table
// names GDA94 "GDA94", which OGR's comparison does not match), axis order of geodetic systems and
// a datum's shift to WGS 84 aside.
inline bool SameSystemToProj(std::string const& a, std::string const& b)
{
    PJ_CONTEXT* const context = proj_context_create();
    auto const horizontal = [context](std::string const& text) {
        PJ* crs = proj_create(context, text.c_str());
        if (crs && proj_get_type(crs) == PJ_TYPE_BOUND_CRS)
        {
            PJ* const source = proj_get_source_crs(context, crs);
            proj_destroy(crs);
            crs = source;
        }
        return crs;
    };
    PJ* const first = a.empty() ? nullptr : horizontal(a);
    PJ* const second = b.empty() ? nullptr : horizontal(b);
    // PROJ matches an alias in one direction only.
    auto const equivalent = [context](PJ* x, PJ* y) {
        return proj_is_equivalent_to_with_ctx(context, x, y, PJ_COMP_EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS) != 0;
    };
    bool const same = first && second && (equivalent(first, second) || equivalent(second, first));
    proj_destroy(first);
    proj_destroy(second);
    proj_context_destroy(context);
    return same;
}

inline RezIvur::BSharedPtr<RezIvur::BCoordSys> Epsg(char const* code)
{
    return RezIvur::BSharedPtr<RezIvur::BCoordSys>(RezIvur::BCoordSysRepository::Instance()->GetCoordSys(
        RezIvur::BIdentifier(L"EPSG", RezIvur::BString(code))));
}

inline RezIvur::BGeoReference WithAffine(Affine const& t)
{
    std::unique_ptr<RezIvur::BMathTransform> const transform(
        RezIvur::BMathTransform::CreateAffine(t[0], t[1], t[2], t[3], t[4], t[5]));
    RezIvur::BGeoReference ref;
    if (transform)
        ref.SetMathTransform(*transform);
    return ref;
}

inline Affine AffineOf(RezIvur::BGeoReference const& ref)
{
    Affine t{};
    if (ref.HasMathTransform())
        ref.GetMathTransform()->GetAffineParameters(t[0], t[1], t[2], t[3], t[4], t[5]);
    return t;
}

// The largest distance, in pixels of the affine transform, between the world positions that
// the geotransform and the transform give to the image's corners.
inline double PixelError(GeoTransform const& gt, Affine const& t, int width, int height)
{
    double const determinant = t[0] * t[4] - t[1] * t[3];
    double worst = 0.0;
    for (auto const& [column, row] : {std::pair{0, 0}, std::pair{width, 0}, std::pair{0, height}, std::pair{width, height}})
    {
        double const dx = (gt[0] + column * gt[1] + row * gt[2]) - (t[0] * column + t[1] * row + t[2]);
        double const dy = (gt[3] + column * gt[4] + row * gt[5]) - (t[3] * column + t[4] * row + t[5]);
        double const pixelX = (t[4] * dx - t[1] * dy) / determinant;
        double const pixelY = (-t[3] * dx + t[0] * dy) / determinant;
        worst = std::max(worst, std::hypot(pixelX, pixelY));
    }
    return worst;
}

} // namespace GdalRefTest
