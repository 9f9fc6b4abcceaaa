/*
 * Holds the path and format of a reference file and translates the format between its enum value
 * and the four-character code used in recorded steps. Both FindFormat overloads work on one static
 * table, filled on first use and shared by the records. Init reads the path and code, and
 * VerifyData then checks them; data from outside must also name a file that fits the format.
 */
#include "Core/Events/Requests/CSpecifyReferenceFileData.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Geo/CGeoBaseCommon.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CScriptData.h"

#include <QFileInfo>

namespace ORV
{

namespace
{

[[noreturn]] void Fail(char const* text)
{
    throw Common::CException(Common::CString(text), Common::CException::eNormal, CEXCEPTION_LOCATION);
}

// A regular file (not a folder) whose name matches one of the format's input patterns. The
// georeference is later written through a link, so the file a link leads to must match too.
bool IsFileOfFormat(Common::CString const& path, Common::Geo::EGeoreferenceFormat format)
{
    QFileInfo const file(path);
    if (!file.isFile())
        return false;
    Core::CFileFormatInfo const* const info = Core::CFormatsDB::Get()->GetFormatByID(format);
    // A format without a database entry counts as no match, and the null test must come before the
    // pattern tests that use the entry.
    return info != nullptr && info->IsMatchFilter(path, Core::eIODirectionInput, nullptr) &&
           info->IsMatchFilter(Common::CString(file.canonicalFilePath()), Core::eIODirectionInput, nullptr);
}

} // namespace

// Empty until InitFormatsMap has run, so code that reads the table calls that first.
std::map<uint32_t, Common::Geo::EGeoreferenceFormat> CSpecifyReferenceFileData::m_formatsInfo;

CSpecifyReferenceFileData::CSpecifyReferenceFileData(Common::CString const& path,
                                                     Common::Geo::EGeoreferenceFormat format_)
    : referenceFilePath(path), format(format_)
{
    InitFormatsMap();
    VerifyData();
}

CSpecifyReferenceFileData::CSpecifyReferenceFileData(Core::CScriptData const& data) : m_fromOutside(true)
{
    Init(data);
    VerifyData();
}

CSpecifyReferenceFileData::CSpecifyReferenceFileData(_ADsc* const& descriptor) : m_fromOutside(true)
{
    Init(Core::CScriptData(descriptor));
    VerifyData();
}

void CSpecifyReferenceFileData::InitFormatsMap()
{
    using namespace Common::Geo;
    if (!m_formatsInfo.empty())
        return;
    m_formatsInfo = {{kCodeNone, eGeoreferenceFormatNone},        {'tfw ', eGeoreferenceFormatWorldFile},
                     {'rsf ', eGeoreferenceFormatRSF},             {'tif ', eGeoreferenceFormatGeoTIFF},
                     {'tab ', eGeoreferenceFormatMapInfoTAB},      {'ers ', eGeoreferenceFormatERMapperERS}};
}

// The map is keyed by code, so this direction searches the values. Each format is listed once,
// which makes the way back exact: GeoTIFF gives 'tif ', and 'tif ' gives GeoTIFF. An unlisted
// format gives kCodeNone.
uint32_t CSpecifyReferenceFileData::FindFormat(Common::Geo::EGeoreferenceFormat wanted)
{
    InitFormatsMap();
    for (auto const& [code, known] : m_formatsInfo)
        if (known == wanted)
            return code;
    return kCodeNone;
}

// An unlisted code becomes "none", which VerifyData refuses.
Common::Geo::EGeoreferenceFormat CSpecifyReferenceFileData::FindFormat(uint32_t code)
{
    InitFormatsMap();
    auto const found = m_formatsInfo.find(code);
    return found == m_formatsInfo.end() ? Common::Geo::eGeoreferenceFormatNone : found->second;
}

void CSpecifyReferenceFileData::Init(Core::CScriptData const& data)
{
    InitFormatsMap();
    Common::CVariant value;
    if (data.FindByKey(kKeyPath, value) && value.GetKind() == Common::CVariant::eString)
        referenceFilePath = value.toString();
    // A missing or non-integer format leaves the field as it was, while an integer that is no
    // listed code sets it to "none".
    if (data.FindByKey(kKeyFormat, value) && value.GetKind() == Common::CVariant::eInt)
        format = FindFormat(static_cast<uint32_t>(value.toInt()));
}

_ADsc* CSpecifyReferenceFileData::CreateActionDescriptor() const
{
    Common::Photoshop::CPIActionDesc descriptor(true);
    descriptor.PutCString(kKeyPath, referenceFilePath);
    descriptor.PutEnumerated(kKeyFormat, kFormatType, FindFormat(format));
    return descriptor.Detach();
}

void CSpecifyReferenceFileData::VerifyData() const
{
    if (referenceFilePath.isEmpty())
        Fail("No reference file path was specified.");
    // This asks only whether something is there, a folder included; the regular-file test comes
    // last and applies to data from outside.
    if (!QFileInfo::exists(referenceFilePath))
        Fail("Specified reference file does not exist.");
    // Tested before IsFormatSupported so that an absent or unlisted format gets its own message.
    if (format == Common::Geo::eGeoreferenceFormatNone)
        Fail("No reference file format was specified.");
    if (!Common::Geo::CGeoBaseCommon::IsFormatSupported(format))
        Fail("Wrong reference file format was specified.");
    if (m_fromOutside && !IsFileOfFormat(referenceFilePath, format))
        Fail("The reference file does not match the specified format.");
}

} // namespace ORV
