/*
 * Reads and changes editor documents through action references and descriptors. Queries fetch a
 * single property of a document named by its ID, while lookups by path or ID walk the editor's
 * document indexes, which start at 1. Commands fill a descriptor and send it through Play with the
 * silent dialog option; SaveAsTif calls the suite itself. Most commands name no document, so
 * callers wanting a particular one make it current with SetDocumentCurrent first. File paths
 * travel as aliases, which are released here after use.
 */
#include "Common/Code/Photoshop/CDocumentDesc.h"

#include "Common/Code/General/CExceptionNotImplemented.h"
#include "Common/Code/Photoshop/CExceptionDescriptorHasNoKey.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CPIActionDesc.h"
#include "Common/Code/Photoshop/CPIActionRef.h"
#include "Common/Code/Photoshop/CPSActionControl.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Common/Code/Photoshop/CPhotoshopWindowsM.h"
#include "Common/Code/Photoshop/CUtilsDesc.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Platform/Photoshop/PICodes.h"

#include <QDir>

#include <cmath>
#include <cstring>

namespace Common::Photoshop
{

// Both lookups scan from the top and stop at the first match, so the order of rows matters where
// values repeat: "Jpeg 2000" finds 1342 with "jpf", "Unknown" finds 'EPSG', and kNoFormatClass
// finds "Pixar".
CDocumentDesc::FormatDesc const CDocumentDesc::sFormatDesc[31] = {
    {'SDPX', "Cineon", "???"},
    {'EPSG', "Unknown", "???"},
    {'FlsP', "Unknown", "???"},
    {'GFFr', "CompuServe GIF", "gif"},
    {'IFFF', "Unknown", "???"},
    {'JPEG', "JPEG", "jpg"},
    {'McPn', "Unknown", "???"},
    {'PDFG', "Unknown", "???"},
    {'PICF', "PICT File", "pct"},
    {'PICR', "Unknown", "???"},
    {'PNGF', "PNG", "png"},
    {'Pht2', "Unknown", "???"},
    {'Pht3', "Photoshop", "psd"},
    {'PhD2', "Photoshop DCS 2.0", "eps"},
    {'PhD1', "Photoshop DCS 1.0", "eps"},
    {'PhtE', "Photoshop EPS", "eps"},
    {'PhtP', "Photoshop PDF", "pdf"},
    {'PxlP', "Unknown", "???"},
    {'Rw  ', "Photoshop Raw", "raw"},
    {'Sctx', "Scitex CT", "sct"},
    {'TIFF', "TIFF", "tif"},
    {'TrgF', "Targa", "tga"},
    {'BMPF', "BMP", "bmp"},
    {'Pht8', "Large Document Format", "psb"},
    {kNoFormatClass, "Pixar", "pxr"},
    {kNoFormatClass, "PCX", "pcx"},
    {kNoFormatClass, "Portable Bit Map", "pbm"},
    {kNoFormatClass, "ICO (Windows Icon)", "ico"},
    {1342, "Jpeg 2000", "jpf"},
    {1341, "Jpeg 2000", "jp2"},
    {1340, "Jpeg 2000", "jp2"},
};

namespace
{
constexpr uint32_t kDocument = kPIClassDocument;

// Property `key` of 'Dcmn' by ID, fetched (the caller owns the wrapper).
CPIActionDesc FetchByID(int32_t id, uint32_t key)
{
    CPIActionRef const reference(true);
    // The property goes in before the document that holds it, so the editor returns just this key
    // and not the whole document descriptor.
    reference.PutProperty(kPIClassProperty, key);
    reference.PutIdentifier(kDocument, static_cast<uint32_t>(id));
    return CPIActionDesc(reference.Get());
}

template <typename T> T ReadByID(int32_t id, uint32_t key)
{
    CPIActionDesc const descriptor = FetchByID(id, key);
    // GetDataByKey receives a bare address, so T must match what is stored under the key: a byte
    // for the flag 'IsDr', an int32_t for the numbers.
    T value{};
    descriptor.GetDataByKey(key, &value, nullptr);
    return value;
}

void CopyBounded(char* target, std::size_t size, char const* text)
{
    // Keeps one byte for the terminator: with a size of 4, "jpeg" is cut to "jpe". The size must
    // be at least 1, or the subtraction wraps.
    std::size_t const length = std::min(std::strlen(text), size - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

CString ReadText(int32_t id, uint32_t key, uint32_t limit, bool whenPresent)
{
    CPIActionDesc const descriptor = FetchByID(id, key);
    // An optional key that is absent gives an empty string; the title is read without this test.
    if (whenPresent && !descriptor.HasKey(key))
        return CString();
    // The zero fill ends the text when it is shorter than the limit; size carries the buffer's
    // capacity into the call.
    std::vector<char> buffer(limit, '\0');
    uint32_t size = limit;
    descriptor.GetDataByKey(key, buffer.data(), &size);
    return CString(buffer.data());
}

void PutAliasOfPath(CPIActionDesc const& descriptor, uint32_t key, CString const& path, char**& alias)
{
    // The alias comes back through the caller's variable before it is put into the descriptor, so
    // the caller can still release it if PutAlias throws.
    CUtilsDesc::PathToAlias(Utilities::CFilePathUtils::ConvertSeparators(path), alias);
    descriptor.PutAlias(key, alias);
}
} // namespace

void CUtilsDesc::RestoreKeyEventsSupport()
{
    // Selects the document that is already current. With no document open there is nothing to
    // select, and GetCurrentDocumentID would only give 0.
    if (CDocumentDesc::GetDocumentsCount() != 0)
        CDocumentDesc::SetDocumentCurrent(CDocumentDesc::GetCurrentDocumentID());
}

void CDocumentDesc::Play(uint32_t event, CPIActionDesc const* descriptor)
{
    CPSActionControl::Play(event, descriptor != nullptr ? descriptor->Get() : nullptr, kPIDialogSilent, nullptr);
}

int32_t CDocumentDesc::GetDocumentsCount()
{
    try
    {
        return CUtilsDesc::GetCurrentCount(kPIClassApplication, 'NmbD');
    }
    catch (...)
    {
        // If the editor's own count cannot be read for whatever reason, the count of document
        // windows stands in, so callers get a number instead of the exception.
        return CPhotoshopWindowsM::GetDocumentsCount();
    }
}

int32_t CDocumentDesc::GetDocumentIDByIndex(int32_t index)
{
    return CUtilsDesc::IndexToID(kDocument, 'DocI', index);
}

int32_t CDocumentDesc::FindDocumentIndexByID(int32_t id)
{
    return CUtilsDesc::IDToIndex(kDocument, id);
}

int32_t CDocumentDesc::GetCurrentDocumentID()
{
    // The 0 stands for no open document, and the count is asked first so that the class query is
    // not made without one.
    if (GetDocumentsCount() == 0)
        return 0;
    int32_t id = 0;
    CPIActionDesc::GetClassData(kDocument, 'DocI', &id, nullptr);
    return id;
}

int32_t CDocumentDesc::FindCurrentDocumentIndex()
{
    return CUtilsDesc::IDToIndex(kDocument, GetCurrentDocumentID());
}

bool CDocumentDesc::IsThereDocumentID(int32_t id)
{
    int32_t const count = GetDocumentsCount();
    // With three documents the indexes are 1, 2 and 3; index 0 is not asked for.
    for (int32_t index = 1; index <= count; ++index)
        if (GetDocumentIDByIndex(index) == id)
            return true;
    return false;
}

void CDocumentDesc::GetDocumentIDList(std::vector<int32_t>& ids)
{
    ids.clear();
    int32_t const count = GetDocumentsCount();
    for (int32_t index = 1; index <= count; ++index)
        ids.push_back(GetDocumentIDByIndex(index));
}

int32_t CDocumentDesc::FindDocumentIDByPath(CString const& path, int32_t startIndex)
{
    // File names are case-sensitive here, so the comparison is exact; both paths are compared in
    // their clean form ("a//b/../c" is "a/c"), and an empty path matches only a document never saved.
    QString const wanted = path.isEmpty() ? QString() : QDir::cleanPath(path);
    int32_t const count = GetDocumentsCount();
    // A start below 1 is raised to 1, and the start itself is included: to go on after a hit at
    // index 2, pass 3. The result is an ID, not an index, with 0 for no match.
    for (int32_t index = std::max(startIndex, 1); index <= count; ++index)
    {
        int32_t const id = GetDocumentIDByIndex(index);
        CString const own = GetDocumentPathByID(id);
        QString const have = own.isEmpty() ? QString() : QDir::cleanPath(own);
        if (have == wanted)
            return id;
    }
    return 0;
}

bool CDocumentDesc::GetDocumentDirtyStatus(int32_t id)
{
    return ReadByID<unsigned char>(id, 'IsDr') != 0;
}

int32_t CDocumentDesc::GetDocumentColorDepthByID(int32_t id)
{
    return ReadByID<int32_t>(id, 'Dpth');
}

int32_t CDocumentDesc::GetDocumentColorModeByID(int32_t id)
{
    CPIActionDesc const descriptor = FetchByID(id, 'Md  ');
    uint32_t value = 0;
    uint32_t type = 0;
    // The third argument takes whatever accompanies the value: a type code here, which is dropped,
    // the unit in GetDocumentResolution and the buffer size in ReadText.
    descriptor.GetDataByKey('Md  ', &value, &type);
    return static_cast<int32_t>(value);
}

int32_t CDocumentDesc::GetDocumentNumberLayersByID(int32_t id)
{
    return ReadByID<int32_t>(id, 'NmbL');
}

CString CDocumentDesc::GetDocumentTitleByID(int32_t id)
{
    return ReadText(id, 'Ttl ', 255, false);
}

CString CDocumentDesc::GetDocumentFormatByID(int32_t id)
{
    return ReadText(id, 'Fmt ', 256, true);
}

CString CDocumentDesc::GetDocumentPathByID(int32_t id)
{
    CPIActionDesc const descriptor = FetchByID(id, 'FilR');
    // Without the key the path is empty, which is what lets FindDocumentIDByPath match an empty
    // path.
    if (!descriptor.HasKey('FilR'))
        return CString();
    char** alias = nullptr;
    descriptor.GetDataByKey('FilR', &alias, nullptr);
    // The path has to be taken from the alias before the alias is released.
    CString const path = CUtilsDesc::AliasToPath(alias, nullptr);
    CUtilsDesc::ReleaseAlias(alias);
    return path;
}

CDocumentGeometry CDocumentDesc::GetDocumentGeometryByID(int32_t id)
{
    double resolution = 0.0, width = 0.0, height = 0.0;
    CImageDesc::GetCanvasGeometryByID(id, &resolution, &width, &height);
    // Adding 0.5 before floor rounds to the nearest whole number: 71.99 becomes 72 and 299.4
    // becomes 299, where a bare cast would give 71 for the first.
    return CDocumentGeometry(static_cast<int>(std::floor(width + 0.5)), static_cast<int>(std::floor(height + 0.5)),
                             static_cast<int>(std::floor(resolution + 0.5)));
}

double CDocumentDesc::GetDocumentResolution(CPIActionDesc& desc)
{
    double value = 0.0;
    uint32_t unit = 0;
    desc.GetDataByKey('Rslt', &value, &unit);
    // The number means nothing without its unit, so a value not given as a density is refused
    // instead of returned.
    if (unit != kPIUnitDensity)
        throw CExceptionNotImplemented(CEXCEPTION_LOCATION);
    return value;
}

double CDocumentDesc::GetCurrentDocumentResolution()
{
    CPIActionDesc descriptor(CUtilsDesc::GetTargetDescriptor(kDocument, 'Rslt'), true);
    return GetDocumentResolution(descriptor);
}

char* CDocumentDesc::FormatClassToFormat(uint32_t code, char (&description)[kDescriptionSize], char (&extension)[kExtensionSize])
{
    // Both texts are emptied first, so after the exception for an unknown code they hold no
    // leftovers. On success 'JPEG' fills in "JPEG" and "jpg", and the returned pointer is the
    // caller's own extension buffer.
    description[0] = '\0';
    extension[0] = '\0';
    for (FormatDesc const& row : sFormatDesc)
        if (row.formatClass == code)
        {
            CopyBounded(description, kDescriptionSize, row.description);
            CopyBounded(extension, kExtensionSize, row.extension);
            return extension;
        }
    throw CExceptionNotImplemented(CEXCEPTION_LOCATION);
}

char* CDocumentDesc::FormatDescriptionToFormat(char const* description, uint32_t& code, char (&extension)[kExtensionSize])
{
    // Code and extension are reset before the search, and a null description ends in the exception
    // too. The comparison is exact, so "tiff" does not find "TIFF". A result of kNoFormatClass is
    // no sign of failure, since "PCX" returns it with the extension "pcx".
    code = kNoFormatClass;
    extension[0] = '\0';
    if (description != nullptr)
        for (FormatDesc const& row : sFormatDesc)
            if (std::strcmp(row.description, description) == 0)
            {
                code = row.formatClass;
                CopyBounded(extension, kExtensionSize, row.extension);
                return extension;
            }
    throw CExceptionNotImplemented(CEXCEPTION_LOCATION);
}

void CDocumentDesc::SetDocumentCurrent(int32_t id)
{
    CUtilsDesc::SelectByID(kDocument, id);
}

void CDocumentDesc::FitToScreen()
{
    CUtilsDesc::PerformMenuCommand('FtOn');
}

void CDocumentDesc::CloseDocument()
{
    Play('Cls ', nullptr);
}

void CDocumentDesc::Save()
{
    Play('save', nullptr);
}

void CDocumentDesc::RevealAll()
{
    CPIActionDesc const descriptor(true);
    Play('RvlA', &descriptor);
}

void CDocumentDesc::OpenDocument(CString const& path)
{
    CPIActionDesc const descriptor(true);
    // Declared outside the try block so that both the normal and the failing path can release it,
    // and only after the event has been played.
    char** alias = nullptr;
    try
    {
        PutAliasOfPath(descriptor, 'null', path, alias);
        Play('Opn ', &descriptor);
    }
    catch (...)
    {
        CUtilsDesc::ReleaseAlias(alias);
        throw;
    }
    CUtilsDesc::ReleaseAlias(alias);
}

void CDocumentDesc::SaveAsTif(CString const& path)
{
    CPIActionDesc const tiff(true);
    tiff.PutEnumerated('BytO', 'Pltf', 'IBMP');
    CPIActionDesc const descriptor(true);
    descriptor.PutObject('As  ', 'TIFF', tiff.Get());
    descriptor.PutBoolean('LZWC', 1);
    char** alias = nullptr;
    int32_t code = 0;
    try
    {
        PutAliasOfPath(descriptor, 'In  ', path, alias);
        // The result code is kept rather than thrown at once, so the alias is released first and
        // the exception then carries the suite's code unchanged.
        code = sPSActionControl->Play(nullptr, 'save', descriptor.Get(), kPIDialogSilent);
    }
    catch (...)
    {
        CUtilsDesc::ReleaseAlias(alias);
        throw;
    }
    CUtilsDesc::ReleaseAlias(alias);
    if (code != 0)
        throw CPSException(code, CEXCEPTION_LOCATION);
}

void CDocumentDesc::DuplicateCurrentDocument(CString const& name)
{
    CPIActionRef const document(true);
    document.PutEnumerated(kDocument, kPIEnumOrdinal, 'Frst');
    CPIActionDesc const descriptor(true);
    descriptor.PutReference('null', document.Get());
    // The converted bytes are a temporary that lasts until the end of this statement, so the
    // pointer must not be kept for later use.
    descriptor.PutString('Nm  ', name.toLocal8Bit().data());
    Play('Dplc', &descriptor);
}

void CDocumentDesc::CreateNewDocument(CDocumentGeometry const& geometry, CDocumentColorInfo const& colorInfo)
{
    CPIActionDesc const document(true);
    // Sizes are sent in points, 72 to the inch: 1000 pixels at a resolution of 300 give 240.
    // Holding the resolution as a double keeps the fraction in the division; it must not be zero.
    double const resolution = geometry.resolution;
    document.PutUnitFloat('Wdth', kPIUnitDistance, geometry.width / resolution * 72.0);
    document.PutUnitFloat('Hght', kPIUnitDistance, geometry.height / resolution * 72.0);
    document.PutUnitFloat('Rslt', kPIUnitDensity, resolution);
    document.PutFloat(CPSActionControl::StringIDToTypeID("pixelScaleFactor"), 1.0);
    // The mode travels as a class, in the way ConvertToRGB sends 'RGBM', so colorInfo.mode has to
    // be a class code.
    document.PutClass('Md  ', static_cast<uint32_t>(colorInfo.mode));
    document.PutInteger('Dpth', colorInfo.depth);
    document.PutEnumerated('Fl  ', 'Fl  ', 'Wht ');
    document.PutString(CPSActionControl::StringIDToTypeID("profile"), "Dot Gain 15%");
    CPIActionDesc const descriptor(true);
    descriptor.PutObject('Nw  ', kDocument, document.Get());
    Play('Mk  ', &descriptor);
}

void CDocumentDesc::ScaleImageResolution(int resolution)
{
    CPIActionDesc const descriptor(true);
    // Only the resolution is given, with no width or height; the second entry selects bicubic
    // interpolation.
    descriptor.PutUnitFloat('Rslt', kPIUnitDensity, resolution);
    descriptor.PutEnumerated('Intr', 'Intp', 'Bcbc');
    Play('ImgS', &descriptor);
}

void CDocumentDesc::ConvertToBitmap(float resolution)
{
    CPIActionDesc const bitmap(true);
    bitmap.PutUnitFloat('Rslt', kPIUnitDensity, resolution);
    bitmap.PutEnumerated('Mthd', 'Mthd', 'Thrh');
    CPIActionDesc const descriptor(true);
    descriptor.PutObject('T   ', 'BtmM', bitmap.Get());
    Play('CnvM', &descriptor);
}

void CDocumentDesc::ConvertToGrayscale()
{
    CPIActionDesc const gray(true);
    gray.PutInteger('Rt  ', 1);
    CPIActionDesc const descriptor(true);
    // The target mode goes in as an object because it carries an option; ConvertToRGB has none and
    // sends a bare class.
    descriptor.PutObject('T   ', 'Grys', gray.Get());
    Play('CnvM', &descriptor);
}

void CDocumentDesc::ConvertToRGB()
{
    CPIActionDesc const descriptor(true);
    descriptor.PutClass('T   ', 'RGBM');
    Play('CnvM', &descriptor);
}

void CDocumentDesc::Grayscale16ToGrayscale8()
{
    CPIActionDesc const descriptor(true);
    // The same event as the mode conversions, but with a depth and no target 'T   ', so only the
    // depth is asked to change.
    descriptor.PutInteger('Dpth', 8);
    Play('CnvM', &descriptor);
}

void CDocumentDesc::Grayscale32ToGrayscale8()
{
    CPIActionDesc const options(true);
    options.PutInteger('Vrsn', 3);
    options.PutEnumerated('Mthd', "hdrToningMethodType", "hdrtype2");
    // Exposure 0 and gamma 1 are the neutral settings: a factor of 2 to the power 0 and an
    // exponent of 1 both leave a value as it is.
    options.PutFloat('Exps', 0.0);
    options.PutFloat('Gmm ', 1.0);
    CPIActionDesc const descriptor(true);
    descriptor.PutInteger('Dpth', 8);
    descriptor.PutObject('With', "hdrOptions", options.Get());
    Play('CnvM', &descriptor);
}

} // namespace Common::Photoshop
