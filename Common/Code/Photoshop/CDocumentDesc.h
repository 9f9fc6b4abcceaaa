#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Photoshop/CDocumentColorInfo.h"
#include "Common/Code/Photoshop/CDocumentGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Common::Photoshop
{

class CPIActionDesc;

// The editor's open documents: counts, IDs and indexes, titles, paths, formats, depth and mode,
// geometry, and the events that select, open, save, duplicate, create and convert them (silent
// dialog option). A document is named by its ID ('DocI') or its 1-based index; ID 0 is no document.
class CDocumentDesc
{
public:
    struct FormatDesc
    {
        uint32_t formatClass; // '????' for a format without a class of its own
        char const* description;
        char const* extension; // without the dot
    };
    static constexpr uint32_t kNoFormatClass = 0x3F3F3F3Fu; // '????'
    // Room for the longest description and extension with their terminators.
    static constexpr std::size_t kDescriptionSize = 22;
    static constexpr std::size_t kExtensionSize = 4;
    static FormatDesc const sFormatDesc[31];

    static int32_t GetDocumentsCount();
    static int32_t GetDocumentIDByIndex(int32_t index);
    static int32_t FindDocumentIndexByID(int32_t id);
    static int32_t GetCurrentDocumentID();
    static int32_t FindCurrentDocumentIndex();
    static bool IsThereDocumentID(int32_t id);
    static void GetDocumentIDList(std::vector<int32_t>& ids);
    // The first document from startIndex on whose path is the given one; 0 when none.
    static int32_t FindDocumentIDByPath(CString const& path, int32_t startIndex);
    static bool GetDocumentDirtyStatus(int32_t id);
    static int32_t GetDocumentColorDepthByID(int32_t id);
    static int32_t GetDocumentColorModeByID(int32_t id);
    static int32_t GetDocumentNumberLayersByID(int32_t id);
    // At most 254 characters.
    static CString GetDocumentTitleByID(int32_t id);
    // Empty when the document has no format.
    static CString GetDocumentFormatByID(int32_t id);
    // Empty for a document never saved.
    static CString GetDocumentPathByID(int32_t id);
    static CDocumentGeometry GetDocumentGeometryByID(int32_t id);
    // 'Rslt' of a fetched descriptor; a unit other than pixels per inch throws CExceptionNotImplemented.
    static double GetDocumentResolution(CPIActionDesc& desc);
    static double GetCurrentDocumentResolution();

    // The first row of the class: both buffers are emptied first, then filled; the extension buffer
    // is returned. No row throws CExceptionNotImplemented and leaves them empty.
    static char* FormatClassToFormat(uint32_t code, char (&description)[kDescriptionSize], char (&extension)[kExtensionSize]);
    // The first row of the description: code is '????' and the extension empty until one is found.
    static char* FormatDescriptionToFormat(char const* description, uint32_t& code, char (&extension)[kExtensionSize]);

    static void SetDocumentCurrent(int32_t id);
    static void FitToScreen();
    static void CloseDocument();
    static void Save();
    static void RevealAll();
    static void OpenDocument(CString const& path);
    // Saved as an LZW-compressed TIFF in PC byte order; a refusal throws CPSException with the
    // editor's code (the alias is released by then).
    static void SaveAsTif(CString const& path);
    static void DuplicateCurrentDocument(CString const& name);
    static void CreateNewDocument(CDocumentGeometry const& geometry, CDocumentColorInfo const& colorInfo);
    static void ScaleImageResolution(int resolution);
    static void ConvertToBitmap(float resolution);
    static void ConvertToGrayscale();
    static void ConvertToRGB();
    static void Grayscale16ToGrayscale8();
    static void Grayscale32ToGrayscale8();

private:
    static void Play(uint32_t event, CPIActionDesc const* descriptor);
};

} // namespace Common::Photoshop
