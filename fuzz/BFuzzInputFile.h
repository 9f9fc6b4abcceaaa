#pragma once

#include "Platform/RezIvur/BString.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzzer's input as a file, since the readers take paths: one private file per process,
// rewritten for every input and removed at exit.
class BFuzzInputFile
{
public:
    explicit BFuzzInputFile(char const* extension);
    ~BFuzzInputFile();
    BFuzzInputFile(BFuzzInputFile const&) = delete;
    BFuzzInputFile& operator=(BFuzzInputFile const&) = delete;

    // Replaces the file's contents; aborts when the file cannot be written, since every later
    // input would then test nothing.
    void Write(std::uint8_t const* data, std::size_t size);
    RezIvur::BString const& Path() const { return m_path; }

private:
    std::string m_folder;
    RezIvur::BString m_path;
};
