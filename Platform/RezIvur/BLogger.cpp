/*
 * Writes severity-tagged log lines to one file, to an optional sink and, on request, to standard
 * output. WriteLine hands its arguments to WriteLineV, which turns them into UTF-8 text through
 * FormatV and then delivers it. m_mutex guards the file, the settings and the sink, while
 * g_instanceMutex guards only the shared instance. Until an open succeeds, only the sink receives
 * lines.
 */
#include "Platform/RezIvur/BLogger.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <iostream>
#include <locale.h>
#include <vector>

namespace RezIvur
{
namespace
{
BLogger* g_instance = nullptr;
std::mutex g_instanceMutex;

constexpr std::size_t kMaxLineLength = 1 << 20;

// Numbers in log lines and formatted texts use the C conventions whatever the process locale;
// UTF-8 is the multibyte encoding so that 8-bit arguments keep their characters.
locale_t FormattingLocale()
{
    static locale_t const locale = [] {
        locale_t made = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!made)
            made = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return made;
    }();
    return locale;
}

class ScopedFormattingLocale
{
public:
    // uselocale changes the calling thread only, so other threads keep their locale. A zero
    // m_previous means nothing was switched and nothing is restored.
    ScopedFormattingLocale() : m_previous(FormattingLocale() ? uselocale(FormattingLocale()) : static_cast<locale_t>(0)) {}
    ~ScopedFormattingLocale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    ScopedFormattingLocale(ScopedFormattingLocale const&) = delete;
    ScopedFormattingLocale& operator=(ScopedFormattingLocale const&) = delete;

private:
    locale_t m_previous;
};

// Wide formatting keeps %ls arguments whatever the process locale; the 8-bit format is widened
// byte by byte (formats are plain ASCII).
bool FormatWide(char const* format, std::va_list args, std::string& out)
{
    std::wstring wideFormat;
    for (char const* p = format; *p; ++p)
        wideFormat += static_cast<wchar_t>(static_cast<unsigned char>(*p));

    std::vector<wchar_t> buffer(256);
    // Unlike vsnprintf, vswprintf does not report the length it needs, so the buffer grows
    // fourfold from 256 to 1048576 wide characters, seven tries in all, before giving up.
    while (buffer.size() <= kMaxLineLength)
    {
        std::va_list copy;
        // A va_list can be walked only once, so each try reads a copy and args stays usable for
        // the next try and for FormatNarrow.
        va_copy(copy, args);
        errno = 0;
        int const written = std::vswprintf(buffer.data(), buffer.size(), wideFormat.c_str(), copy);
        va_end(copy);
        if (written >= 0)
        {
            out = BString(std::wstring(buffer.data(), static_cast<std::size_t>(written))).ToUtf8();
            return true;
        }
        // A character that cannot be converted fails at any size, so a larger buffer would not
        // help. errno was cleared so that an old EILSEQ is not mistaken for this one.
        if (errno == EILSEQ)
            return false;
        buffer.resize(buffer.size() * 4);
    }
    return false;
}

bool FormatNarrow(char const* format, std::va_list args, std::string& out)
{
    std::va_list copy;
    va_copy(copy, args);
    int const needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    va_copy(copy, args);
    std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    out.assign(buffer.data(), static_cast<std::size_t>(needed));
    return true;
}
} // namespace

BLogger* BLogger::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance)
        g_instance = new BLogger();
    return g_instance;
}

// Pointers obtained from Instance dangle after this; the next call to Instance makes a fresh
// logger with no file open.
void BLogger::DestroyInstance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

BLogger::~BLogger()
{
    Close();
}

bool BLogger::Open(BString const& path, int level, bool append, bool timestamps, bool echo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file.is_open())
        m_file.close();
    // Path and settings are stored before the attempt, so they hold the requested values even when
    // the open fails.
    m_path = path;
    m_level = level;
    m_timestamps = timestamps;
    m_echo = echo;
    m_file.open(path.ToUtf8(), append ? (std::ios::out | std::ios::app) : (std::ios::out | std::ios::trunc));
    return m_file.is_open();
}

bool BLogger::OpenWithoutFollowingLinks(BString const& path, int level, bool append, bool timestamps, bool echo)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file.is_open())
        m_file.close();
    m_path = path;
    m_level = level;
    m_timestamps = timestamps;
    m_echo = echo;
    // O_NOFOLLOW makes the open fail on a final symbolic link, and O_NONBLOCK keeps it from
    // waiting for a reader on a FIFO. O_TRUNC already empties an existing file here.
    int const flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    int const descriptor = ::open(path.ToUtf8().c_str(), flags, 0644);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool const regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (regular)
    {
        // The stream opens the very file the descriptor holds, whatever happens to the path meanwhile.
        std::string const self = "/proc/self/fd/" + std::to_string(descriptor);
        // Append mode serves both cases, as a file to be emptied was truncated by the first open.
        // The stream gets its own descriptor, so the first can be closed.
        m_file.open(self, std::ios::out | std::ios::app);
    }
    ::close(descriptor);
    return m_file.is_open();
}

void BLogger::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file.is_open())
        m_file.close();
}

bool BLogger::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file.is_open();
}

int BLogger::GetLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_level;
}

void BLogger::SetLevel(int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_level = level;
}

BString BLogger::GetPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void BLogger::SetLineSink(LineSink sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sink = std::move(sink);
}

std::string BLogger::FormatV(char const* format, std::va_list args)
{
    if (!format)
        return std::string();
    ScopedFormattingLocale const cLocale;
    std::string out;
    if (FormatWide(format, args, out))
        return out;
    if (FormatNarrow(format, args, out))
        return out;
    return std::string("(unformattable log line) ") + format;
}

void BLogger::WriteLine(int severity, char const* format, ...)
{
    std::va_list args;
    va_start(args, format);
    WriteLineV(severity, format, args);
    va_end(args);
}

void BLogger::WriteLineV(int severity, char const* format, std::va_list args)
{
    {
        // A first look under the lock spares the formatting when nobody wants the line; the
        // formatting itself runs unlocked so that it does not hold up other threads.
        std::lock_guard<std::mutex> lock(m_mutex);
        bool const toFile = m_file.is_open() && severity <= m_level;
        if (!toFile && !m_sink)
            return;
    }
    std::string const text = FormatV(format, args);

    std::lock_guard<std::mutex> lock(m_mutex);
    // The sink gets the bare text without stamp or tag. It runs while m_mutex is held, so it must
    // not call back into this logger, which would deadlock.
    if (m_sink)
        m_sink(severity, text);
    // The file or level may have changed while the text was being formatted, so both are tested
    // again. At level 2, severity 2 is written and 3 is not.
    if (!m_file.is_open() || severity > m_level)
        return;
    std::string line;
    if (m_timestamps)
        line = MakeStamp() + " ";
    line += "[" + std::to_string(severity) + "] " + text;
    m_file << line << '\n';
    m_file.flush();
    if (m_echo)
        std::cout << line << std::endl;
}

std::string BLogger::MakeStamp() const
{
    std::time_t const now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

} // namespace RezIvur
