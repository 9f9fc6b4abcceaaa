/*
 * Loads and saves georeferencing as a text file of ground control points, with a coordinate system
 * block in versions 3 and 4. Reading follows the file's order: a header with version and count,
 * the point rows, four tag lines, and for version 4 one more line followed by WKT up to the end.
 * The points, with a fitted transform if there is one, go into the BGeoReference before the
 * coordinate system is looked at. The forms with flags throw and let the flags decide which
 * failures count; the others return a bool, though their Write can still throw. Writing produces
 * version 4, taking the stored points or making corner points from the transform, and finishes
 * with the writer's Commit.
 */
#include "georeference/BRefRSF.h"

#include "georeference/BCLocale.h"
#include "georeference/BRefUtils.h"
#include "georeference/BSafeFileWriter.h"
#include "georeference/BTextFile.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <cctype>
#include <optional>

using RezIvur::BGeoReference;
using RezIvur::BPointPair;
using RezIvur::BString;
using RezIvur::EMathTransformType;

namespace GeoReferenceManager
{
namespace
{
constexpr wchar_t kReadLocation[] = L"BRefRSF::Read";
constexpr wchar_t kWriteLocation[] = L"BRefRSF::Write";
// The two bits are tested separately against the flags word: 3 makes both transform and
// coordinate-system failures throw, 0 neither.
constexpr unsigned int kTransformBit = 1u;
constexpr unsigned int kCoordSysBit = 2u;
// Sizes the tag arrays in both Read forms. CoordSysBlock spells out the same number of NONE lines
// by hand, so the two have to change together.
constexpr int kTagLineCount = 4;

RezIvur::BLogger& Logger()
{
    return *RezIvur::BLogger::Instance();
}

bool IsBlank(char c)
{
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for accented Latin-1 letters.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The header's version and count; a number that cannot be read stays 0. The number of
// values read (0 to 2).
int ParseHeader(BString const& line, int& version, int& count)
{
    version = 0;
    count = 0;
    char const* cursor = line.Ascii();
    if (!BCLocale::ReadInteger(cursor, version))
        return 0;
    // Each ReadInteger moves the cursor past what it read, so the count is looked for where the
    // version ended. "4 12" gives 2 with version 4 and count 12; "4" alone gives 1 and count stays
    // 0.
    return BCLocale::ReadInteger(cursor, count) ? 2 : 1;
}

bool EndsNumber(char c)
{
    // The terminating null counts as an end, so a second header number that closes the line is
    // accepted.
    return c == '\0' || IsBlank(c);
}

// A header of two whole numbers, each standing alone: a world file's first line, such as 1.0,
// 2.5 or "1,", is no RSF header.
bool IsWholeNumberHeader(BString const& line)
{
    char const* cursor = line.Ascii();
    int value = 0;
    // With "4 12" the cursor stops at the blank after 4, then at the end after 12, and the header
    // passes. With "2.5" it stops at the point, which is not blank. Only the Read without flags
    // asks for this; the strict one accepts whatever ParseHeader can take two numbers from.
    return BCLocale::ReadInteger(cursor, value) && IsBlank(*cursor) && BCLocale::ReadInteger(cursor, value) &&
           EndsNumber(*cursor);
}

// What the reading of the points gave.
enum class RowsResult
{
    kRead,
    kFileEnded,
    kUnparsable,
};

struct RowsOutcome
{
    RowsResult result = RowsResult::kRead;
    int row = 0; // the row (from 0) that ended the reading
};

// Reads the count rows; comment rows are passed over. An unparsable row is logged.
RowsOutcome ReadRows(BTextFile& file, int count, std::vector<BPointPair>& points, bool logFailures)
{
    BString line;
    for (int i = 0; i < count; ++i)
    {
        // The row handed back counts from 0, so a file that ends before its third row reports 2,
        // and the strict Read prints that number as it is.
        if (!file.ReadLine(line))
            return {RowsResult::kFileEnded, i};
        BPointPair point;
        bool isComment = false;
        if (!BRefRSF::ParseRow(line.Ascii(), point, isComment))
        {
            if (logFailures)
                Logger().WriteLine(RezIvur::kLogDebug,
                                   "BRefRSF::Read Failure parsing referencing points from the line : \"%ls\"",
                                   line.c_str());
            return {RowsResult::kUnparsable, i};
        }
        // A comment row still uses up one of the count rows, so points can end up shorter than
        // count. Both Read forms compare the two afterwards.
        if (!isComment)
            points.push_back(point);
    }
    return {};
}

void LogCountMismatch()
{
    Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Read # of points in the header differs from the # of points listed.");
}

// Fits the model and stores points and transform. With model kNoTransform, or when the fit
// fails, the points are stored alone; the fit's failure is handed back.
std::optional<RezIvur::BException> StorePoints(BGeoReference& ref, std::vector<BPointPair> const& points,
                                               EMathTransformType model, long width, long height)
{
    if (model == RezIvur::kNoTransform)
    {
        // The points replace those in ref without any fit being tried, and no failure is reported.
        ref.SetPointPairVector(points, RezIvur::kNoTransform);
        return std::nullopt;
    }
    try
    {
        // The fit is done before ref is changed, so a constructor that throws leaves it to the
        // handler below to store the points without a transform.
        RezIvur::BMathTransform const transform(model, points, static_cast<unsigned int>(width),
                                                static_cast<unsigned int>(height), true);
        ref.SetPointPairVectorAndMathTransform(points, transform);
        return std::nullopt;
    }
    catch (RezIvur::BException const& e)
    {
        ref.SetPointPairVector(points, RezIvur::kNoTransform);
        Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Read Failure setting the BMathTransform ERROR (%ls)",
                           e.GetDetailedMessage().c_str());
        return e;
    }
}

// The tag lines of versions 3 and 4; false when the file ends first.
bool ReadTags(BTextFile& file, BString (&tags)[kTagLineCount])
{
    // The array is taken by reference with its size, so only an array of exactly kTagLineCount
    // strings fits. When the file ends early, the tags read so far stay filled.
    for (BString& tag : tags)
        if (!file.ReadLine(tag))
            return false;
    return true;
}

BString ReadRemainingText(BTextFile& file)
{
    BString wkt;
    BString line;
    // Appends line after line until the file ends, so WKT spread over several lines comes back as
    // one string. Nothing left to read gives an empty string.
    while (file.ReadLine(line))
        wkt += line;
    return wkt;
}

// A system read from the file's block: the system (possibly null), or the repository's failure.
struct CoordSysOutcome
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> system;
    std::optional<RezIvur::BException> failure;
};

CoordSysOutcome ReadVersion3System(BString const (&tags)[kTagLineCount])
{
    CoordSysOutcome outcome;
    try
    {
        // Only the second to fourth tag lines describe the system; tags[0] is read to keep the
        // position in the file but is not used.
        outcome.system.reset(
            RezIvur::BCoordSysRepository::Instance()->ReadCoordSysFromPlainTextStrings(tags[1], tags[2], tags[3]));
    }
    catch (RezIvur::BException const& e)
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Read could not read Coordinate System { %ls, %ls, %ls } ERROR (%ls).",
                           tags[1].c_str(), tags[2].c_str(), tags[3].c_str(), e.GetDetailedMessage().c_str());
        outcome.failure = e;
    }
    return outcome;
}

