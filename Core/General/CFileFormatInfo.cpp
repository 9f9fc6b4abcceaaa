/*
 * Answers questions about one georeference format from a filter string per direction and a set of
 * capability bits. Lookups start at GetFilter, which picks the input or output string; the
 * tokenizer cuts it into patterns such as "*.tfw", and ExtensionOf reduces a pattern to "tfw".
 * File names are matched against the patterns as written, while the first extension is read from
 * the filter with upper-case forms added. MakeFileName puts these parts together into the path of
 * a reference file.
 */
#include "Core/General/CFileFormatInfo.h"

#include "Common/Code/General/CExceptionUnknownEnum.h"
#include "Common/Code/Utilities/CFileFilterTokenizer.h"
#include "Common/Code/Utilities/CFilePathUtils.h"
#include "Common/Code/Utilities/FileConstants.h"
#include "Core/General/FormatCapabilities.h"

#include <QRegularExpression>

#include <algorithm>

namespace ORV::Core
{

using Common::CString;
using Common::Utilities::CFileFilterTokenizer;
using Common::Utilities::CFilePathUtils;

namespace
{

// The text after the pattern's last '.', when it is made only of letters and digits.
CString ExtensionOf(QString const& pattern)
{
    qsizetype const dot = pattern.lastIndexOf(QLatin1Char(Common::Utilities::kExtensionSeparator));
    // Without this test a pattern with no '.' would come back whole, because mid(-1 + 1) is the
    // full string.
    if (dot < 0)
        return CString();
    QString const extension = pattern.mid(dot + 1);
    // "*.*" leaves "*", which is refused here, so a catch-all pattern never passes for an
    // extension.
    if (extension.isEmpty() ||
        !std::all_of(extension.begin(), extension.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return CString();
    return extension;
}

} // namespace

CFileFormatInfo::CFileFormatInfo(Common::Geo::EGeoreferenceFormat id, CString const& name,
                                 CString const& inputFilter, CString const& outputFilter,
                                 EIOProvider provider, bool isSideCar, int flags,
                                 CString const& documentFormat)
    : m_id(id), m_name(name), m_inputFilter(inputFilter), m_outputFilter(outputFilter),
      m_ioProvider(provider), m_flags(flags), m_isSideCar(isSideCar), m_documentFormats{documentFormat}
{
}

bool CFileFormatInfo::IsSupporting(int mask) const
{
    // Comparing with the mask rather than with 0 demands all its bits: flags 0x69 and mask 0x44
    // leave 0x40, so the answer is false. A mask of 0 is true for every format.
    return (m_flags & mask) == mask;
}

bool CFileFormatInfo::IsOfType(EFormatType type) const
{
    switch (type)
    {
    case eFormatTypeReference:
        return IsSupporting(kFormatReferenceFile);
    case eFormatTypeControlPoints:
        return IsSupporting(kFormatHoldsControlPoints);
    }
    // The switch has no default, so a value without a case of its own ends here.
    throw Common::CExceptionUnknownEnum(CEXCEPTION_LOCATION);
}

bool CFileFormatInfo::IsMatchDocumentFormat(CString const& hostFormat) const
{
    return std::find(m_documentFormats.begin(), m_documentFormats.end(), hostFormat) !=
           m_documentFormats.end();
}

CString CFileFormatInfo::GetFilter(EIODirection direction, bool preprocess) const
{
    CString const& filter = direction == eIODirectionInput ? m_inputFilter : m_outputFilter;
    return preprocess ? PreprocessFilter(filter) : filter;
}

// Expects the description first, then the patterns in parentheses. Apply it only once to a filter:
// a second pass would upper-case the added forms too and list "*.TIF" several times.
CString CFileFormatInfo::PreprocessFilter(CString const& filter)
{
    QStringList const pieces = filter.split(Common::Utilities::kExtBoundPattern(), Qt::SkipEmptyParts);
    QString result;
    for (qsizetype piece = 0; piece < pieces.size(); ++piece)
    {
        // Splitting at the parentheses leaves descriptions at even positions and pattern lists at
        // odd ones: "GeoTIFF files" is piece 0, "*.tif *.tiff" piece 1. The parentheses are lost
        // in the split, so they are put back below.
        if (piece % 2 == 0)
        {
            result += pieces[piece];
            continue;
        }
        QStringList patterns =
            pieces[piece].split(Common::Utilities::kExtDelimiterPattern(), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern + QLatin1Char(' ') + pattern.toUpper();
        result += QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

void CFileFormatInfo::GetExtensionsList(std::list<CString>& out, EIODirection direction,
                                        bool extensionsOnly) const
{
    // The filter is taken without upper-case forms, so the list holds the patterns as written. The
    // list is not cleared first, and the duplicate check for whole patterns also sees what the
    // caller had already put in it.
    CFileFilterTokenizer tokenizer(GetFilter(direction, false));
    while (QString const* pattern = tokenizer.GetNext())
    {
        if (extensionsOnly)
        {
            CString const extension = ExtensionOf(*pattern);
            if (!extension.isEmpty())
                out.push_back(extension);
        }
        else if (std::find(out.begin(), out.end(), *pattern) == out.end())
            out.push_back(*pattern);
    }
}

CString CFileFormatInfo::GetFirstExtension(EIODirection direction, bool extensionOnly) const
{
    // Upper-case forms come after the originals, so the first result keeps the case of the table:
    // "*.tfw" or "tfw" for world files.
    return GetFirstExtensionFromFilter(GetFilter(direction, true), extensionOnly);
}

CString CFileFormatInfo::GetFirstExtensionFromFilter(CString const& filter, bool extensionOnly)
{
    CFileFilterTokenizer tokenizer(filter);
    while (QString const* pattern = tokenizer.GetNext())
    {
        if (!extensionOnly)
            return *pattern;
        // A pattern without a usable extension is passed over and the search goes on with the next
        // one.
        CString const extension = ExtensionOf(*pattern);
        if (!extension.isEmpty())
            return extension;
    }
    return CString();
}

bool CFileFormatInfo::IsMatchFilter(CString const& fileName, EIODirection direction,
                                    CString* matchedPattern) const
{
    std::list<CString> patterns;
    GetExtensionsList(patterns, direction, false);
    // A pattern matches the whole name, not a part of it: "area.tfw.bak" is no world file.
    QString const name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    for (CString const& pattern : patterns)
    {
        // The converted wildcard is anchored at both ends and its '*' does not cross a '/', which
        // is why the folder is cut off first. "AREA.TFW" matches "*.tfw" because case is ignored.
        QRegularExpression const expression(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
        if (!expression.match(name).hasMatch())
            continue;
        // Written only on a match, so the caller's string stays as it was when the result is
        // false.
        if (matchedPattern)
            *matchedPattern = pattern;
        return true;
    }
    return false;
}

CString CFileFormatInfo::MakeFileName(CString const& path, EIODirection direction, bool replaceExtension,
                                      CString const& embeddedExtension) const
{
    CString name = CFilePathUtils::GetValidFileName(path);
    if (!CFilePathUtils::GetFileExtension(path).isEmpty())
    {
        // This comes before the side-car test, so a name typed with an extension is kept even if
        // the extension belongs to another format.
        if (!replaceExtension)
            return name;
        name = CFilePathUtils::GetBaseFilePath(path);
    }
    QChar const separator(QLatin1Char(Common::Utilities::kExtensionSeparator));
    // A side-car format ignores embeddedExtension: "area.tif" with replaceExtension becomes
    // "area.tfw" for a world file.
    if (m_isSideCar)
        return name + separator + GetFirstExtension(direction, true);
    if (!embeddedExtension.isEmpty())
        return name + separator + embeddedExtension;
    return name;
}

} // namespace ORV::Core
