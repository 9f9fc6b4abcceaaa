/*
 * Owns a private temporary folder with one fixed-name file inside, rewrites that file for each
 * input and deletes the whole folder on destruction.
 */
#include "fuzz/BFuzzInputFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

BFuzzInputFile::BFuzzInputFile(char const* extension)
{
    // mkdtemp replaces the X characters in place, so pattern must be writable and afterwards holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvella-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    m_folder = pattern;
    m_path = RezIvur::BString(m_folder + "/input" + extension);
}

BFuzzInputFile::~BFuzzInputFile()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void BFuzzInputFile::Write(std::uint8_t const* data, std::size_t size)
{
    std::FILE* file = std::fopen(m_path.ToUtf8().c_str(), "wb");
    if (!file)
    {
        std::perror("fopen");
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
    {
        std::perror("fwrite");
        std::abort();
    }
    std::fclose(file);
}