CoordSysOutcome ReadVersion4System(BString const& wkt)
{
    CoordSysOutcome outcome;
    // An empty text is not a failure: both members stay unset, which the strict Read takes as a
    // file without a coordinate system.
    if (wkt.IsEmpty())
        return outcome;
    try
    {
        outcome.system.reset(RezIvur::BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(wkt));
    }
    catch (RezIvur::BException const& e)
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Read could not read WKT string <%ls> ERROR (%ls).", wkt.c_str(),
                           e.GetDetailedMessage().c_str());
        outcome.failure = e;
    }
    return outcome;
}

// The corner control points NW, NE, SE, SW made from the transform. When a conversion fails,
// the points made before it are kept and the failure is handed back.
std::optional<RezIvur::BKozavirException> MakeCornerPoints(RezIvur::BMathTransform const& transform, long width,
                                                           long height, std::vector<BPointPair>& points)
{
    struct Corner
    {
        long column;
        long row;
        wchar_t const* name;
    };
    // Columns and rows count from 0, hence the minus one. An image 100 wide and 50 high gives
    // (0,0), (99,0), (99,49) and (0,49) as column and row.
    Corner const corners[] = {
        {0, 0, L"NW"}, {width - 1, 0, L"NE"}, {width - 1, height - 1, L"SE"}, {0, height - 1, L"SW"}};
    for (Corner const& corner : corners)
    {
        try
        {
            RezIvur::BPoint const world = transform.ConvertSourceToTarget(
                RezIvur::BPoint(static_cast<double>(corner.column), static_cast<double>(corner.row), 0.0));
            // Stored as enabled points with height 0. If SE fails to convert, points already holds
            // NW and NE when the exception is handed back.
            points.emplace_back(corner.column, corner.row, world.GetX(), world.GetY(), 0.0, BString(corner.name), true);
        }
        catch (RezIvur::BKozavirException const& e)
        {
            return e;
        }
    }
    return std::nullopt;
}

