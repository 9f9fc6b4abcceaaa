#include "Core/General/CFormatFile.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Core/General/CDelimitedPointsFile.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CGeoreferenceFile.h"

namespace ORV::Core::Geo
{

using Common::Utilities::CFilePathUtils;
using Common::Utilities::CFileUtils;

CFormatFile::CFormatFile(Common::Geo::EGeoreferenceFormat format, Common::CString const& path)
    : m_path(path), m_format(format)
{
}

CFormatFile::~CFormatFile() = default;

Common::CString CFormatFile::GetName() const
{
    return CFilePathUtils::GetFileName(m_path);
}

Common::CString CFormatFile::GetFolder() const
{
    return CFilePathUtils::GetFolder(m_path);
}

bool CFormatFile::GetTimeInfo(SFileTimeData& times) const
{
    return CFileUtils::GetTimeInfo(m_path, times);
}

bool CFormatFile::SetTimeInfo(SFileTimeData const& times) const
{
    return CFileUtils::SetTimeInfo(m_path, times);
}

CFormatFile* CFormatFile::Create(Common::Geo::EGeoreferenceFormat format, Common::CString const& path)
{
    CFileFormatInfo const* record = CFormatsDB::Get()->GetFormatByID(format);
    if (record->IsOfType(eFormatTypeReference))
        return new CGeoreferenceFile(format, path);
    if (record->IsOfType(eFormatTypeControlPoints))
        return new CDelimitedPointsFile(format, path);
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

} // namespace ORV::Core::Geo
