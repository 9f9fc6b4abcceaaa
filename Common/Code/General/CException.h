#pragma once

#include <exception>

#include "Common/Code/General/CString.h"

// The source file and line of a throw site: throw CException(text, CException::eNormal, CEXCEPTION_LOCATION);
#define CEXCEPTION_LOCATION ::Common::CString(__FILE__), static_cast<long>(__LINE__)

namespace Common
{

// Base of every error of the system: a message for the user, a severity and the throw site.
class CException : public std::exception
{
public:
    enum ESeverity : int
    {
        eNormal = 0,
        eCritical = 1
    };

    // An empty message is replaced by the translation of "An unknown error has occurred.".
    CException(CString const& message, ESeverity severity, CString const& file, long line);
    CException(CException const&) = default;
    CException& operator=(CException const&) = default;
    ~CException() override;

    // The local 8-bit form of GetString(), at most 1023 bytes, cut only between characters.
    // The buffer is shared by all exceptions of the calling thread and stays valid until its
    // next what() call.
    char const* what() const noexcept override;
    virtual CString GetString() const;
    virtual void TraceError();

    void SetErrorMessage(CString const& message);
    bool HasAssociatedString() const { return m_hasMessage; }
    ESeverity GetSeverity() const { return m_severity; }
    CString const& GetFile() const { return m_file; }
    long GetLine() const { return m_line; }
    // What the message is about (the code not found, the path refused), shown on a line of its
    // own below the message; empty for none.
    void SetDetail(CString const& detail) { m_detail = detail; }
    CString const& GetDetail() const { return m_detail; }

    // Shown to the user by the message-box layer (defined with the message boxes, Common/Code/GUI).
    static void ErrorMsg(CString const& message, CString const& caption, ESeverity severity);
    void ReportError(CString const& caption) const;

    static CString const& kUnknownError();
    static CString const& DefaultMessage();

private:
    ESeverity m_severity;
    long m_line;
    CString m_file;
    CString m_message;
    CString m_detail;
    bool m_hasMessage;
};

// Appended on a new line to the messages of critical errors.
CString const& kCriticalErrorMessagePostix();

} // namespace Common
