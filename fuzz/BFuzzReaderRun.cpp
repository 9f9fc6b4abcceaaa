/*
 * Keeps one input and one output file per extension for the life of the process; a run rewrites
 * the input and hands out both paths.
 */
#include "fuzz/BFuzzReaderRun.h"

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <map>
#include <memory>
#include <string>

namespace
{

BFuzzInputFile& FileFor(std::string const& key)
{
    // The text after the bar is the extension: "in|.ers" and "out|.ers" are separate keys with
    // separate folders, yet both files end in ".ers". Entries are never erased, so the references
    // a run holds stay valid.
    static std::map<std::string, std::unique_ptr<BFuzzInputFile>> files;
    std::unique_ptr<BFuzzInputFile>& file = files[key];
    if (!file)
        file = std::make_unique<BFuzzInputFile>(key.substr(key.find('|') + 1).c_str());
    return *file;
}

} // namespace

void BFuzzReaderRun::SetUpPlatform()
{
    RezIvur::BCoordSysRepository* repository = RezIvur::BCoordSysRepository::Instance();
    if (repository->IsLoaded())
        return;
    std::wstring const folder = Kozavir::DS::CDataSource::GetDefaultFolder();
    // After a platform exception the run goes on, and the next call tries again if the repository
    // is still not loaded.
    Expecting([&] {
        repository->Load(RezIvur::BString(folder + L"/" + Kozavir::DS::CDataSource::kBaseFileName),
                         RezIvur::BString(folder + L"/" + Kozavir::DS::CDataSource::kCustomFileName));
    });
}

BFuzzReaderRun::BFuzzReaderRun(char const* extension, std::uint8_t const* data, std::size_t size)
    : m_input(FileFor(std::string("in|") + extension)), m_output(FileFor(std::string("out|") + extension))
{
    m_input.Write(data, size);
}

RezIvur::BString const& BFuzzReaderRun::Input() const
{
    return m_input.Path();
}

RezIvur::BString const& BFuzzReaderRun::Output() const
{
    return m_output.Path();
}
