#pragma once

#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BString.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GDALDataset;

namespace GeoReferenceManager
{

// One TIFF opened through GDAL's GTiff driver for the georeference readers and writers.
//
// Only local file names are accepted: GDAL's virtual-file and driver prefixes ("/vsi...",
// "GTIFF_DIR:", "GTIFF_RAW:") are refused, but for the name of a live BGeoTIFFWorkingCopy, so a
// reference path can never make GDAL fetch from the network or read inside an archive. While a dataset is open:
// - GDAL's drivers are held through the process-wide counted guard;
// - only the georeferencing inside the TIFF is read (no world file, TAB file or .aux.xml beside
//   it), and nothing is written beside it;
// - GDAL's own half-pixel shift for pixel-is-point files is off, so the geotransform and the
//   control points are the ones the TIFF stores and the caller applies the half-pixel rule
//   itself, both ways (GDAL's shift moves control points the wrong way when it writes them).
class BGeoTIFFDataset
{
public:
    enum class EAccess
    {
        kReadOnly,
        kUpdate
    };

    ~BGeoTIFFDataset();
    BGeoTIFFDataset(BGeoTIFFDataset const&) = delete;
    BGeoTIFFDataset& operator=(BGeoTIFFDataset const&) = delete;

    // An open dataset, or null when the name is refused or GDAL cannot open it as a TIFF.
    static std::unique_ptr<BGeoTIFFDataset> Open(RezIvur::BString const& file, EAccess access);
    // Names GDAL would treat as something other than a plain local file.
    static bool IsRefusedName(std::string const& utf8Name);

    GDALDataset& Dataset() { return *m_dataset; }

    // The "AREA_OR_POINT" item of the default domain is exactly "Point".
    bool IsPixelIsPoint();

    // Closes the dataset; false when GDAL reported a failure while writing it out.
    // Later calls do nothing and return true.
    bool Close();

private:
    BGeoTIFFDataset() = default;

    // Thread-local GDAL settings for the life of the dataset; the previous values come back
    // when it goes (GDAL reads some of them only when the file is flushed at closing).
    class ScopedSettings
    {
    public:
        ScopedSettings();
        ~ScopedSettings();
        ScopedSettings(ScopedSettings const&) = delete;
        ScopedSettings& operator=(ScopedSettings const&) = delete;

    private:
        std::vector<std::pair<std::string, std::optional<std::string>>> m_previous;
    };

    // Members are destroyed bottom-up: the dataset is closed before the settings and the
    // drivers are given back.
    RezIvur::BGDALDriverGuard m_drivers;
    ScopedSettings m_settings;
    GDALDataset* m_dataset = nullptr;
};

} // namespace GeoReferenceManager
