#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A new empty folder for one test, removed with everything in it at the end.
class HostTempFolder
{
public:
    HostTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvella-host-XXXXXX").string();
        if (char const* made = ::mkdtemp(pattern.data()))
            m_path = made;
    }
    ~HostTempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    HostTempFolder(HostTempFolder const&) = delete;
    HostTempFolder& operator=(HostTempFolder const&) = delete;

    std::string const& Path() const { return m_path; }
    std::string File(std::string const& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
