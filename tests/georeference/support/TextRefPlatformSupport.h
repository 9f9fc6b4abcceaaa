#pragma once

// Platform helpers for the text-format tests: log capture and exception checks.

#include "Platform/Kozavir/CDataSource.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BString.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>
#include <string>
#include <vector>

namespace TextRefTest
{

// Collects the platform's log lines while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        RezIvur::BLogger::Instance()->SetLineSink(
            [this](int severity, std::string const& line) { m_lines.push_back({severity, line}); });
    }
    ~LogCapture() { RezIvur::BLogger::Instance()->SetLineSink({}); }
    LogCapture(LogCapture const&) = delete;
    LogCapture& operator=(LogCapture const&) = delete;

    struct Line
    {
        int severity;
        std::string text;
    };
    std::vector<Line> const& Lines() const { return m_lines; }
    // The lines of one severity.
    std::vector<std::string> At(int severity) const
    {
        std::vector<std::string> out;
        for (Line const& line : m_lines)
            if (line.severity == severity)
                out.push_back(line.text);
        return out;
    }
    bool Contains(int severity, std::string const& text) const
    {
        for (Line const& line : m_lines)
            if (line.severity == severity && line.text == text)
                return true;
        return false;
    }
    void Clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
};

// Runs the call and hands back the exception of type E it throws; fails the test otherwise.
template <class E, class F> std::optional<E> Catch(F&& call)
{
    try
    {
        call();
    }
    catch (E const& e)
    {
        return e;
    }
    catch (RezIvur::BException const& e)
    {
        ADD_FAILURE() << "another platform exception: " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}

inline std::string Narrow(RezIvur::BString const& text)
{
    return text.ToUtf8();
}

// Loads the engine's own data source into the repository once (no custom systems).
inline bool LoadDataSource()
{
    RezIvur::BCoordSysRepository* const repository = RezIvur::BCoordSysRepository::Instance();
    if (repository->IsLoaded())
        return true;
    std::wstring const folder = Kozavir::DS::CDataSource::GetDefaultFolder();
    RezIvur::BString const base(folder + L"/" + Kozavir::DS::CDataSource::kBaseFileName);
    RezIvur::BString const custom(QDir::tempPath().toStdWString() + L"/orvella-text-ref-tests-none.xml");
    try
    {
        repository->Load(base, custom);
    }
    catch (RezIvur::BException const& e)
    {
        ADD_FAILURE() << "the data source did not load: " << e.what();
        return false;
    }
    return repository->IsLoaded();
}

} // namespace TextRefTest
