#pragma once

#include "fuzz/BFuzzInputFile.h"

#include "Platform/RezIvur/BException.h"

#include <cstddef>
#include <cstdint>

// What every reader target shares: the platform set up once (the data source loaded, so the
// coordinate-system paths run too), the input written to a file, and the platform's own
// exceptions taken as the readers' expected answers. Anything else that leaves a reader is a
// finding and reaches libFuzzer.
class BFuzzReaderRun
{
public:
    static void SetUpPlatform();

    // The input as a file with the reader's extension, and a second path for writing back.
    BFuzzReaderRun(char const* extension, std::uint8_t const* data, std::size_t size);

    RezIvur::BString const& Input() const;
    RezIvur::BString const& Output() const;

    template <class Call> static void Expecting(Call&& call)
    {
        try
        {
            call();
        }
        catch (RezIvur::BException const&)
        {
        }
    }

private:
    BFuzzInputFile& m_input;
    BFuzzInputFile& m_output;
};
