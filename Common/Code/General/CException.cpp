/*
 * Stores the message and throw site of an error and renders the message as a bounded C string for
 * what(). The translated default texts are built on first use and then kept.
 */
#include "Common/Code/General/CException.h"

#include <QObject>

#include <algorithm>
#include <cstring>

namespace Common
{
namespace
{
// Includes the terminating zero, which leaves 1023 bytes for text.
constexpr qsizetype kWhatBufferSize = 1024;

// The longest prefix of the text whose local 8-bit form fits in the limit; a surrogate pair is
// never split.
QByteArray LocalBytesWithin(QString const& text, qsizetype limit)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() <= limit)
        return bytes;
    // The count is in UTF-16 units while the limit is in bytes, so this is only a starting point
    // for the search.
    qsizetype count = std::min(text.size(), limit);
    // Shortens the text by one unit and converts again until it fits. In UTF-8, 1000 two-byte
    // characters shrink to 511, which is 1022 bytes.
    for (;;)
    {
        // A prefix ending in a high surrogate has lost its other half, so that unit goes too.
        if (count > 0 && text.at(count - 1).isHighSurrogate())
            --count;
        bytes = text.left(count).toLocal8Bit();
        if (bytes.size() <= limit || count == 0)
            return bytes.left(limit);
        --count;
    }
}
} // namespace

CException::CException(CString const& message, ESeverity severity, CString const& file, long line)
    : m_severity(severity), m_line(line), m_file(file), m_message(message.isEmpty() ? DefaultMessage() : message),
      m_hasMessage(true)
{
}

CException::~CException() = default;

char const* CException::what() const noexcept
{
    thread_local char buffer[kWhatBufferSize];
    buffer[0] = '\0';
    // The conversion can allocate and throw, which would end the program in a noexcept function;
    // the result is an empty string instead.
    try
    {
        QByteArray const bytes = LocalBytesWithin(GetString(), kWhatBufferSize - 1);
        std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        buffer[bytes.size()] = '\0';
    }
    catch (...)
    {
        buffer[0] = '\0';
    }
    return buffer;
}

CString CException::GetString() const { return m_hasMessage ? m_message : CString(); }

void CException::TraceError() {}

// Unlike the constructor, this keeps an empty message as it is.
void CException::SetErrorMessage(CString const& message)
{
    m_message = message;
    m_hasMessage = true;
}

CString const& CException::kUnknownError()
{
    static CString const text("Unknown Error");
    return text;
}

CString const& CException::DefaultMessage()
{
    static CString const text(QObject::tr("An unknown error has occurred."));
    return text;
}

CString const& kCriticalErrorMessagePostix()
{
    static CString const text(QObject::tr("\nWe recommend restarting the application."));
    return text;
}

} // namespace Common
