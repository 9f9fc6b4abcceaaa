// libFuzzer target: RSF files through both readers, written back when read.

#include "fuzz/BFuzzReaderRun.h"

#include "georeference/BRefRSF.h"

using GeoReferenceManager::BRefRSF;

// Runs each input through the flag-taking RSF reader twice and then through the one without flags,
// always as an affine model of a 64 by 64 image; a true answer from the last leads to a write.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    BFuzzReaderRun::SetUpPlatform();
    BFuzzReaderRun const run(".rsf", data, size);
    for (unsigned int const flags : {0u, 3u})
    {
        // Fresh for each flag value, so no pass sees another's result.
        RezIvur::BGeoReference ref;
        BFuzzReaderRun::Expecting([&] { BRefRSF::Read(run.Input(), flags, ref, RezIvur::kAffineTransform, 64, 64); });
    }
    RezIvur::BGeoReference ref;
    bool read = false;
    BFuzzReaderRun::Expecting([&] { read = BRefRSF::Read(run.Input(), ref, RezIvur::kAffineTransform, 64, 64); });
    if (read)
        BFuzzReaderRun::Expecting([&] { BRefRSF::Write(run.Output(), 3, ref, 64, 64); });
    return 0;
}
