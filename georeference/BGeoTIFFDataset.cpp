/*
 * Opens a TIFF through GDAL's GTiff driver alone, after the name has passed a check, and holds it
 * with thread-local GDAL settings in force. The settings are set as the object is built, ahead of
 * the open call, and restored after the close. Being thread-local, they need the object to be
 * destroyed on the thread that opened it.
 */
#include "georeference/BGeoTIFFDataset.h"

#include "georeference/BGeoTIFFWorkingCopy.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>

#include <array>
#include <cstring>

namespace GeoReferenceManager
{

namespace
{

// Raw GeoTIFF georeferencing, nothing beside the file, no auxiliary files written.
constexpr std::array<std::pair<char const*, char const*>, 3> kThreadSettings{{
    {"GTIFF_POINT_GEO_IGNORE", "TRUE"},
    {"GDAL_PAM_ENABLED", "NO"},
    {"GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR"},
}};

bool StartsWithNoCase(std::string const& text, char const* prefix)
{
    return EQUALN(text.c_str(), prefix, std::strlen(prefix));
}

} // namespace

BGeoTIFFDataset::ScopedSettings::ScopedSettings()
{
    for (auto const& [key, value] : kThreadSettings)
    {
        char const* previous = CPLGetThreadLocalConfigOption(key, nullptr);
        // The old value is copied before the key is set again, as setting it may free the string
        // behind the pointer. A key that had no value is kept as nullopt, so the destructor unsets
        // it.
        m_previous.emplace_back(key, previous ? std::optional<std::string>(previous) : std::nullopt);
        CPLSetThreadLocalConfigOption(key, value);
    }
}

BGeoTIFFDataset::ScopedSettings::~ScopedSettings()
{
    for (auto const& [key, previous] : m_previous)
        CPLSetThreadLocalConfigOption(key.c_str(), previous ? previous->c_str() : nullptr);
}

BGeoTIFFDataset::~BGeoTIFFDataset()
{
    // The result is dropped here, so a caller that has written must call Close itself to learn of
    // a failure.
    Close();
}

bool BGeoTIFFDataset::IsRefusedName(std::string const& utf8Name)
{
    if (utf8Name.empty())
        return true;
    // Case is ignored, so "/VSIcurl/x" is refused as well as "/vsicurl/x".
    for (char const* prefix : {"/vsi", "GTIFF_DIR:", "GTIFF_RAW:"})
        if (StartsWithNoCase(utf8Name, prefix))
            return true;
    return false;
}

std::unique_ptr<BGeoTIFFDataset> BGeoTIFFDataset::Open(RezIvur::BString const& file, EAccess access)
{
    std::string const name = file.ToUtf8();
    // The one virtual name GDAL may open is a working copy's, which this process made.
    if (IsRefusedName(name) && !BGeoTIFFWorkingCopy::IsWorkingCopyName(name))
        return nullptr;

    std::unique_ptr<BGeoTIFFDataset> opened(new BGeoTIFFDataset());
    char const* const drivers[] = {"GTiff", nullptr};
    char const* const openOptions[] = {"GEOREF_SOURCES=INTERNAL", nullptr};
    unsigned int flags = GDAL_OF_RASTER;
    if (access == EAccess::kUpdate)
        flags |= GDAL_OF_UPDATE;
    opened->m_dataset = GDALDataset::FromHandle(GDALOpenEx(name.c_str(), flags, drivers, openOptions, nullptr));
    if (!opened->m_dataset)
        return nullptr;
    return opened;
}

bool BGeoTIFFDataset::IsPixelIsPoint()
{
    char const* item = m_dataset->GetMetadataItem("AREA_OR_POINT", "");
    return item && std::strcmp(item, "Point") == 0;
}

bool BGeoTIFFDataset::Close()
{
    if (!m_dataset)
        return true;
    // Clears older errors, so that the type read after GDALClose tells of this closing alone. A
    // warning still counts as success.
    CPLErrorReset();
    GDALClose(GDALDataset::ToHandle(m_dataset));
    m_dataset = nullptr;
    return CPLGetLastErrorType() != CE_Failure && CPLGetLastErrorType() != CE_Fatal;
}

} // namespace GeoReferenceManager