BString CoordSysBlock(BString const* wkt)
{
    // The four NONE lines fill the tag lines and the 0 fills the line that version 4 has before
    // its WKT. Read therefore finds every line it expects, and with no text after the 0 it sees no
    // coordinate system.
    if (wkt == nullptr)
        return BString(L"NONE\nNONE\nNONE\nNONE\n0");
    return BString(L"NONE\nNONE\nNONE\nNONE\n0\n") + *wkt;
}

// Writes the whole file through a temporary file; false when it could not be put in place.
bool WriteFile(BSafeFileWriter& writer, std::vector<BPointPair> const& points, BString const* wkt)
{
    // The count in the header comes from the same vector as the rows below, so the two agree, as
    // Read demands. Four corner points give "4 4": version 4, four rows.
    writer.WriteLine(BString::FromLatin1(BCLocale::Format("4 %i\n", static_cast<int>(points.size()))));
    for (BPointPair const& point : points)
        writer.WriteLine(BRefRSF::FormatRow(point));
    writer.WriteLine(CoordSysBlock(wkt));
    // Nothing takes the file's place before this call, so it has to come after the last WriteLine.
    return writer.Commit();
}

void OpenForWriting(BSafeFileWriter& writer, BString const& file)
{
    if (writer.Open())
        return;
    Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Write Failed to open file <%ls>", file.c_str());
    // Both Write forms come through here, so a file that cannot be opened raises an exception even
    // from the one that returns a bool.
    throw RezIvur::BFileAccessException(kWriteLocation,
                                        BCLocale::FormatWide(L"Couldn't open RSF file <%ls> for writing.", file.c_str()));
}

BString Details(wchar_t const* text)
{
    return BString(text);
}
} // namespace

// Takes a row apart as a name, quoted or not, followed by seven numbers: row, column, an unused
// integer, y, x, z and the enabled flag. Returns true for a comment as well, so callers must look
// at isComment before using point, which is left untouched in that case and on failure.
bool BRefRSF::ParseRow(std::string const& line, BPointPair& point, bool& isComment)
{
    // Only a # in the very first column marks a comment; after a leading blank it is read as part
    // of a name.
    isComment = !line.empty() && line[0] == '#';
    if (isComment)
        return true;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    std::string name;
    if (i < line.size() && line[i] == '"')
    {
        // Quotes let a name contain blanks. Without a closing quote the rest of the line becomes
        // the name, no numbers are left, and the row is refused.
        std::size_t const close = line.find('"', i + 1);
        std::size_t const end = close == std::string::npos ? line.size() : close;
        name = line.substr(i + 1, end - i - 1);
        i = close == std::string::npos ? line.size() : close + 1;
    }
    else
    {
        std::size_t const start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        name = line.substr(start, i - start);
    }
    char const* cursor = line.c_str() + i;
    int row = 0, column = 0, third = 0, enabled = 0;
    double y = 0.0, x = 0.0, z = 0.0;
    if (!BCLocale::ReadInteger(cursor, row) || !BCLocale::ReadInteger(cursor, column) ||
        !BCLocale::ReadInteger(cursor, third) || !BCLocale::ReadReal(cursor, y) || !BCLocale::ReadReal(cursor, x) ||
        !BCLocale::ReadReal(cursor, z) || !BCLocale::ReadInteger(cursor, enabled))
        return false;
    // The file has row before column and y before x, while BPointPair takes column, row, x, y. A
    // row "P1" 20 10 0 45.5 -73.25 0 1 becomes column 10, row 20, x -73.25, y 45.5, enabled.
    point = BPointPair(column, row, x, y, z, BString::FromLatin1(name), enabled != 0);
    return true;
}

