/*
 * Reads and writes control points, an image file name and a coordinate system as a text table.
 * Both readers scan the lines for the two markers and the points, then have the repository read
 * the same file again for the coordinate system, and lastly fit the requested model to the points.
 * Both writers gather points, or make four corners from the transform, then obtain a clause and
 * check that it reads back, and only then write the lines and commit. The strict and quiet forms
 * share the scanning, corner and line-writing helpers but decide differently which failures end
 * the call.
 */
#include "georeference/BRefTAB.h"

#include "georeference/BCLocale.h"
#include "georeference/BRefUtils.h"
#include "georeference/BSafeFileWriter.h"
#include "georeference/BTextFile.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BFileUtilities.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace GeoReferenceManager
{

using namespace RezIvur;

namespace
{

constexpr wchar_t kReadLocation[] = L"BRefTAB::Read";
// The coordinate-system failure of the reader carries this spelling.
constexpr wchar_t kCoordSysReadLocation[] = L"BRefTab::Read";
constexpr wchar_t kWriteLocation[] = L"BRefTAB::Write";
// The two flag values are separate bits of one word, so 3 asks for both kinds of failure to be
// thrown and 0 for neither.
constexpr unsigned int kThrowTransformErrors = 1;
constexpr unsigned int kThrowCoordSysErrors = 2;

constexpr char kPointDelimiters[] = "( ,)";
// Size of the token array on the stack and the limit given to the splitter. A point line needs six
// at most; a longer line of some other kind simply stops being split at 32.
constexpr int kMaxPointTokens = 32;

unsigned int ToImageSize(long size)
{
    // Has to come before the cast: a negative size converted to unsigned would wrap, -1 becoming
    // 4294967295.
    if (size <= 0)
        return 0;
    return size > static_cast<long>(std::numeric_limits<unsigned int>::max()) ? std::numeric_limits<unsigned int>::max()
                                                                             : static_cast<unsigned int>(size);
}

// A pixel position as written (12.7 stays 12.7, as GDAL reads it), 0 when the text holds no
// number; held to the range of a pixel position.
double PixelPosition(char const* text)
{
    double constexpr limit = std::numeric_limits<std::int32_t>::max();
    double const value = BCLocale::ToDouble(text);
    // Tested before the clamp because comparisons with NaN are false, so std::clamp would hand it
    // straight back. Infinities need no such test, as they end up at one of the two limits.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -limit - 1.0, limit);
}

bool EqualsNoCaseAscii(char const* text, char const* lowerCase)
{
    for (; *text && *lowerCase; ++text, ++lowerCase)
    {
        // Folds A to Z by hand, so the result does not depend on the process locale. Only the
        // first text is folded; the second must already be in lower case or it cannot match.
        char const c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (c != *lowerCase)
            return false;
    }
    // The loop stops when either text ends, so both must have ended here. Otherwise "lab" or
    // "labels" would pass for "label".
    return *text == '\0' && *lowerCase == '\0';
}

void LogCoordSysFailure(BString const& file, BException const& failure)
{
    BLogger::Instance()->WriteLine(kLogDebug, "BRefTAB::Read could not read Coordinate System from file <%ls> ERROR (%ls).",
                                   file.c_str(), failure.GetDetailedMessage().c_str());
}

void LogFitFailure(BException const& failure)
{
    BLogger::Instance()->WriteLine(kLogDebug, "BRefTAB::Read Failure setting the BMathTransform ERROR (%ls)",
                                   failure.GetDetailedMessage().c_str());
}

void LogOpenFailure(BString const& file)
{
    BLogger::Instance()->WriteLine(kLogDebug, "BRefTAB::Write Failed to open file <%ls>", file.c_str());
}

// The points with labels both readers give back as they were written.
std::vector<BPointPair> WithWritableLabels(std::vector<BPointPair> points)
{
    // Works on the by-value copy, so the labels held by the caller keep their quotes and line
    // breaks.
    for (BPointPair& point : points)
        point.SetLabel(BRefUtils::WritableLabel(point.GetLabel()));
    return points;
}

// The system's MapInfo clause, and whether it reads back as that system.
struct SClause
{
    BString text;
    bool readsBack = false;
};

// Turns the system into a clause and asks the repository whether that clause still describes the
// same system. An empty clause skips the check and leaves readsBack false, so callers must test
// for empty text first to tell "no clause" from "clause with another meaning".
SClause MakeClause(BCoordSys const& coordSys)
{
    SClause clause;
    clause.text = BCoordSysRepository::Instance()->WriteCoordSysToMIFString(coordSys);
    clause.readsBack = !clause.text.IsEmpty() && BCoordSysRepository::Instance()->IsMIFClauseOf(clause.text, coordSys);
    return clause;
}

BString ChangedMeaningDetails(BString const& file, BCoordSys const& coordSys, BString const& clause)
{
    return L"Can't write TAB file <" + file + L">.  The MapInfo clause <" + clause +
           L"> does not give back the coordinate system " + coordSys.GetName() + L".";
}

} // namespace

std::optional<BPointPair> BRefTAB::ParsePointLine(std::string const& line)
{
    // The splitter writes terminators into its input and needs one at the end, hence a private,
    // terminated copy. The tokens point into this buffer, so nothing may keep them after the
    // method returns.
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    char* tokens[kMaxPointTokens] = {};
    // For example, (12.5, 48.25) (0, 99) Label "SW", splits into 12.5, 48.25, 0, 99, Label and SW.
    // World X and Y come first and the pixel column and row second, while the BPointPair built
    // below takes the pixel position first.
    int const count = BRefUtils::ParseString(text.data(), kPointDelimiters, tokens, kMaxPointTokens);
    // The count is tested first because tokens[4] is still null on a shorter line and the
    // comparison would dereference it. Most header and clause lines leave here, as their fifth
    // token is missing or is another word.
    if (count < 5 || !EqualsNoCaseAscii(tokens[4], "label"))
        return std::nullopt;
    // The label text is optional: a line that ends after the word Label still yields a point, with
    // an empty name.
    BString const label = count >= 6 ? BString::FromLatin1(tokens[5]) : BString();
    return BPointPair(PixelPosition(tokens[2]), PixelPosition(tokens[3]), BCLocale::ToDouble(tokens[0]),
                      BCLocale::ToDouble(tokens[1]), 0.0, label, true);
}

std::optional<BRefTAB::SScanResult> BRefTAB::Scan(BString const& file)
{
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        return std::nullopt;
    // Markers and points are collected in one pass and independently of each other. A file without
    // markers still returns a result, and judging the markers is left to the readers.
    SScanResult result;
    BString line;
    while (!text.atEOF() && text.ReadLine(line))
    {
        std::string const bytes = line.Ascii();
        // Once found, a marker stays found. The search is case-sensitive and accepts the text
        // anywhere in a line, so neither marker has to stand in a particular place or order.
        if (!result.hasTableMarker)
            result.hasTableMarker = bytes.find("!table") != std::string::npos;
        if (!result.hasRasterMarker)
            result.hasRasterMarker = bytes.find("RASTER") != std::string::npos;
        if (std::optional<BPointPair> point = ParsePointLine(bytes))
            result.points.push_back(*point);
    }
    text.Close();
    return result;
}

// The coordinate system is dealt with before the points. A failure thrown for it therefore leaves
// the points of ref untouched, whereas a failure thrown for the transform comes after the new
// coordinate system has been set. An unopenable file and missing markers are thrown whatever the
// flags say.
void BRefTAB::Read(BString const& file, unsigned int const& flags, BGeoReference& ref, EMathTransformType model,
                   long width, long height)
{
    std::optional<SScanResult> const scan = Scan(file);
    if (!scan)
        throw BFileAccessException(kReadLocation, L"Could not open the reference file <" + file + L"> for reading.");
    if (!scan->hasTableMarker || !scan->hasRasterMarker)
        throw BGeoReferenceInvalidReferenceFileException(
            kReadLocation,
            L"File <" + file + L"> is an invalid TAB file.  It must have a \"!table\" and be Type \"RASTER\".");

    bool const throwCoordSys = (flags & kThrowCoordSysErrors) != 0;
    // Holds the failure until the try block is over, so that a missing system and an exception
    // from the repository share one path for logging and throwing. Only the BException part is
    // kept, which is why a new exception of the specific type is built from its details.
    std::optional<BException> coordSysFailure;
    try
    {
        BSharedPtr<BCoordSys> const coordSys(BCoordSysRepository::Instance()->ReadCoordSysFromFile(file));
        if (coordSys && coordSys->IsValid())
            ref.SetCoordSys(coordSys);
        else if (throwCoordSys)
            coordSysFailure = BGeoReferenceInvalidCoordSysException(kCoordSysReadLocation,
                                                            L"Could not parse TAB MIF clause in File <" + file + L">");
    }
    catch (BException const& caught)
    {
        coordSysFailure = caught;
    }
    if (coordSysFailure)
    {
        LogCoordSysFailure(file, *coordSysFailure);
        if (throwCoordSys)
            throw BGeoReferenceInvalidCoordSysException(kCoordSysReadLocation, coordSysFailure->GetDetails());
    }

    // Without points there is nothing to fit. This is not an error, and the points and transform
    // already in ref stay as they are.
    if (scan->points.empty())
        return;
    // Transform and points are stored together only when the fit succeeds. If it fails and the
    // transform flag is not set, the points are still stored, marked kNoTransform, so the caller
    // keeps the measurements and can try another model.
    try
    {
        BMathTransform const transform(model, scan->points, ToImageSize(width), ToImageSize(height), true);
        ref.SetPointPairVectorAndMathTransform(scan->points, transform);
    }
    catch (BException const& failure)
    {
        LogFitFailure(failure);
        if ((flags & kThrowTransformErrors) != 0)
            throw BGeoReferenceInvalidTransformException(kReadLocation, failure.GetDetails());
        ref.SetPointPairVector(scan->points, kNoTransform);
    }
}

// Does the same work without flags. Exceptions from reading the coordinate system or fitting the
// model are logged and then dropped, and one part failing does not stop the other from being
// tried.
bool BRefTAB::Read(BString const& file, BGeoReference& ref, EMathTransformType model, long width, long height)
{
    std::optional<SScanResult> const scan = Scan(file);
    if (!scan || !scan->hasTableMarker || !scan->hasRasterMarker)
        return false;

    bool coordSysSet = false;
    try
    {
        BSharedPtr<BCoordSys> const coordSys(BCoordSysRepository::Instance()->ReadCoordSysFromFile(file));
        if (coordSys)
        {
            ref.SetCoordSys(coordSys);
            coordSysSet = true;
        }
    }
    catch (BException const& failure)
    {
        LogCoordSysFailure(file, failure);
    }

    if (!scan->points.empty())
    {
        try
        {
            BMathTransform const transform(model, scan->points, ToImageSize(width), ToImageSize(height), true);
            ref.SetPointPairVectorAndMathTransform(scan->points, transform);
        }
        catch (BException const& failure)
        {
            LogFitFailure(failure);
            ref.SetPointPairVector(scan->points, kNoTransform);
        }
    }
    // Either part alone counts as success. Points whose fit failed also give true, so a caller
    // that needs a transform has to check ref for one.
    return coordSysSet || !scan->points.empty();
}

// Pairs a pixel position with the world position the transform gives for it. Exceptions from the
// conversion pass through to the writer.
BPointPair BRefTAB::MakeCornerPoint(BMathTransform const& transform, long column, long row, wchar_t const* label)
{
    BPoint const world =
        transform.ConvertSourceToTarget(BPoint(static_cast<double>(column), static_cast<double>(row), 0.0));
    return BPointPair(column, row, world.GetX(), world.GetY(), 0.0, BString(label), true);
}

void BRefTAB::WritePoints(BSafeFileWriter& writer, std::vector<BPointPair> const& points, BString const& dataFile)
{
    writer.WriteLine(L"!table\n");
    writer.WriteLine(L"!version 300\n");
    writer.WriteLine(L"!charset WindowsLatin1\n");
    writer.WriteLine(L"\n");
    writer.WriteLine(L"Definition Table\n");
    // Only the file name of the image is written, without its folder, so the table does not depend
    // on where the image was stored when it was written.
    writer.WriteLine(L"  File \"" + BFileUtilities::GetFileName(dataFile) + L"\"\n");
    writer.WriteLine(L"  Type \"RASTER\"\n");
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Writes the layout ParsePointLine expects, such as (12.50000000000, 48.25000000000) (0,
        // 99) Label "SW". A comma follows each row but the last. The labels must already be free
        // of quotes and line breaks, which the writers see to before calling.
        BPointPair const& point = points[i];
        BString const position(BCLocale::Format("  (%.11f, %.11f) (%ld, %ld) Label \"", point.GetX(), point.GetY(),
                                                static_cast<long>(point.GetColumn()),
                                                static_cast<long>(point.GetRow())));
        writer.WriteLine(position + point.GetLabel() + (i + 1 < points.size() ? L"\",\n" : L"\"\n"));
    }
}

// Stands in when the georeference has no coordinate system or no clause could be made for its
// system. It goes after the points, where the real clause would be.
void BRefTAB::WriteDefaultClause(BSafeFileWriter& writer)
{
    writer.WriteLine(L"CoordSys Earth Projection 1, 0\n");
    writer.WriteLine(L"Units \"Degree\"");
}

void BRefTAB::Write(BString const& file, unsigned int const& flags, BGeoReference const& ref, long width, long height,
                    BString const& dataFile)
{
    BSafeFileWriter writer(file);
    if (!writer.Open())
    {
        LogOpenFailure(file);
        throw BFileAccessException(kWriteLocation, L"Couldn't open TAB file <" + file + L"> for writing.");
    }

    std::vector<BPointPair> points = ref.GetPointPairVector();
    // Corners are the outermost pixels, not the image edges, hence the minus one: a 100 by 50
    // image gives (0, 0), (99, 0), (99, 49) and (0, 49). Existing control points take precedence,
    // and an image without a positive size gets no corners here.
    if (points.empty() && ref.HasMathTransform() && width > 0 && height > 0)
    {
        BMathTransform const& transform = *ref.GetMathTransform();
        try
        {
            points.push_back(MakeCornerPoint(transform, 0, 0, L"NW"));
            points.push_back(MakeCornerPoint(transform, width - 1, 0, L"NE"));
            points.push_back(MakeCornerPoint(transform, width - 1, height - 1, L"SE"));
            points.push_back(MakeCornerPoint(transform, 0, height - 1, L"SW"));
        }
        catch (BKozavirException const& failure)
        {
            // Without the transform flag the failure is not reported here; if no corner was made,
            // the test for empty points below refuses the file.
            if ((flags & kThrowTransformErrors) != 0)
                throw BGeoReferenceInvalidTransformException(
                    kWriteLocation, L"Can't write TAB file <" + file + L">.  When generating GCP's an exception (" +
                                        failure.GetDetailedMessage() + L") was thrown.");
        }
    }
    if (points.empty())
        throw BGeoReferenceInvalidReferenceFileException(
            kWriteLocation, L"Can't generate a valid TAB file <" + file +
                                L">.  We require at least 1 point, this reference only has (0).");

    // Stays empty when there is no coordinate system, or when none could be expressed and the
    // caller did not ask for that to be thrown. Both cases end in the default clause.
    BString clause;
    if (ref.HasCoordSys())
    {
        SClause const made = MakeClause(*ref.GetCoordSys());
        clause = made.text;
        if (clause.IsEmpty() && (flags & kThrowCoordSysErrors) != 0)
            throw BGeoReferenceInvalidCoordSysException(
                kWriteLocation, L"Couldn't generate a MIF clause for CoordSys " + ref.GetCoordSys()->GetName() + L".");
        // A clause of another system would be a georeference with another meaning, whatever the
        // flags: nothing is written.
        if (!clause.IsEmpty() && !made.readsBack)
            throw BGeoReferenceInvalidCoordSysException(kWriteLocation,
                                                        ChangedMeaningDetails(file, *ref.GetCoordSys(), clause));
    }

    WritePoints(writer, WithWritableLabels(points), dataFile);
    if (clause.IsEmpty())
        WriteDefaultClause(writer);
    else
        writer.WriteLine(clause);
    // Nothing counts as written until the commit succeeds, so its result must be checked even
    // after all lines have gone through.
    if (!writer.Commit())
        throw BGeoReferenceWriteException(kWriteLocation, writer.WithCause(L"Couldn't write TAB file <" + file + L">"));
}

// Returns false when there is nothing to make points from, or when the clause does not give back
// the coordinate system. Failing to open or to commit is still thrown, as is an exception from
// making the corners, so callers need to handle both.
bool BRefTAB::Write(BString const& file, BGeoReference const& ref, long width, long height, BString const& dataFile)
{
    BSafeFileWriter writer(file);
    if (!writer.Open())
    {
        LogOpenFailure(file);
        throw BFileAccessException(kWriteLocation, L"TAB write could not open file");
    }

    std::vector<BPointPair> points = ref.GetPointPairVector();
    if (points.empty())
    {
        if (!ref.HasMathTransform())
        {
            BLogger::Instance()->WriteLine(
                kLogDebug, "%s",
                "BRefTAB::Write Reference type requires valid Ground Control Points or a MathTransform to generate them.");
            return false;
        }
        BMathTransform const& transform = *ref.GetMathTransform();
        points.push_back(MakeCornerPoint(transform, 0, 0, L"NW"));
        points.push_back(MakeCornerPoint(transform, width - 1, 0, L"NE"));
        points.push_back(MakeCornerPoint(transform, width - 1, height - 1, L"SE"));
        points.push_back(MakeCornerPoint(transform, 0, height - 1, L"SW"));
    }

    BString clause;
    if (ref.HasCoordSys())
    {
        SClause const made = MakeClause(*ref.GetCoordSys());
        clause = made.text;
        // An empty clause is only logged and replaced by the default, while one that reads back as
        // another system ends the call before any line is written.
        if (clause.IsEmpty())
            BLogger::Instance()->WriteLine(kLogDebug, "%s",
                                           "BRefTAB::Write Failed to generate valid MIF CoordSys clause, using Default");
        else if (!made.readsBack)
        {
            BLogger::Instance()->WriteLine(kLogDebug, "BRefTAB::Write %ls",
                                           ChangedMeaningDetails(file, *ref.GetCoordSys(), clause).c_str());
            return false;
        }
    }

    WritePoints(writer, WithWritableLabels(points), dataFile);
    if (clause.IsEmpty())
        WriteDefaultClause(writer);
    else
        writer.WriteLine(clause);
    if (!writer.Commit())
        throw BGeoReferenceWriteException(kWriteLocation, writer.WithCause(L"Couldn't write TAB file <" + file + L">"));
    return true;
}

} // namespace GeoReferenceManager
