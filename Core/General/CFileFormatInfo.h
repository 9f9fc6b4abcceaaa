#pragma once

#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"
#include "Core/General/EFormatType.h"
#include "Core/General/EIODirection.h"
#include "Core/General/EIOProvider.h"
#include "Core/General/ELoadingPriority.h"

#include <list>

namespace ORV::Core
{

// One georeference format the product reads or writes: its name, its file-dialog filters
// ("Description(*.a *.b)"), what it can hold, and whether it is a file of its own next to the
// image (side-car) or lives inside the image file.
class CFileFormatInfo
{
public:
    CFileFormatInfo(Common::Geo::EGeoreferenceFormat id, Common::CString const& name,
                    Common::CString const& inputFilter, Common::CString const& outputFilter,
                    EIOProvider provider, bool isSideCar, int flags, Common::CString const& documentFormat);

    Common::Geo::EGeoreferenceFormat GetID() const { return m_id; }
    Common::CString const& GetName() const { return m_name; }
    ELoadingPriority GetLoadingPriority() const { return m_loadingPriority; }
    void SetLoadingPriority(ELoadingPriority priority) { m_loadingPriority = priority; }
    EIOProvider GetIOProvider() const { return m_ioProvider; }
    int GetFlags() const { return m_flags; }
    bool IsSideCar() const { return m_isSideCar; }

    // Every bit of the mask is among the format's flags.
    bool IsSupporting(int mask) const;
    // Throws CExceptionUnknownEnum for another type.
    bool IsOfType(EFormatType type) const;
    // The host's document format name, compared exactly.
    bool IsMatchDocumentFormat(Common::CString const& hostFormat) const;

    // With preprocess, every pattern is followed by its upper-case form.
    Common::CString GetFilter(EIODirection direction, bool preprocess) const;
    // "GeoTIFF files(*.tif *.tiff)" becomes "GeoTIFF files(*.tif *.TIF *.tiff *.TIFF)".
    static Common::CString PreprocessFilter(Common::CString const& filter);

    // Appends the patterns of the direction's filter ("*.tfw"), each once, or their extensions
    // ("tfw"; patterns whose extension is not letters and digits are skipped).
    void GetExtensionsList(std::list<Common::CString>& out, EIODirection direction,
                           bool extensionsOnly) const;
    Common::CString GetFirstExtension(EIODirection direction, bool extensionOnly) const;
    // Empty when there is none.
    static Common::CString GetFirstExtensionFromFilter(Common::CString const& filter, bool extensionOnly);

    // Whether one of the patterns occurs anywhere in the name, case-insensitively; the first that
    // does is stored in matchedPattern when given.
    bool IsMatchFilter(Common::CString const& fileName, EIODirection direction,
                       Common::CString* matchedPattern) const;

    // The reference-file name for an image path: the path kept when it has an extension and
    // replaceExtension is false; otherwise the path without its extension, with the format's first
    // extension (side-car) or embeddedExtension (embedded, when not empty).
    Common::CString MakeFileName(Common::CString const& path, EIODirection direction, bool replaceExtension,
                                 Common::CString const& embeddedExtension) const;

private:
    Common::Geo::EGeoreferenceFormat m_id;
    Common::CString m_name;
    Common::CString m_inputFilter;
    Common::CString m_outputFilter;
    ELoadingPriority m_loadingPriority = eLoadingPriorityDefault;
    EIOProvider m_ioProvider;
    int m_flags;
    bool m_isSideCar;
    std::list<Common::CString> m_documentFormats;
};

} // namespace ORV::Core
