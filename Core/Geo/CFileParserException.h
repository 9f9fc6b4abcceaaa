#pragma once

#include "Common/Code/General/CException.h"

namespace ORV::Core::Geo
{

// An error of a file reader that knows, when it can, the line at which it was found.
class CFileParserException : public Common::CException
{
public:
    static constexpr long kUnknownLine = -1;

    CFileParserException(Common::CString const& message, long lineNumber, ESeverity severity,
                         Common::CString const& file, long line);
    CFileParserException(CFileParserException const&) = default;
    CFileParserException& operator=(CFileParserException const&) = default;
    ~CFileParserException() override;

    // "At line 12:\n" and the message, or the message alone when the line is unknown.
    Common::CString GetString() const override;

    long GetLineNumber() const { return m_lineNumber; }

private:
    long m_lineNumber;
};

} // namespace ORV::Core::Geo
