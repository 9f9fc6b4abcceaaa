/*
 * Carries a parse error together with its line number and puts the two into one text only when
 * GetString is called, so the base keeps the bare message.
 */
#include "Core/Geo/CFileParserException.h"

namespace ORV::Core::Geo
{

CFileParserException::CFileParserException(Common::CString const& message, long lineNumber,
                                           ESeverity severity, Common::CString const& file, long line)
    : Common::CException(message, severity, file, line), m_lineNumber(lineNumber)
{
}

CFileParserException::~CFileParserException() = default;

Common::CString CFileParserException::GetString() const
{
    Common::CString const message = Common::CException::GetString();
    if (m_lineNumber == kUnknownLine)
        return message;
    return Common::CString(QStringLiteral("At line %1:\n").arg(m_lineNumber)) + message;
}

} // namespace ORV::Core::Geo
