#pragma once

#include "Common/Code/General/CSingleton.h"
#include "Common/Code/General/CString.h"
#include "Common/Code/Geo/EGeoreferenceFormat.h"
#include "Core/General/CFileFormatInfo.h"
#include "Core/General/EFormatType.h"
#include "Core/General/EIODirection.h"
#include "Core/General/ELoadingPriority.h"
#include "Core/Geo/CGeoBase.h"

#include <QString>
#include <QStringList>

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace ORV::Core
{

// The georeference formats the product knows, built from a fixed table, with the order in which
// they are tried when a document's reference file is looked for (the loading priorities, set
// from the preferences when the registry is built).
//
// Selection rule of the list operations: a format is offered when it supports the mask and is a
// side-car format, or the document format is -1 (any), or the document format is its own id.
class CFormatsDB : public Geo::CGeoBase, public Common::CSingleton<CFormatsDB>
{
public:
    using FormatsList = std::list<CFileFormatInfo const*>;

    // "[Internal Error]: Unexpected georeference format."
    static Common::CString kErrorUnknownGeoreferenceFormat();

    CFormatsDB();
    ~CFormatsDB() override;
    CFormatsDB(CFormatsDB const&) = delete;
    CFormatsDB& operator=(CFormatsDB const&) = delete;

    // Keeps a copy of the record under its id and at the end of both lists; a record of an id
    // already known replaces the old one where it stands.
    void Add(CFileFormatInfo const& format);
    // -1 gives every format the priority; otherwise the format gets it and every other format
    // that held it drops to 0 (a format of 0 matches none).
    void SetLoadingPriority(Common::Geo::EGeoreferenceFormat format, ELoadingPriority priority);

    // Unknown ids and names throw CException kErrorUnknownGeoreferenceFormat.
    CFileFormatInfo const* GetFormatByID(Common::Geo::EGeoreferenceFormat id) const;
    CFileFormatInfo const* GetFormatByName(Common::CString const& name) const;

    // Appends the selected formats in table order.
    void GetFormatsList(FormatsList& out, EIODirection direction,
                        Common::Geo::EGeoreferenceFormat documentFormat, int mask) const;
    void GetFormatsNames(QStringList& out, EIODirection direction,
                         Common::Geo::EGeoreferenceFormat documentFormat, int mask) const;
    // The formats of the type, highest loading priority first, table order among equals.
    FormatsList GetPrioritySortedInputFormats(EIODirection direction, EFormatType type) const;
    // Mask with 0x1: the first reference format by priority that may be offered and supports the
    // mask, 0 when none; else with 0x4: text control points; else throws CExceptionUnknownEnum.
    Common::Geo::EGeoreferenceFormat GetDefaultFormatID(EIODirection direction,
                                                        Common::Geo::EGeoreferenceFormat documentFormat,
                                                        int mask) const;
    // The document format when the file is the document's own file; else the first selected
    // format whose patterns the name matches; else 0.
    Common::Geo::EGeoreferenceFormat FindMatchingFormat(Common::CString const& file,
                                                        Common::CString const& documentFile,
                                                        Common::Geo::EGeoreferenceFormat documentFormat,
                                                        EIODirection direction, int mask,
                                                        Common::CString* matchedPattern) const;
    // "All supported formats (*.a *.b )" or "Output all formats (...)".
    Common::CString GetAllSupportedFilesFilter(EIODirection direction,
                                               Common::Geo::EGeoreferenceFormat documentFormat, int mask,
                                               bool firstPatternOnly) const;
    // The filter text of a file dialog, entries joined by ";;".
    QString GetJoinedFilter(EIODirection direction, Common::Geo::EGeoreferenceFormat documentFormat, int mask,
                            bool withAllSupported, bool withAllFiles) const;
    // -1 for the all-supported entry, the format whose preprocessed filter it is, or 0.
    Common::Geo::EGeoreferenceFormat GetFormatIDByFilter(Common::CString const& filter,
                                                         EIODirection direction,
                                                         Common::Geo::EGeoreferenceFormat documentFormat,
                                                         int mask) const;
    // The reference-file name of each selected format for the image path.
    void GetFormatsFileNamesMap(std::map<Common::Geo::EGeoreferenceFormat, Common::CString>& out,
                                Common::CString const& path, EIODirection direction,
                                Common::Geo::EGeoreferenceFormat documentFormat, int mask,
                                Common::CString const& documentPath, bool replaceExtension) const;

private:
    static bool IsSelected(CFileFormatInfo const& format, Common::Geo::EGeoreferenceFormat documentFormat,
                           int mask);
    std::vector<CFileFormatInfo*> const& Formats(EIODirection direction) const;
    void ReadLoadingPriorities();

    std::map<Common::Geo::EGeoreferenceFormat, std::unique_ptr<CFileFormatInfo>> m_formats;
    std::vector<CFileFormatInfo*> m_inputFormats;
    std::vector<CFileFormatInfo*> m_outputFormats;
};

} // namespace ORV::Core