// The counterpart of ParseRow: the order of the fields and the quotes around the name must match
// what that method reads. Column 99, row 0, x 500000, y 4649776.25, z 0 and enabled gives the
// numbers 0 99 0 4649776.250000000000000 500000.000000000000000 0.00000 1.
BString BRefRSF::FormatRow(BPointPair const& point)
{
    BString const name = BRefUtils::WritableLabel(point.GetLabel());
    return BString(L"\"") + name + L"\" " +
           BString::FromLatin1(BCLocale::Format("%.0lf %.0lf %.0lf %.15lf %.15lf %.5lf %d\n",
                                                static_cast<double>(point.GetRow()),
                                                static_cast<double>(point.GetColumn()), 0.0, point.GetY(),
                                                point.GetX(), point.GetZ(), point.IsEnabled() ? 1 : 0));
}

void BRefRSF::Read(BString const& file, unsigned int const& flags, BGeoReference& ref, EMathTransformType model,
                   long width, long height)
{
    using Invalid = RezIvur::BGeoReferenceInvalidReferenceFileException;
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        throw RezIvur::BFileAccessException(
            kReadLocation, BCLocale::FormatWide(L"Could not open the reference file <%ls> for reading.", file.c_str()));
    // Closes the file and then throws, so it does not return: code after each call can rely on the
    // check having passed.
    auto const fail = [&text](BString const& details) {
        text.Close();
        throw Invalid(kReadLocation, details);
    };

    BString header;
    if (!text.ReadLine(header) || header.size() < 2)
        fail(BCLocale::FormatWide(L"File <%ls> is empty.", file.c_str()));
    int version = 0;
    int count = 0;
    if (ParseHeader(header, version, count) != 2)
        fail(BCLocale::FormatWide(L"Failed while trying to read the header (%ls)", header.c_str()));
    // Must precede ReadRows, whose loop would run zero times for such a count and report success.
    if (count < 1)
        fail(BCLocale::FormatWide(
            L"File <%ls> is an invalid RSF file.  We require at least 1 point, this file only has (%d).", file.c_str(),
            count));

    std::vector<BPointPair> points;
    RowsOutcome const rows = ReadRows(text, count, points, true);
    if (rows.result == RowsResult::kFileEnded)
        fail(BCLocale::FormatWide(L"Failed while trying to read in the %d row of GCP's.", rows.row));
    if (rows.result == RowsResult::kUnparsable)
        fail(BCLocale::FormatWide(L"Failed reading in the row (%d) of the GCP's.", rows.row));
    if (static_cast<int>(points.size()) != count)
    {
        LogCountMismatch();
        fail(BCLocale::FormatWide(
            L"Number of GCP's in the file (%d) does not match the number indicated in the file header (%d).",
            static_cast<int>(points.size()), count));
    }

    // The points are in ref by the time the flag is tested, so they stay there, without a
    // transform, even when this throws. Without the bit a failed fit is only logged and reading
    // goes on.
    if (auto const fitFailure = StorePoints(ref, points, model, width, height); fitFailure && (flags & kTransformBit))
    {
        text.Close();
        throw RezIvur::BGeoReferenceInvalidTransformException(kReadLocation, fitFailure->GetDetails());
    }

    // Tested only after the rows have been read and stored, so a header such as "7 4" with four
    // good rows changes ref before the exception.
    if (version < 1 || version > 4)
        fail(BCLocale::FormatWide(L"File <%ls> is an invalid RSF file.  Version (%d) has to be between 1 & 4.",
                                  file.c_str(), version));
    // Versions 1 and 2 carry no coordinate system; whatever follows their rows is not read.
    if (version <= 2)
        return;

    BString tags[kTagLineCount];
    if (!ReadTags(text, tags))
        fail(Details(L"Could not load Version 3 coordinate system Tags"));
    CoordSysOutcome outcome;
    BString wkt;
    if (version == 3)
    {
        outcome = ReadVersion3System(tags);
    }
    else
    {
        // The content is not used, but the line has to be consumed or it would end up at the front
        // of the WKT.
        BString modLine;
        if (!text.ReadLine(modLine))
            fail(Details(L"Could not load Version 4 reference mod"));
        wkt = ReadRemainingText(text);
        outcome = ReadVersion4System(wkt);
    }
    text.Close();

    // The coordinate system is judged only when bit 2 is set. Otherwise a failed or absent one was
    // at most logged by the helpers, and the points already stored stand.
    if ((flags & kCoordSysBit) != 0)
    {
        if (outcome.failure)
            throw RezIvur::BGeoReferenceInvalidCoordSysException(kReadLocation, outcome.failure->GetDetails());
        // Version 3 must yield a system; version 4 must do so only if it had WKT text. A version 4
        // file that ends after its 0 line is therefore accepted even with the bit set.
        bool const expected = version == 3 || !wkt.IsEmpty();
        if (!outcome.system && expected)
        {
            BString const details =
                version == 3 ? BString(BCLocale::FormatWide(
                                   L"Could not read in RSF version 3 Coordinate System strings %ls : %ls : %ls\n",
                                   tags[1].c_str(), tags[2].c_str(), tags[3].c_str()))
                             : BString(BCLocale::FormatWide(L"Could not parse WKT string <%ls>", wkt.c_str()));
            // Built before it is thrown so that the log line can include its detailed message.
            RezIvur::BGeoReferenceInvalidCoordSysException const error(kReadLocation, details);
            if (version == 3)
                Logger().WriteLine(RezIvur::kLogDebug,
                                   "BRefRSF::Read could not read Coordinate System { %ls, %ls, %ls } ERROR (%ls).",
                                   tags[1].c_str(), tags[2].c_str(), tags[3].c_str(),
                                   error.GetDetailedMessage().c_str());
            else
                Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Read could not read WKT string <%ls> ERROR (%ls).",
                                   wkt.c_str(), error.GetDetailedMessage().c_str());
            throw error;
        }
    }
    // A null or invalid system leaves the coordinate system of ref as it was, with no exception at
    // this point.
    if (outcome.system && outcome.system->IsValid())
        ref.SetCoordSys(outcome.system);
}

