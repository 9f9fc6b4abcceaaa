#pragma once

namespace ORV::Core
{

// Order in which formats are tried when a document's reference file is looked for; higher first.
enum ELoadingPriority : int
{
    eLoadingPriorityDefault = 0,
    // The default reference format of the preferences.
    eLoadingPriorityDefaultFormat = 1,
    // GeoTIFF first for TIFF documents.
    eLoadingPriorityGeoTIFFFirst = 2
};

} // namespace ORV::Core
