// libFuzzer target: world files through both readers, written back when read.

#include "fuzz/BFuzzReaderRun.h"

#include "georeference/BRefWLD.h"

using GeoReferenceManager::BRefWLD;

// Tries each input as a world file with flags 0 and 3, then without flags, and writes the last
// result back if that reader answered true.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    BFuzzReaderRun::SetUpPlatform();
    BFuzzReaderRun const run(".tfw", data, size);
    for (unsigned int const flags : {0u, 3u})
    {
        RezIvur::BGeoReference ref;
        BFuzzReaderRun::Expecting([&] { BRefWLD::Read(run.Input(), flags, ref); });
    }
    RezIvur::BGeoReference ref;
    bool read = false;
    BFuzzReaderRun::Expecting([&] { read = BRefWLD::Read(run.Input(), ref); });
    // The write is guarded too: a platform exception from it is an expected answer.
    if (read)
        BFuzzReaderRun::Expecting([&] { BRefWLD::Write(run.Output(), 3, ref); });
    return 0;
}