// Each return of false comes before StorePoints, so a refused file leaves ref unchanged. Once the
// points are stored the result is true, whether or not the transform could be fitted or a
// coordinate system was found.
bool BRefRSF::Read(BString const& file, BGeoReference& ref, EMathTransformType model, long width, long height)
{
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        return false;
    BString header;
    if (!text.ReadLine(header) || header.size() < 2)
        return false;
    if (!IsWholeNumberHeader(header))
        return false;
    int version = 0;
    int count = 0;
    // The result can be ignored because IsWholeNumberHeader has just read two integers from the
    // same line.
    ParseHeader(header, version, count);
    if ((version < 1 || version > 4) && count < 1)
        return false;

    std::vector<BPointPair> points;
    // Passing false keeps unparsable rows out of the log here, unlike in the strict Read.
    if (ReadRows(text, count, points, false).result != RowsResult::kRead)
        return false;
    if (static_cast<int>(points.size()) != count)
    {
        LogCountMismatch();
        return false;
    }
    // The returned fit failure is dropped on purpose of the bool form: StorePoints has logged it
    // and kept the points.
    StorePoints(ref, points, model, width, height);

    if (version != 3 && version != 4)
        return true;
    BString tags[kTagLineCount];
    // A file that stops inside the tag lines still counts as read, since its points are in ref
    // already.
    if (!ReadTags(text, tags))
        return true;
    CoordSysOutcome outcome;
    if (version == 3)
    {
        outcome = ReadVersion3System(tags);
    }
    else
    {
        BString modLine;
        if (!text.ReadLine(modLine))
            return true;
        outcome = ReadVersion4System(ReadRemainingText(text));
    }
    if (outcome.system)
        ref.SetCoordSys(outcome.system);
    return true;
}

