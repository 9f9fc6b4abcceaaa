// libFuzzer target: MapInfo raster TAB files through both readers, written back when read.

#include "fuzz/BFuzzReaderRun.h"

#include "georeference/BRefTAB.h"

using GeoReferenceManager::BRefTAB;

// Parses each input as a TAB file three times, with flags 0, with flags 3 and without flags, and
// writes back what the last pass accepted.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    BFuzzReaderRun::SetUpPlatform();
    BFuzzReaderRun const run(".tab", data, size);
    for (unsigned int const flags : {0u, 3u})
    {
        RezIvur::BGeoReference ref;
        BFuzzReaderRun::Expecting([&] { BRefTAB::Read(run.Input(), flags, ref, RezIvur::kAffineTransform, 64, 64); });
    }
    // Separate from the georeferences in the loop, so the write sees only what the reader without
    // flags filled in.
    RezIvur::BGeoReference ref;
    bool read = false;
    BFuzzReaderRun::Expecting([&] { read = BRefTAB::Read(run.Input(), ref, RezIvur::kAffineTransform, 64, 64); });
    if (read)
        BFuzzReaderRun::Expecting([&] { BRefTAB::Write(run.Output(), 3, ref, 64, 64, RezIvur::BString(L"image.tif")); });
    return 0;
}
