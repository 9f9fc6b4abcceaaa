/*
 * Holds the known georeference formats and selects among them by direction, capability mask and
 * the format the document can carry. The constructor fills the registry from a fixed table and
 * then sets loading priorities from the preferences. The map owns the records, while the input and
 * output lists point to the same records and give the order in which users see them. IsSelected is
 * the shared test behind the lists, names, dialog filters and output paths; the default format has
 * a test of its own and goes by priority. Filter text made here for a dialog is later turned back
 * into a format id by comparing it with freshly built text.
 */
#include "Core/General/CFormatsDB.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Core/General/FormatCapabilities.h"

#include <QObject>

#include <algorithm>

namespace ORV::Core
{

using Common::CString;
using Common::Geo::EGeoreferenceFormat;
using Common::Preferences::CPreferences;
using Common::Utilities::CFilePathUtils;

namespace
{

char const kWorldName[] = "World Files";
// Order matters: the first pattern supplies the extension for a new file, so "area" is saved as
// "area.tfw". The text before the parenthesis must not be empty, because PreprocessFilter counts
// on a description coming first.
char const kWorldFilter[] = "World files(*.tfw *.tifw *.wld *.jgw *.pgw *.sdw *.eww *.blw *.dmw *.bpw)";
char const kRSFName[] = "Blue Marble Reference Files";
char const kRSFFilter[] = "Blue Marble Reference files(*.rsf)";
char const kTabName[] = "MapInfo TAB Files";
char const kTabFilter[] = "MapInfo TAB files(*.tab)";
char const kErsName[] = "ER Mapper ERS Files";
char const kErsFilter[] = "ER Mapper ERS files(*.ers)";
char const kGeoTiffName[] = "GeoTIFF Files";
char const kGeoTiffFilter[] = "GeoTIFF files(*.tif *.tiff)";
char const kCSVName[] = "Comma delimited Files";
char const kCSVFilter[] = "Comma delimited files (*.csv)";
// The georeferencer of QGIS keeps its control points in comma-delimited .points files.
char const kCSVInputFilter[] = "Comma delimited files (*.csv *.points)";
char const kTextName[] = "Text Files";
char const kTextFilter[] = "Text files (*.txt)";

// Part of the text that GetFormatIDByFilter compares, so each title has to be used unchanged
// wherever the entry is built.
char const kAllSupportedFormatsTitleInput[] = "All supported formats ";
char const kAllSupportedFormatsTitleOutput[] = "Output all formats ";

// The host's name of the document format GeoTIFF lives in.
char const kTiffDocumentFormat[] = "TIFF";

// One line of the format table, with plain character pointers so that the table can be constant
// data. The optional field stands last, which lets rows without a separate input filter leave it
// out.
struct FormatRow
{
    EGeoreferenceFormat id;
    char const* name;
    char const* filter;
    EIOProvider provider;
    bool isSideCar;
    // Tested by CFileFormatInfo::IsSupporting, which wants all bits of a mask: mask 0x41 fits 0x69
    // and 0x55, but not 0xa9 (leaves 0x01) or 0x66 (leaves 0x40).
    int flags;
    // Compared with the host's format name by IsMatchDocumentFormat; only the GeoTIFF row names
    // one.
    char const* documentFormat;
    // The filter of the open dialog when it differs from that of the save dialog.
    char const* inputFilter = nullptr;
};

// In the order of the input and output lists.
FormatRow const kFormatTable[] = {
    {Common::Geo::eGeoreferenceFormatWorldFile, kWorldName, kWorldFilter, eIOProviderReferenceLibrary, true,
     0x69, ""},
    {Common::Geo::eGeoreferenceFormatRSF, kRSFName, kRSFFilter, eIOProviderReferenceLibrary, true, 0x55, ""},
    {Common::Geo::eGeoreferenceFormatMapInfoTAB, kTabName, kTabFilter, eIOProviderReferenceLibrary, true,
     0x55, ""},
    {Common::Geo::eGeoreferenceFormatERMapperERS, kErsName, kErsFilter, eIOProviderReferenceLibrary, true,
     0xa9, ""},
    {Common::Geo::eGeoreferenceFormatGeoTIFF, kGeoTiffName, kGeoTiffFilter, eIOProviderReferenceLibrary,
     false, 0x55, kTiffDocumentFormat},
    {Common::Geo::eGeoreferenceFormatCommaDelimitedPoints, kCSVName, kCSVFilter, eIOProviderPointsReader,
     true, 0x66, "", kCSVInputFilter},
    {Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints, kTextName, kTextFilter,
     eIOProviderPointsReader, true, 0x66, ""},
};

// The format ids a stored default reference format may name.
constexpr int kLowestFormatPreference = 1;
constexpr int kHighestFormatPreference = 7;

} // namespace

// Translated when called, so the message follows the translator installed at that time.
CString CFormatsDB::kErrorUnknownGeoreferenceFormat()
{
    return QObject::tr("[Internal Error]: Unexpected georeference format.");
}

CFormatsDB::CFormatsDB()
{
    // Without an input filter of its own a row uses one filter for both directions. The
    // comma-delimited row opens "*.csv" and "*.points" but saves only "*.csv".
    for (FormatRow const& row : kFormatTable)
        Add(CFileFormatInfo(row.id, row.name, row.inputFilter ? row.inputFilter : row.filter, row.filter,
                            row.provider, row.isSideCar, row.flags, row.documentFormat));
    // Must follow the loop: it looks up GeoTIFF and the world file with at(), which throws when
    // they have not been added.
    ReadLoadingPriorities();
}

CFormatsDB::~CFormatsDB() = default;

void CFormatsDB::ReadLoadingPriorities()
{
    CString const group(CPreferences::kDefaultPreferenceGroup);
    // Starts as true, so GeoTIFF gets its priority unless the preference read sets this to false.
    bool geoTiffFirst = true;
    CPreferences::GetBoolean(Common::Preferences::kCommonPrefReferenceFormatRegistryOption, geoTiffFirst,
                             group);
    if (geoTiffFirst)
        m_formats.at(Common::Geo::eGeoreferenceFormatGeoTIFF)
            ->SetLoadingPriority(eLoadingPriorityGeoTIFFFirst);

    // 3 and 4 lie in the range but name no format: they count as world files, the default.
    int const stored =
        CPreferences::GetEnum(Common::Preferences::kCommonPrefDefaultReferenceFormat, kLowestFormatPreference,
                              kHighestFormatPreference, Common::Geo::eGeoreferenceFormatWorldFile, group);
    auto const format = m_formats.find(static_cast<EGeoreferenceFormat>(stored));
    CFileFormatInfo& defaultFormat = format != m_formats.end()
                                         ? *format->second
                                         : *m_formats.at(Common::Geo::eGeoreferenceFormatWorldFile);
    // Comes after the GeoTIFF step on purpose of order: if GeoTIFF is itself the stored default,
    // this priority replaces the one set above.
    defaultFormat.SetLoadingPriority(eLoadingPriorityDefaultFormat);
}

// Registers a copy of the format. A new one goes to the end of both lists, so the order of calls
// is the order shown to users.
void CFormatsDB::Add(CFileFormatInfo const& format)
{
    // A known id is overwritten in place, loading priority included. The record keeps its address,
    // so the pointers in both lists and those handed out earlier stay valid, and the format keeps
    // its position.
    auto const known = m_formats.find(format.GetID());
    if (known != m_formats.end())
    {
        *known->second = format;
        return;
    }
    auto record = std::make_unique<CFileFormatInfo>(format);
    // The raw pointers are taken before the unique_ptr is moved into the map; after the move
    // record is null. Moving it does not move the object it points to.
    m_inputFormats.push_back(record.get());
    m_outputFormats.push_back(record.get());
    m_formats.emplace(format.GetID(), std::move(record));
}

// Keeps a priority with a single holder: the named format gets it, and another format that had it
// falls back to the default. If world files hold eLoadingPriorityDefaultFormat and RSF is given
// it, world files return to eLoadingPriorityDefault. With the Unset id all formats get the
// priority.
void CFormatsDB::SetLoadingPriority(EGeoreferenceFormat format, ELoadingPriority priority)
{
    for (auto const& [id, record] : m_formats)
    {
        if (format == Common::Geo::eGeoreferenceFormatUnset || id == format)
            record->SetLoadingPriority(priority);
        else if (record->GetLoadingPriority() == priority)
            record->SetLoadingPriority(eLoadingPriorityDefault);
    }
}

// Never returns null; an unknown id throws. The registry keeps ownership of the record.
CFileFormatInfo const* CFormatsDB::GetFormatByID(EGeoreferenceFormat id) const
{
    auto const format = m_formats.find(id);
    if (format == m_formats.end())
        throw Common::CException(kErrorUnknownGeoreferenceFormat(), Common::CException::eNormal,
                                 CEXCEPTION_LOCATION);
    return format->second.get();
}

CFileFormatInfo const* CFormatsDB::GetFormatByName(CString const& name) const
{
    // Names are compared exactly, and no match ends in the exception below rather than in null.
    for (auto const& [id, record] : m_formats)
        if (record->GetName() == name)
            return record.get();
    throw Common::CException(kErrorUnknownGeoreferenceFormat(), Common::CException::eNormal,
                             CEXCEPTION_LOCATION);
}

std::vector<CFileFormatInfo*> const& CFormatsDB::Formats(EIODirection direction) const
{
    return direction == eIODirectionInput ? m_inputFormats : m_outputFormats;
}

// The mask must fit in any case. Side-car formats then pass for every document, since they are
// files of their own. An embedded format passes only if the document carries it or if the document
// format is Unset, which lifts the restriction: GeoTIFF is left out for None but kept for Unset.
bool CFormatsDB::IsSelected(CFileFormatInfo const& format, EGeoreferenceFormat documentFormat, int mask)
{
    return format.IsSupporting(mask) &&
           (format.IsSideCar() || documentFormat == Common::Geo::eGeoreferenceFormatUnset ||
            documentFormat == format.GetID());
}

void CFormatsDB::GetFormatsList(FormatsList& out, EIODirection direction, EGeoreferenceFormat documentFormat,
                                int mask) const
{
    // Appends in list order and does not clear out, so a caller that wants only these formats
    // passes an empty list.
    for (CFileFormatInfo const* format : Formats(direction))
        if (IsSelected(*format, documentFormat, mask))
            out.push_back(format);
}

void CFormatsDB::GetFormatsNames(QStringList& out, EIODirection direction, EGeoreferenceFormat documentFormat,
                                 int mask) const
{
    FormatsList formats;
    GetFormatsList(formats, direction, documentFormat, mask);
    for (CFileFormatInfo const* format : formats)
        out.append(format->GetName());
}

// Sorts by insertion, highest loading priority first, and leaves out formats of another type.
// Despite the name it serves either direction.
CFormatsDB::FormatsList CFormatsDB::GetPrioritySortedInputFormats(EIODirection direction,
                                                                  EFormatType type) const
{
    FormatsList sorted;
    for (CFileFormatInfo const* format : Formats(direction))
    {
        if (!format->IsOfType(type))
            continue;
        // Looks for the first entry with a strictly lower priority, so formats of equal priority
        // keep the order of the registry. With priorities 1, 2, 1 for A, B, C the result is B, A,
        // C.
        auto const lower = std::find_if(sorted.begin(), sorted.end(),
                                        [format](CFileFormatInfo const* other) {
                                            return other->GetLoadingPriority() < format->GetLoadingPriority();
                                        });
        sorted.insert(lower, format);
    }
    return sorted;
}

EGeoreferenceFormat CFormatsDB::GetDefaultFormatID(EIODirection direction, EGeoreferenceFormat documentFormat,
                                                   int mask) const
{
    // Tested before control points, so a mask with both capabilities is answered with a reference
    // format.
    if (mask & kFormatReferenceFile)
    {
        // The first format in priority order that fits wins. Unlike in IsSelected, an Unset
        // document format does not admit an embedded format here; its id must equal the
        // document's.
        for (CFileFormatInfo const* format : GetPrioritySortedInputFormats(direction, eFormatTypeReference))
            if ((format->IsSideCar() || format->GetID() == documentFormat) && format->IsSupporting(mask))
                return format->GetID();
        return Common::Geo::eGeoreferenceFormatNone;
    }
    // A fixed answer: direction, document format and the other bits of the mask play no part.
    if (mask & kFormatHoldsControlPoints)
        return Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints;
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

EGeoreferenceFormat CFormatsDB::FindMatchingFormat(CString const& file, CString const& documentFile,
                                                   EGeoreferenceFormat documentFormat, EIODirection direction,
                                                   int mask, CString* matchedPattern) const
{
    // Only the names are compared, not the folders. A file named like the document is taken to
    // hold its reference inside, so the document's format is returned without looking at the mask,
    // and matchedPattern is left alone.
    if (CFilePathUtils::GetFileName(file) == CFilePathUtils::GetFileName(documentFile))
        return documentFormat;
    FormatsList formats;
    GetFormatsList(formats, direction, documentFormat, mask);
    CString const name = CFilePathUtils::GetFileName(file);
    // The first match in registry order decides. A name such as "points.dat" fits no pattern and
    // gives None, which the open dialog replaces with a default.
    for (CFileFormatInfo const* format : formats)
        if (format->IsMatchFilter(name, direction, matchedPattern))
            return format->GetID();
    return Common::Geo::eGeoreferenceFormatNone;
}

CString CFormatsDB::GetAllSupportedFilesFilter(EIODirection direction, EGeoreferenceFormat documentFormat,
                                               int mask, bool firstPatternOnly) const
{
    QString filter = QString::fromLatin1(direction == eIODirectionInput ? kAllSupportedFormatsTitleInput
                                                                        : kAllSupportedFormatsTitleOutput) +
                     QLatin1Char('(');
    FormatsList formats;
    GetFormatsList(formats, direction, documentFormat, mask);
    for (CFileFormatInfo const* format : formats)
    {
        // When saving, one pattern per format is enough, as each format gets one file. With mask
        // 0x01 and a document that carries no GeoTIFF the text is "Output all formats (*.tfw *.rsf
        // *.tab *.ers )". For input firstPatternOnly has no effect and all patterns are listed.
        if (direction == eIODirectionOutput && firstPatternOnly)
        {
            filter += format->GetFirstExtension(direction, false) + QLatin1Char(' ');
            continue;
        }
        std::list<CString> patterns;
        format->GetExtensionsList(patterns, direction, false);
        for (CString const& pattern : patterns)
            filter += pattern + QLatin1Char(' ');
    }
    // Each pattern is followed by a space, so one also stands before the closing parenthesis.
    // GetFormatIDByFilter compares the whole text, so this spacing is part of the match.
    return filter + QLatin1Char(')');
}

QString CFormatsDB::GetJoinedFilter(EIODirection direction, EGeoreferenceFormat documentFormat, int mask,
                                    bool withAllSupported, bool withAllFiles) const
{
    CString const& separator = Common::Utilities::kFilterSeparator();
    QString joined;
    // Built with the same arguments as in GetFormatIDByFilter, so that the entry can be recognized
    // once the user has picked it.
    if (withAllSupported)
        joined += GetAllSupportedFilesFilter(direction, documentFormat, mask, true) + separator;
    for (CFileFormatInfo const* format : Formats(direction))
    {
        // A format that lacks the capabilities adds nothing, not even a separator.
        if (!format->IsSupporting(mask))
            continue;
        // A format that fits the mask but cannot live in this document adds only its separator and
        // so leaves an empty entry.
        if (IsSelected(*format, documentFormat, mask))
            joined += format->GetFilter(direction, true);
        joined += separator;
    }
    if (withAllFiles)
        joined += separator + Common::Utilities::kAllFilesFilter();
    return joined;
}

EGeoreferenceFormat CFormatsDB::GetFormatIDByFilter(CString const& filter, EIODirection direction,
                                                    EGeoreferenceFormat documentFormat, int mask) const
{
    // Tested first, as this entry stands for several formats and is reported as Unset.
    if (filter == GetAllSupportedFilesFilter(direction, documentFormat, mask, true))
        return Common::Geo::eGeoreferenceFormatUnset;
    // An exact comparison with the upper-case forms included, as GetJoinedFilter writes them. The
    // document format and mask are not checked again here.
    for (CFileFormatInfo const* format : Formats(direction))
        if (format->GetFilter(direction, true) == filter)
            return format->GetID();
    // Reached for text that is no format's filter, such as the "all files" entry; the callers then
    // choose a format by other means.
    return Common::Geo::eGeoreferenceFormatNone;
}

void CFormatsDB::GetFormatsFileNamesMap(std::map<EGeoreferenceFormat, CString>& out, CString const& path,
                                        EIODirection direction, EGeoreferenceFormat documentFormat, int mask,
                                        CString const& documentPath, bool replaceExtension) const
{
    FormatsList formats;
    GetFormatsList(formats, direction, documentFormat, mask);
    // An embedded format is written into a file of the document's kind, so it takes the document's
    // own extension and not the first one of its filter.
    CString const embeddedExtension = CFilePathUtils::GetFileExtension(documentPath);
    // Fills one path per selected format and overwrites an entry already there for the same id.
    // With replaceExtension, "area.tif" gives "area.tfw" for world files and "area.rsf" for RSF.
    // Without it a path that has an extension is returned unchanged, so the formats would all
    // share one name.
    for (CFileFormatInfo const* format : formats)
        out[format->GetID()] = format->MakeFileName(path, direction, replaceExtension,
                                                    format->IsSideCar() ? CString() : embeddedExtension);
}

} // namespace ORV::Core