void BRefRSF::Write(BString const& file, unsigned int const& flags, BGeoReference const& ref, long width, long height)
{
    // Every check runs before the file is touched: a refused write leaves an existing file as it was.
    std::vector<BPointPair> points = ref.GetPointPairVector();
    // Corners are made only when ref has no points of its own; existing points are written
    // unchanged and the transform is not consulted.
    if (points.empty() && ref.HasMathTransform() && width > 0 && height > 0)
    {
        auto const failure = MakeCornerPoints(*ref.GetMathTransform(), width, height, points);
        // Without the bit the write goes on with the corners made before the failure: if SE could
        // not be converted, the file gets NW and NE under the header "4 2".
        if (failure && (flags & kTransformBit) != 0)
            throw RezIvur::BGeoReferenceInvalidTransformException(
                kWriteLocation,
                BCLocale::FormatWide(L"Can't write RSF file <%ls>.  When generating GCP's an exception (%ls) was thrown.",
                                     file.c_str(), failure->GetDetailedMessage().c_str()));
    }
    // Stays unset when there is no coordinate system or its WKT is empty, and CoordSysBlock then
    // ends the file after the 0 line. With bit 2 set, an empty WKT is refused instead.
    std::optional<BString> wkt;
    if (ref.HasCoordSys())
    {
        BString const text = ref.GetCoordSys()->ToWKT();
        if (!text.IsEmpty())
            wkt = text;
        else if ((flags & kCoordSysBit) != 0)
            throw RezIvur::BGeoReferenceInvalidCoordSysException(
                kWriteLocation, BCLocale::FormatWide(L"Couldn't generate a WKT string for CoordSys %ls.",
                                                     ref.GetCoordSys()->GetName().c_str()));
    }

    BSafeFileWriter writer(file);
    OpenForWriting(writer, file);
    if (!WriteFile(writer, points, wkt ? &*wkt : nullptr))
        throw RezIvur::BGeoReferenceWriteException(kWriteLocation,
                                                   writer.WithCause(L"Couldn't write RSF file <" + file + L">"));
}

// Returns false when there is nothing to write or the finished file could not be put in place. A
// corner that cannot be converted, or a file that cannot be opened, raises an exception instead.
bool BRefRSF::Write(BString const& file, BGeoReference const& ref, long width, long height)
{
    std::vector<BPointPair> points = ref.GetPointPairVector();
    if (points.empty())
    {
        if (!ref.HasMathTransform())
        {
            Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Write Reference type requires valid Ground Control Points "
                                                   "or a MathTransform to generate them.");
            return false;
        }
        // There are no flags to consult here, so one failed corner stops the write, before the
        // writer is opened.
        if (auto const failure = MakeCornerPoints(*ref.GetMathTransform(), width, height, points))
            throw *failure;
    }
    std::optional<BString> wkt;
    if (ref.HasCoordSys())
        wkt = ref.GetCoordSys()->ToWKT();

    BSafeFileWriter writer(file);
    OpenForWriting(writer, file);
    if (!WriteFile(writer, points, wkt ? &*wkt : nullptr))
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefRSF::Write Couldn't write file <%ls>", file.c_str());
        return false;
    }
    return true;
}

} // namespace GeoReferenceManager
