#pragma once

#include "Platform/RezIvur/BString.h"

#include <cstdarg>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

namespace RezIvur
{

enum ELogSeverity
{
    kLogNone = 0,
    kLogFail = 1,
    kLogWarning = 2,
    kLogInformation = 3,
    kLogDebug = 4
};

// The platform's log: one process-wide file; lines whose severity is at most the level go to it.
// Formats are printf formats (wide arguments through %ls); texts from outside always go in as
// arguments, never as the format.
class BLogger
{
public:
    using LineSink = std::function<void(int severity, std::string const& line)>;

    static BLogger* Instance();
    static void DestroyInstance();

    // Opens (or reopens) the log file. Not appending empties the file. Returns false when the
    // file cannot be opened; the logger then writes nowhere but to the sink.
    bool Open(BString const& path, int level, bool append = false, bool timestamps = true, bool echo = false);
    // The same, refusing a path whose last part is a symbolic link or that is not a regular file,
    // so a link planted where the log goes cannot make the logger empty another file.
    bool OpenWithoutFollowingLinks(BString const& path, int level, bool append = false, bool timestamps = true,
                                   bool echo = false);
    void Close();
    bool IsOpen() const;
    int GetLevel() const;
    void SetLevel(int level);
    BString GetPath() const;

    void WriteLine(int severity, char const* format, ...) __attribute__((format(printf, 3, 4)));
    void WriteLineV(int severity, char const* format, std::va_list args);

    // Every line written also goes to the sink, whatever the level and whether a file is open
    // (tests capture lines this way). An empty function removes it.
    void SetLineSink(LineSink sink);

    // printf-style formatting to UTF-8 text; %ls arguments keep every character.
    static std::string FormatV(char const* format, std::va_list args);

    BLogger(BLogger const&) = delete;
    BLogger& operator=(BLogger const&) = delete;

private:
    BLogger() = default;
    ~BLogger();

    std::string MakeStamp() const;

    mutable std::mutex m_mutex;
    std::ofstream m_file;
    BString m_path;
    int m_level = kLogNone;
    bool m_timestamps = true;
    bool m_echo = false;
    LineSink m_sink;
};

} // namespace RezIvur
