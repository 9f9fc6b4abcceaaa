#pragma once

// Helpers for the text-format tests: a per-test folder, raw file access and a comma-decimal
// locale. Header-only so that it adds nothing to the other test programs of this folder.

#include "Platform/RezIvur/BString.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <clocale>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace TextRefTest
{

class Folder
{
public:
    Folder() { m_dir.setAutoRemove(true); }
    bool IsValid() const { return m_dir.isValid(); }
    std::string Path(std::string const& name) const { return m_dir.path().toStdString() + "/" + name; }
    RezIvur::BString File(std::string const& name) const { return RezIvur::BString(Path(name)); }

private:
    QTemporaryDir m_dir;
};

inline void WriteBytes(std::string const& path, std::string const& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::optional<std::string> ReadBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(std::string const& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

// Names of the files in a folder other than the given one (stray temporary files).
inline QStringList FilesBeside(std::string const& path)
{
    QFileInfo const info(QString::fromStdString(path));
    QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(info.fileName());
    return names;
}

// Sets the whole process to a locale whose decimal separator is a comma, for one scope.
class CommaLocale
{
public:
    CommaLocale()
    {
        char const* current = std::setlocale(LC_ALL, nullptr);
        m_previous = current != nullptr ? current : "C";
        for (char const* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8",
                                 "it_IT.UTF-8", "es_ES.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8"})
        {
            if (std::setlocale(LC_ALL, name) != nullptr && *localeconv()->decimal_point == ',')
            {
                m_active = true;
                return;
            }
        }
        std::setlocale(LC_ALL, m_previous.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    CommaLocale(CommaLocale const&) = delete;
    CommaLocale& operator=(CommaLocale const&) = delete;
    bool IsActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace TextRefTest
