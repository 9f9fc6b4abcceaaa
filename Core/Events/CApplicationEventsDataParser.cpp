/*
 * Turns the descriptors of open, save-as, select and new-document notifications into plain
 * parameter structs. Each reader wraps the raw handle, fetches values by four-character key and
 * writes them straight into the caller's struct, so a throw midway leaves the fields read so far
 * changed.
 */
#include "Core/Events/CApplicationEventsDataParser.h"

#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Core/Events/CEventDescriptorReader.h"
#include "Core/Events/FourCharCode.h"
#include "Core/Geo/CExceptionUnexpectedClassID.h"

namespace ORV::Core::Events
{

using Common::Photoshop::CPIActionDesc;
using Common::Photoshop::CUtilsDesc;

namespace
{

constexpr double kPointsPerInch = 72.0;

Common::CString ReadAliasPath(CPIActionDesc const& descriptor, uint32_t key, bool* isFolder)
{
    char** alias = nullptr;
    descriptor.GetAlias(key, &alias);
    // Releases the alias when the function is left, also when AliasToPath throws; the path is
    // built before the destructor runs.
    struct Release
    {
        char**& alias;
        ~Release() { CUtilsDesc::ReleaseAlias(alias); }
    } const release{alias};
    return CUtilsDesc::AliasToPath(alias, isFolder);
}

} // namespace

void GetOpenDocumentEventParameters(_ADsc* handle, OpenDocumentEventParams& params)
{
    CPIActionDesc const descriptor(handle, false);
    params.path = ReadAliasPath(descriptor, FourCharCode("null"), nullptr);
}

void GetSaveAsDocumentEventParameters(_ADsc* handle, SaveAsDocumentEventParams& params)
{
    CPIActionDesc const descriptor(handle, false);
    params.path = ReadAliasPath(descriptor, FourCharCode("In  "), &params.isFolder);
    params.formatClass = CEventDescriptorReader::ReadObjectClass(descriptor, FourCharCode("As  "));
}

void GetSelectDocumentEventParameters(_ADsc* handle, SelectDocumentEventParams& params)
{
    CPIActionDesc const descriptor(handle, false);
    auto const reference = CEventDescriptorReader::ReadReference(descriptor, FourCharCode("null"));
    // Only the relative form carries an offset, so for others the caller's value is left as it
    // was.
    if (reference.form == FourCharCode("rele"))
        params.offset = reference.offset;
}

void GetNewDocumentEventParameters(_ADsc* handle, NewDocumentEventParams& params)
{
    CPIActionDesc const descriptor(handle, false);
    uint32_t cls = 0;
    _ADsc* objectHandle = nullptr;
    descriptor.GetObject(FourCharCode("Nw  "), &cls, &objectHandle);
    CPIActionDesc const object(objectHandle, true);
    // Checked before any field is read, so an object of another class leaves params unchanged.
    if (cls != FourCharCode("Dcmn"))
        throw ORV::Core::CExceptionUnexpectedClassID(__FILE__, __LINE__);
    uint32_t unit = 0;
    object.GetUnitFloat(FourCharCode("Rslt"), &unit, &params.resolution);
    object.GetUnitFloat(FourCharCode("Wdth"), &unit, &params.width);
    object.GetUnitFloat(FourCharCode("Hght"), &unit, &params.height);
    // Sizes are converted from points once the resolution is known: a width of 144 at resolution
    // 300 becomes 144 * 300 / 72 = 600 pixels.
    params.width *= params.resolution / kPointsPerInch;
    params.height *= params.resolution / kPointsPerInch;
    uint32_t type = 0;
    object.GetEnumerated(FourCharCode("Md  "), &type, &params.mode);
    object.GetInteger(FourCharCode("Dpth"), &params.depth);
}

} // namespace ORV::Core::Events
