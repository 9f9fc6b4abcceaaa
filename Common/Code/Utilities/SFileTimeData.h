#pragma once

#include <cstdint>

// A file's access and modification times, as two POSIX timeval values, access first.
struct SFileTimeData
{
    std::int32_t accessSeconds = 0;
    std::int32_t accessMicroseconds = 0;
    std::int32_t modificationSeconds = 0;
    std::int32_t modificationMicroseconds = 0;
};
