// libFuzzer target: ER Mapper ERS headers through both readers, written back when read.

#include "fuzz/BFuzzReaderRun.h"

#include "georeference/BRefERS.h"

using GeoReferenceManager::BRefERS;

// Feeds each input to the flag-taking ERS reader with flags 0 and 3, then to the reader without
// flags, whose answer decides whether the result is written back.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    BFuzzReaderRun::SetUpPlatform();
    BFuzzReaderRun const run(".ers", data, size);
    for (unsigned int const flags : {0u, 3u})
    {
        RezIvur::BGeoReference ref;
        BFuzzReaderRun::Expecting([&] { BRefERS::Read(run.Input(), flags, ref); });
    }
    RezIvur::BGeoReference ref;
    bool read = false;
    // An exception skips the assignment, so read stays false and nothing is written.
    BFuzzReaderRun::Expecting([&] { read = BRefERS::Read(run.Input(), ref); });
    if (read)
        BFuzzReaderRun::Expecting([&] { BRefERS::Write(run.Output(), 3, ref, 64, 64, RezIvur::BString(L"image.tif")); });
    return 0;
}
