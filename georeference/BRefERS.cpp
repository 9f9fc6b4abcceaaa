/*
 * Converts between a BGeoReference and the text of an ER Mapper header. The writers gather a time
 * stamp, the affine values and the datum and projection codes, refuse transforms the format cannot
 * carry, and only then open a BSafeFileWriter and commit the text that MakeHeader built in memory.
 * The readers first collect the lines into a HeaderValues record, then check it, store the
 * transform and look up the coordinate system from the codes. The strict forms throw on failure;
 * the quiet ones return a bool, though the quiet writer still throws for rotation, for rows that
 * run north and for a file it cannot open.
 */
#include "georeference/BRefERS.h"

#include "georeference/BCLocale.h"
#include "georeference/BRefUtils.h"
#include "georeference/BSafeFileWriter.h"
#include "georeference/BTextFile.h"

#include "Platform/Kozavir/CGeodeticCoordSys.h"
#include "Platform/Kozavir/CKozavirError.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BFileUtilities.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using RezIvur::BCoordSys;
using RezIvur::BGeoReference;
using RezIvur::BSharedPtr;
using RezIvur::BString;

namespace GeoReferenceManager
{
namespace
{
constexpr wchar_t kReadLocation[] = L"BRefERS::Read";
constexpr wchar_t kWriteLocation[] = L"BRefERS::Write";
// Writing and reading both ask for codes under this one name, so a code that a writer puts into a
// header is looked up under the same name when it is read.
constexpr wchar_t kERMapperID[] = L"ERMapper";
// Stands in the header where no code is known. OrRaw writes it and IsCode rejects it, so a header
// written without codes reads back with no coordinate system.
constexpr wchar_t kRaw[] = L"RAW";
// Masks for the flags word of the strict forms. The transform bit matters to Read alone; the
// strict Write refuses a bad transform whatever the flags hold.
constexpr unsigned int kTransformBit = 1u;
constexpr unsigned int kCoordSysBit = 2u;
// Both the size of the token array in ReadCodeTag and the limit handed to ParseString, so that the
// two cannot drift apart.
constexpr int kMaxTokens = 32;

// Wraps std::time, whose pointer parameter does not fit the Clock type.
std::time_t SystemClock()
{
    return std::time(nullptr);
}

// Never null: it starts as SystemClock, and SetClock replaces a null by SystemClock, so
// MakeTimeStamp calls it without a test. Being atomic, it can be exchanged while another thread
// writes a header.
std::atomic<BRefERS::Clock> g_clock{&SystemClock};

RezIvur::BLogger& Logger()
{
    return *RezIvur::BLogger::Instance();
}

// The LastUpdated value, line feed included; empty when none can be made.
std::string MakeTimeStamp()
{
    std::time_t const now = g_clock.load()();
    // The stamp is in UTC. gmtime_r fills this local structure and not a shared one, so writers on
    // several threads do not disturb each other.
    tm utc = {};
    if (gmtime_r(&now, &utc) == nullptr)
        return std::string();
    // One byte longer than the length given to erstime and filled with zeros, so a terminator
    // remains even when 255 characters are used.
    char stamp[BRefERS::kTimeStampLength + 1] = {};
    if (BRefUtils::erstime(&utc, stamp, BRefERS::kTimeStampLength) != 1)
        return std::string();
    return stamp;
}

// The map from pixel to world: x = a * column + b * row + c and y = d * column + e * row + f. With
// a = 2, b = 0 and c = 100, column 10 lies at x = 120.
struct Affine
{
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0;
};

Affine GetAffine(BGeoReference const& ref)
{
    // Without a transform the six values stay 0. Zeros pass both HasRotation and IsSouthUp, so the
    // writers accept such a georeference and write zero cell sizes and a zero registration.
    Affine t;
    if (ref.HasMathTransform())
        ref.GetMathTransform()->GetAffineParameters(t.a, t.b, t.c, t.d, t.e, t.f);
    return t;
}

bool HasRotation(Affine const& t)
{
    // Asks whether both terms are small and negates the answer, so a value that is not a number
    // counts as rotation too. With the tolerance of 1e-07, b = 5e-08 is taken as none and b =
    // 1e-06 is refused.
    return !(std::fabs(t.b) < BRefERS::kRotationTolerance && std::fabs(t.d) < BRefERS::kRotationTolerance);
}

// ER Mapper cell heights are positive and rows run south; a transform whose rows run north
// cannot be carried.
bool IsSouthUp(Affine const& t)
{
    // e is the change of y from one row to the next: -2 steps south, +2 steps north. Zero is let
    // through, which the case without a transform relies on.
    return t.e > 0.0;
}

// An empty member means that no code was found; MakeHeader then writes RAW in its place.
struct Codes
{
    BString datum;
    BString projection;
};

// Used by the writers and by ProjectedSystem, so the code compared while reading is obtained in
// the same way as the one written. Callers take an empty result as no code known.
BString DatumCode(BCoordSys const& coordSys)
{
    return BString(coordSys.GetGCCoordSys().GetHorizontalDatum().GetIdentifierCode(kERMapperID));
}

BString OrRaw(BString const& code)
{
    return code.IsEmpty() ? BString(kRaw) : code;
}

BString Quoted(BString const& text)
{
    return BString(L"\"") + text + L"\"";
}

// Negative zero compares equal to 0.0, so the conditional swaps in the positive literal.
// MakeHeader produces a negative zero when it negates an e of 0.
BString Number(double value)
{
    // Never "-0.000000000000".
    return BString::FromLatin1(BCLocale::Format("%.12lf", value == 0.0 ? 0.0 : value));
}

BString Whole(long value)
{
    return BString::FromLatin1(BCLocale::Format("%ld", value));
}

// Builds the header in memory. The indent is the number of tabs before the keyword and the gap the
// number of tabs between keyword and equals sign: indent 3, Xdimension, gap 1 gives three tabs,
// the keyword, one tab and then the value after "= ".
class HeaderText
{
public:
    void Value(int indent, wchar_t const* keyword, int gap, BString const& value)
    {
        m_text += BString(std::wstring(static_cast<std::size_t>(indent), L'\t')) + keyword +
                  BString(std::wstring(static_cast<std::size_t>(gap), L'\t')) + L"= " + value + L"\n";
    }
    // Nothing pairs the two ends of a block, so a caller that adds a Begin must add the matching
    // End itself, with the same indent.
    void Block(int indent, wchar_t const* name, wchar_t const* beginOrEnd)
    {
        m_text += BString(std::wstring(static_cast<std::size_t>(indent), L'\t')) + name + L" " + beginOrEnd + L"\n";
    }
    void Line(int indent, BString const& text)
    {
        m_text += BString(std::wstring(static_cast<std::size_t>(indent), L'\t')) + text + L"\n";
    }
    // Adds no line feed, unlike the other methods. The LastUpdated line needs this because its
    // stamp already ends with one.
    void Raw(BString const& text) { m_text += text; }
    BString const& Text() const { return m_text; }

private:
    BString m_text;
};

BString MakeHeader(BString const& file, BString const& dataFile, std::string const& stamp, Codes const& codes,
                   Affine const& t, long width, long height)
{
    // Only formats; it checks nothing. The callers must have refused rotation and a positive e
    // first, since the one would be lost here and the other would come out as a negative cell
    // height.
    HeaderText h;
    h.Block(0, L"DatasetHeader", L"Begin");
    h.Value(1, L"Version", 2, Quoted(L"6.0"));
    h.Value(1, L"Name", 2, Quoted(RezIvur::BFileUtilities::GetFileName(file)));
    h.Raw(BString(L"\tLastUpdated\t= ") + BString::FromLatin1(stamp));
    h.Value(1, L"DataFile", 1, Quoted(RezIvur::BFileUtilities::GetFileName(dataFile)));
    h.Value(1, L"DataSetType", 1, L"Translated");
    h.Value(1, L"DataType", 1, L"Raster");
    h.Value(1, L"ByteOrder", 1, L"LSBFirst");
    h.Block(1, L"CoordinateSpace", L"Begin");
    h.Value(2, L"Datum", 2, Quoted(OrRaw(codes.datum)));
    h.Value(2, L"Projection", 1, Quoted(OrRaw(codes.projection)));
    h.Value(2, L"CoordinateType", 1, L"EN");
    // Can be a constant because both writers have already refused a transform that rotates beyond
    // the tolerance.
    h.Value(2, L"Rotation", 1, L"0:0:0.0");
    h.Block(1, L"CoordinateSpace", L"End");
    h.Block(1, L"RasterInfo", L"Begin");
    h.Value(2, L"CellType", 1, L"Unsigned8BitInteger");
    h.Block(2, L"CellInfo", L"Begin");
    h.Value(3, L"Xdimension", 1, Number(t.a));
    // A cell size, as ER Mapper and GDAL read it: rows run south, so the height is -e.
    h.Value(3, L"Ydimension", 1, Number(-t.e));
    h.Block(2, L"CellInfo", L"End");
    h.Value(2, L"NrOfLines", 1, Whole(height));
    h.Value(2, L"NrOfCellsPerLine", 1, Whole(width));
    // No registration cell is written, so the coordinate belongs to cell 0, 0. The readers assume
    // the same: cellX and cellY keep their default of 0 when the header has no such lines.
    h.Block(2, L"RegistrationCoord", L"Begin");
    h.Value(3, L"Eastings", 1, Number(t.c));
    h.Value(3, L"Northings", 1, Number(t.f));
    h.Block(2, L"RegistrationCoord", L"End");
    // Must agree with the loop below, which writes one BandId block for each of the three names.
    h.Value(2, L"NrOfBands", 1, L"3");
    for (wchar_t const* band : {L"Red", L"Green", L"Blue"})
    {
        h.Block(2, L"BandId", L"Begin");
        h.Value(3, L"Value", 2, Quoted(band));
        h.Block(2, L"BandId", L"End");
    }
    h.Block(2, L"RegionInfo", L"Begin");
    h.Value(3, L"Type", 2, L"Polygon");
    h.Value(3, L"RegionName", 1, Quoted(L"All"));
    h.Value(3, L"SubRegion", 1, L"{");
    // Each pair is line first, then cell. An image 400 wide and 300 high gives 0 0, 0 400, 300 400
    // and 300 0, which walks around its outline.
    long const corners[4][2] = {{0, 0}, {0, width}, {height, width}, {height, 0}};
    for (auto const& corner : corners)
        h.Line(4, Whole(corner[0]) + L"\t" + Whole(corner[1]));
    h.Line(3, L"}");
    h.Block(2, L"RegionInfo", L"End");
    h.Block(1, L"RasterInfo", L"End");
    h.Block(0, L"DatasetHeader", L"End");
    return h.Text();
}

// True only when the commit succeeds. The strict writer turns false into an exception, the quiet
// one into a log line and its own false.
bool CommitHeader(BSafeFileWriter& writer, BString const& header)
{
    writer.WriteLine(header);
    return writer.Commit();
}

// ---- reading ----

struct HeaderValues
{
    bool complete = false; // "RasterInfo End" seen
    // These flags tell a value that was read from one that kept its default. The number alone
    // cannot, because 0 is a valid coordinate.
    bool hasX = false, hasY = false, hasEastings = false, hasNorthings = false;
    bool hasLongitude = false, hasLatitude = false;
    double xdim = 0.0, ydim = 0.0, eastings = 0.0, northings = 0.0;
    double longitude = 0.0, latitude = 0.0;
    // The cell that the registration coordinate belongs to. It needs no flag, since 0, 0 is the
    // right meaning when the header names no cell.
    double cellX = 0.0, cellY = 0.0;
    BString datum;
    BString projection;

    // Geodetic headers give the registration as Longitude and Latitude instead.
    bool HasMapRegistration() const { return hasEastings && hasNorthings; }
    bool HasGeodeticRegistration() const { return hasLongitude && hasLatitude; }
    // Needs both cell sizes and one whole pair of coordinates; Eastings together with Latitude
    // does not count.
    bool HasTransformValues() const { return hasX && hasY && (HasMapRegistration() || HasGeodeticRegistration()); }
    // Eastings and Northings win when a header gives both pairs. Ask HasTransformValues first, or
    // the result may be just the default 0.
    double RegistrationX() const { return HasMapRegistration() ? eastings : longitude; }
    double RegistrationY() const { return HasMapRegistration() ? northings : latitude; }
};

// A new keyword needs a value here, an entry in kTags and a case in ReadHeader.
enum class Tag
{
    kNone,
    kRasterInfoEnd,
    kXdimension,
    kYdimension,
    kNrOfLines,
    kNrOfCellsPerLine,
    kEastings,
    kNorthings,
    kLongitude,
    kLatitude,
    kRegistrationCellX,
    kRegistrationCellY,
    kDatum,
    kProjection,
};

// The text serves three ends: FindTag matches it, AfterEquals skips its length, and TagError
// quotes it in the message.
struct TagName
{
    Tag tag;
    char const* text;
};

// FindTag takes the first match, but the order does not matter, because no entry is another one
// followed by a word end. The entry for the end of RasterInfo matches only with a single space
// between its words.
constexpr TagName kTags[] = {
    {Tag::kRasterInfoEnd, "RasterInfo End"},
    {Tag::kXdimension, "Xdimension"},
    {Tag::kYdimension, "Ydimension"},
    {Tag::kNrOfLines, "NrOfLines"},
    {Tag::kNrOfCellsPerLine, "NrOfCellsPerLine"},
    {Tag::kEastings, "Eastings"},
    {Tag::kNorthings, "Northings"},
    {Tag::kLongitude, "Longitude"},
    {Tag::kLatitude, "Latitude"},
    {Tag::kRegistrationCellX, "RegistrationCellX"},
    {Tag::kRegistrationCellY, "RegistrationCellY"},
    {Tag::kDatum, "Datum"},
    {Tag::kProjection, "Projection"},
};

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII only: the tags are ASCII, and no locale may change what matches.
bool StartsWithNoCase(char const* line, char const* tag, std::size_t length)
{
    // The end of the line is tested before the letters, so a line shorter than the tag ends the
    // loop and nothing past its terminator is read.
    for (std::size_t i = 0; i < length; ++i)
        if (line[i] == '\0' || LowerAscii(line[i]) != LowerAscii(tag[i]))
            return false;
    return true;
}

// The first tag of the table that begins the (trimmed) line as a whole word, in any case (headers
// written all in lower case exist). A tag inside a value, such as a file name "Eastings.tif" on
// the DataFile line, is not taken for the keyword.
TagName FindTag(char const* line, char const*& at)
{
    for (TagName const& name : kTags)
    {
        std::size_t const length = std::strlen(name.text);
        if (!StartsWithNoCase(line, name.text, length))
            continue;
        // Within bounds, since the match above proved that no terminator comes earlier. A line
        // "DatumX = 1" matches the five letters of Datum, but the X here makes the search go on.
        char const next = line[length];
        if (next == '\0' || next == '=' || next == ' ' || next == '\t')
        {
            at = line;
            return name;
        }
    }
    at = nullptr;
    return {Tag::kNone, nullptr};
}

// The value after "tag = ", white space allowed (or none) around the "=".
char const* AfterEquals(char const* at, char const* tag)
{
    // Skips the tag's length without comparing, so at must be where FindTag matched that same tag.
    // "Xdimension = 5" yields the text after the equals sign, its blank included; "Xdimension 5"
    // yields null.
    char const* p = at + std::strlen(tag);
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '=' ? p + 1 : nullptr;
}

bool ReadRealTag(char const* at, char const* tag, double& value)
{
    // False covers both a missing equals sign and text that is not a number, so callers need not
    // tell them apart.
    char const* cursor = AfterEquals(at, tag);
    return cursor != nullptr && BCLocale::ReadReal(cursor, value);
}

// Degrees, minutes and seconds with colons, or decimal degrees.
bool ReadAngleTag(char const* at, char const* tag, double& value)
{
    // By this notation 10:30:0 stands for 10.5 degrees.
    char const* cursor = AfterEquals(at, tag);
    return cursor != nullptr && BRefUtils::ParseColonDMS(cursor, value);
}

bool ReadWholeTag(char const* at, char const* tag)
{
    // The number itself is dropped, as the header's image size plays no part in the georeference.
    // An unreadable one still makes the strict reader throw and the quiet one stop.
    char const* cursor = AfterEquals(at, tag);
    int value = 0;
    return cursor != nullptr && BCLocale::ReadInteger(cursor, value);
}

// The second token of a Datum or Projection line; false when the line has fewer than two.
bool ReadCodeTag(char const* at, std::string& code)
{
    // ParseString takes writable text and hands back char pointers, so it works on a copy, and the
    // token is copied into code before that copy is destroyed. The first token is the keyword,
    // hence index 1 for the code.
    std::string copy(at);
    char* tokens[kMaxTokens] = {};
    if (BRefUtils::ParseString(copy.data(), "( ,)=", tokens, kMaxTokens) < 2)
        return false;
    code = tokens[1];
    return true;
}

BString TagError(char const* tag)
{
    return BString(L"Could not read the \"") + BString::FromLatin1(tag) + L"\" tag.";
}

// Reads the header's lines. The strict reader throws for values that do not parse; the quiet
// one stops reading there.
HeaderValues ReadHeader(BTextFile& text, bool strict)
{
    // Reading runs to the end of the file and does not stop at the end of RasterInfo. When a
    // keyword comes twice, the later value replaces the earlier one.
    HeaderValues v;
    BString line;
    while (text.ReadLine(line))
    {
        // The pointer at leads into this string and is used by the cases below, so the string has
        // to live for the whole pass of the loop.
        std::string const bytes = line.Ascii();
        char const* at = nullptr;
        TagName const found = FindTag(bytes.c_str(), at);
        bool parsed = true;
        switch (found.tag)
        {
        case Tag::kNone:
            break;
        case Tag::kRasterInfoEnd:
            v.complete = true;
            break;
        case Tag::kXdimension:
            parsed = ReadRealTag(at, found.text, v.xdim);
            v.hasX = v.hasX || parsed;
            break;
        case Tag::kYdimension:
            parsed = ReadRealTag(at, found.text, v.ydim);
            v.hasY = v.hasY || parsed;
            // The header holds a size, while the transform needs the step in y from row to row.
            // Rows run south, so 2 and -2 both become -2, which reverses the sign change made in
            // MakeHeader.
            v.ydim = -std::fabs(v.ydim);
            break;
        case Tag::kEastings:
            parsed = ReadRealTag(at, found.text, v.eastings);
            v.hasEastings = v.hasEastings || parsed;
            break;
        case Tag::kNorthings:
            parsed = ReadRealTag(at, found.text, v.northings);
            v.hasNorthings = v.hasNorthings || parsed;
            break;
        case Tag::kLongitude:
            parsed = ReadAngleTag(at, found.text, v.longitude);
            v.hasLongitude = v.hasLongitude || parsed;
            break;
        case Tag::kLatitude:
            parsed = ReadAngleTag(at, found.text, v.latitude);
            v.hasLatitude = v.hasLatitude || parsed;
            break;
        case Tag::kNrOfLines:
        case Tag::kNrOfCellsPerLine:
            parsed = ReadWholeTag(at, found.text);
            break;
        case Tag::kRegistrationCellX:
            // An unreadable cell number ends the reading here in both modes. The values so far are
            // returned, with complete still false unless the end of RasterInfo came before.
            if (!ReadRealTag(at, found.text, v.cellX))
                return v;
            break;
        case Tag::kRegistrationCellY:
            if (!ReadRealTag(at, found.text, v.cellY))
                return v;
            break;
        case Tag::kDatum:
        case Tag::kProjection:
        {
            std::string code;
            // A line without a second token is passed over in both modes; the code stays empty and
            // IsCode later treats it as absent.
            if (!ReadCodeTag(at, code))
                break;
            BString value = BString::FromLatin1(code);
            if (strict)
            {
                // Only the strict reader trims the code and refuses one that is blank. The quiet
                // one keeps the token as it stands.
                value = value.Trimmed();
                if (value.IsEmpty())
                {
                    text.Close();
                    throw RezIvur::BGeoReferenceInvalidReferenceFileException(kReadLocation, TagError(found.text));
                }
            }
            (found.tag == Tag::kDatum ? v.datum : v.projection) = value;
            break;
        }
        }
        if (!parsed)
        {
            // The quiet reader hands back what it has. If the end of RasterInfo was not reached,
            // complete is false and the quiet Read returns false.
            if (!strict)
                return v;
            text.Close();
            throw RezIvur::BGeoReferenceInvalidReferenceFileException(kReadLocation, TagError(found.text));
        }
    }
    return v;
}

// Turns an engine error into the platform's exception type. It is returned, not thrown, so that
// the throw stands in the catch blocks of ProjectedSystem and GeodeticSystem.
RezIvur::BKozavirException EngineFailure(Kozavir::CKozavirError const& error)
{
    return RezIvur::BKozavirException(kReadLocation, BString(std::string(error.what())));
}

// ER Mapper codes are upper case; a header written all in lower case gives them in lower case.
template <class Found, class LookUp> Found LookUpInAnyCase(BString const& code, LookUp const& lookUp)
{
    // The code is tried as given, then in upper case, and the second look-up is saved when both
    // spellings are equal. "nutm11" is followed by "NUTM11". Found must test as false when nothing
    // was found, as an empty smart pointer does.
    Found found = lookUp(code);
    BString const upper = code.ToUpper();
    if (!found && upper != code)
        found = lookUp(upper);
    return found;
}

BSharedPtr<BCoordSys> LookUpSystem(BString const& code)
{
    // The result type has to be spelled out, because it does not appear among the function's
    // arguments and cannot be deduced.
    return LookUpInAnyCase<BSharedPtr<BCoordSys>>(code, [](BString const& text) {
        return BSharedPtr<BCoordSys>(
            RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(kERMapperID, text)));
    });
}

std::unique_ptr<Kozavir::CS::CHorizontalDatum> LookUpDatum(BString const& code)
{
    // A missing datum has to come back as null for the upper-case attempt to take place, hence the
    // look-up that does not throw.
    Kozavir::DS::CDataSource& source = RezIvur::BCoordSysRepository::Instance()->GetDSInstance();
    return LookUpInAnyCase<std::unique_ptr<Kozavir::CS::CHorizontalDatum>>(code, [&source](BString const& text) {
        return std::unique_ptr<Kozavir::CS::CHorizontalDatum>(
            source.GetHorizontalDatumNonThrow(Kozavir::CIdentifier(kERMapperID, text.ToWString())));
    });
}

bool IsUsable(BSharedPtr<BCoordSys> const& system)
{
    return system && system->IsValid();
}

// The system of the projection code, on the file's datum when that differs from the system's own.
BSharedPtr<BCoordSys> ProjectedSystem(BString const& projection, BString const& datum)
{
    // A system that is null or invalid is returned as it is; the callers test it with IsUsable
    // again.
    BSharedPtr<BCoordSys> system = LookUpSystem(projection);
    if (!IsUsable(system) || datum.IsEmpty())
        return system;
    BString const own = DatumCode(*system);
    // Without a datum code of its own there is nothing to compare, so the system stays unchanged.
    // Case is ignored, so "wgs84" in a lower-case header does not replace a datum coded "WGS84".
    if (own.IsEmpty() || own.EqualsNoCase(datum))
        return system;
    // When the file's datum is unknown, the system is returned on its own datum and no error is
    // raised.
    if (auto const replacement = LookUpDatum(datum))
    {
        try
        {
            system->GetGCCoordSys().SetHorizontalDatum(*replacement);
        }
        catch (Kozavir::CKozavirError const& error)
        {
            throw EngineFailure(error);
        }
    }
    return system;
}

// The geodetic system of the datum code: the data source's system of that name, or one made on
// the datum.
BSharedPtr<BCoordSys> GeodeticSystem(BString const& datum)
{
    // When neither look-up succeeds, this first result goes back to the caller, who must test it.
    BSharedPtr<BCoordSys> system = LookUpSystem(datum);
    if (IsUsable(system))
        return system;
    if (auto const found = LookUpDatum(datum))
    {
        try
        {
            Kozavir::CS::CGeodeticCoordSys const geodetic(*found);
            system = BSharedPtr<BCoordSys>(new BCoordSys(geodetic));
        }
        catch (Kozavir::CKozavirError const& error)
        {
            throw EngineFailure(error);
        }
    }
    return system;
}

// RAW counts as no code in any case, so a header written in lower case is covered as well.
bool IsCode(BString const& code)
{
    return !code.IsEmpty() && !code.EqualsNoCase(BString(kRaw));
}

// Makes and stores the transform from the header; the failure's detailed message when the
// platform refuses it.
bool StoreTransform(HeaderValues const& v, BGeoReference& ref, BString& failure)
{
    // The registration belongs to cell (cellX, cellY), while c and f belong to cell 0, 0, so the
    // way back is subtracted. Eastings 1000, a = 2 and cellX = 10 give c = 980; Northings 500, e =
    // -2 and cellY = 10 give f = 520.
    double const a = v.xdim;
    double const e = v.ydim;
    double const c = v.RegistrationX() - a * v.cellX;
    double const f = v.RegistrationY() - e * v.cellY;
    try
    {
        std::unique_ptr<RezIvur::BMathTransform> const transform(
            RezIvur::BMathTransform::CreateAffine(a, 0.0, c, 0.0, e, f));
        // Goes to the handler below, so a null transform and a refused one end alike: logged,
        // described in failure and reported as false.
        if (!transform)
            throw RezIvur::BGeoReferenceInvalidTransformException(
                kReadLocation,
                BCLocale::FormatWide(L"Failed creating Affine(%f %f %f %f %f %f)", a, 0.0, c, 0.0, e, f));
        ref.SetMathTransform(*transform);
        return true;
    }
    catch (RezIvur::BException const& error)
    {
        failure = error.GetDetails();
        Logger().WriteLine(RezIvur::kLogDebug, "BRefERS::Read Failure setting the BMathTransform ERROR (%ls)",
                           error.GetDetailedMessage().c_str());
        return false;
    }
}
} // namespace

BRefERS::Clock BRefERS::SetClock(Clock clock)
{
    // Swaps and returns the earlier clock in one step. The returned pointer is never null, so
    // passing it back later restores that clock.
    return g_clock.exchange(clock != nullptr ? clock : &SystemClock);
}

void BRefERS::Write(BString const& file, unsigned int const& flags, BGeoReference const& ref, long width, long height,
                    BString const& dataFile)
{
    // Every check runs before the file is touched: a refused write leaves an existing file as it was.
    std::string const stamp = MakeTimeStamp();
    if (stamp.empty())
        throw RezIvur::BGeoReferenceWriteException(kWriteLocation, L"Can't generate a valid ERS time stamp");
    Affine const t = GetAffine(ref);
    if (HasRotation(t))
        throw RezIvur::BGeoReferenceInvalidTransformException(
            kWriteLocation,
            BCLocale::FormatWide(
                L"Can't write ERS file <%ls>, ERS referencing format does not support rotation in X (%f) or Y (%f).",
                file.c_str(), t.b, t.d));
    if (IsSouthUp(t))
        throw RezIvur::BGeoReferenceInvalidTransformException(
            kWriteLocation,
            BCLocale::FormatWide(L"Can't write ERS file <%ls>, ERS referencing format does not support rows that run "
                                 L"north (E = %f).",
                                 file.c_str(), t.e));
    Codes codes;
    if (ref.HasCoordSys())
    {
        BCoordSys const& coordSys = *ref.GetCoordSys();
        codes.projection = coordSys.GetIdentifier(kERMapperID).GetCode();
        // Without the bit the code just stays empty and RAW is written. The same holds for the
        // datum below, and for a georeference that has no coordinate system.
        if (codes.projection.IsEmpty() && (flags & kCoordSysBit) != 0)
            throw RezIvur::BGeoReferenceInvalidCoordSysException(
                kWriteLocation,
                BCLocale::FormatWide(L"Can't write ERS file <%ls>, Can't find an ERMapper code for Projection %ls.",
                                     file.c_str(), coordSys.GetName().c_str()));
        codes.datum = DatumCode(coordSys);
        if (codes.datum.IsEmpty() && (flags & kCoordSysBit) != 0)
            throw RezIvur::BGeoReferenceInvalidCoordSysException(
                kWriteLocation,
                BCLocale::FormatWide(L"Can't write ERS file <%ls>, Can't find an ERMapper code for Datum %ls.",
                                     file.c_str(),
                                     coordSys.GetGCCoordSys().GetHorizontalDatum().GetName().c_str()));
    }

    BSafeFileWriter writer(file);
    if (!writer.Open())
        throw RezIvur::BFileAccessException(
            kWriteLocation, BCLocale::FormatWide(L"Could not open the reference file <%ls> for writing.", file.c_str()));
    if (!CommitHeader(writer, MakeHeader(file, dataFile, stamp, codes, t, width, height)))
        throw RezIvur::BGeoReferenceWriteException(kWriteLocation,
                                                   writer.WithCause(L"Couldn't write ERS file <" + file + L">"));
}

// Does the same work without flags. A missing stamp, a failed code look-up and a failed commit
// give false; a missing code is no error here and is written as RAW.
bool BRefERS::Write(BString const& file, BGeoReference const& ref, long width, long height, BString const& dataFile)
{
    std::string const stamp = MakeTimeStamp();
    if (stamp.empty())
        return false;
    Affine const t = GetAffine(ref);
    if (HasRotation(t))
        throw RezIvur::BGeoReferenceWriteException(kWriteLocation, L"ERS referencing format does not support rotation.");
    if (IsSouthUp(t))
        throw RezIvur::BGeoReferenceWriteException(kWriteLocation,
                                                   L"ERS referencing format does not support rows that run north.");
    Codes codes;
    try
    {
        // An invalid system is treated like none at all, so its codes are not asked for.
        if (ref.HasCoordSys() && ref.GetCoordSys()->IsValid())
        {
            codes.projection = ref.GetCoordSys()->GetIdentifier(kERMapperID).GetCode();
            codes.datum = DatumCode(*ref.GetCoordSys());
        }
    }
    catch (RezIvur::BException const& error)
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefERS::Write Couldn't ERS <%ls>.  Error (%ls)", file.c_str(),
                           error.GetDetailedMessage().c_str());
        return false;
    }

    BSafeFileWriter writer(file);
    if (!writer.Open())
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefERS::Write Failed to open file <%ls>", file.c_str());
        throw RezIvur::BFileAccessException(kWriteLocation, L"ERS write could not open file");
    }
    if (!CommitHeader(writer, MakeHeader(file, dataFile, stamp, codes, t, width, height)))
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefERS::Write Couldn't ERS <%ls>.  Error (%ls)", file.c_str(),
                           RezIvur::BString::FromUtf8(writer.GetError()).c_str());
        return false;
    }
    return true;
}

void BRefERS::Read(BString const& file, unsigned int const& flags, BGeoReference& ref)
{
    using Invalid = RezIvur::BGeoReferenceInvalidReferenceFileException;
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        throw RezIvur::BFileAccessException(
            kReadLocation, BCLocale::FormatWide(L"Could not open the reference file <%ls> for reading.", file.c_str()));
    HeaderValues const v = ReadHeader(text, true);
    text.Close();
    // Tested before any value is used: a header cut off before this line is refused even if its
    // numbers were read.
    if (!v.complete)
        throw Invalid(kReadLocation, TagError("RasterInfo End"));
    if (!v.HasTransformValues())
        throw RezIvur::BGeoReferenceInvalidTransformException(
            kReadLocation, L"Missing one or more of the required parameters needed to generate a transform.");
    // A zero size would put all columns, or all rows, on one coordinate. The negative zero that
    // ReadHeader makes of a zero height equals 0.0 as well.
    if (v.xdim == 0.0 || v.ydim == 0.0)
    {
        Logger().WriteLine(RezIvur::kLogDebug, "BRefERS::Read Failure XDimension and/or YDimention is zero!");
        throw Invalid(kReadLocation,
                      BCLocale::FormatWide(
                          L"File <%ls> is an invalid ERS file.  XDimension and / or YDimention is zero", file.c_str()));
    }
    BString failure;
    // The call has to stand first in this condition. With the flag test in front, a clear bit
    // would skip the call and the transform would not be stored.
    if (!StoreTransform(v, ref, failure) && (flags & kTransformBit) != 0)
        throw RezIvur::BGeoReferenceInvalidTransformException(kReadLocation, failure);

    // The transform is already in ref by now, so a failure thrown from here on leaves ref with the
    // new transform and its former coordinate system.
    BSharedPtr<BCoordSys> system;
    // The projection code goes first and the datum only modifies it. The datum alone decides when
    // the projection is absent or RAW, and then yields a geodetic system.
    if (IsCode(v.projection))
    {
        system = ProjectedSystem(v.projection, v.datum);
        if (!IsUsable(system) && (flags & kCoordSysBit) != 0)
            throw RezIvur::BGeoReferenceInvalidCoordSysException(
                kReadLocation, BCLocale::FormatWide(L"Failed to get the coordinate system <%ls>.", v.projection.c_str()));
    }
    else if (IsCode(v.datum))
    {
        system = GeodeticSystem(v.datum);
        if (!IsUsable(system) && (flags & kCoordSysBit) != 0)
            throw RezIvur::BGeoReferenceInvalidCoordSysException(
                kReadLocation,
                BCLocale::FormatWide(L"Failed to get the Geodetic coordinate system <%ls>.", v.datum.c_str()));
    }
    // With no code, or with a failure that the flags let pass, ref keeps the system it had.
    if (IsUsable(system))
        ref.SetCoordSys(system);
}

bool BRefERS::Read(BString const& file, BGeoReference& ref)
{
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        return false;
    HeaderValues const v = ReadHeader(text, false);
    text.Close();
    if (!v.complete)
        return false;
    // True depends on the header being complete. Missing values or a transform that is refused do
    // not change the result; a refusal is only logged.
    if (v.HasTransformValues())
    {
        BString failure;
        StoreTransform(v, ref, failure);
    }
    BSharedPtr<BCoordSys> system;
    if (IsCode(v.projection))
        system = ProjectedSystem(v.projection, v.datum);
    else if (IsCode(v.datum))
        system = GeodeticSystem(v.datum);
    if (IsUsable(system))
        ref.SetCoordSys(system);
    return true;
}

} // namespace GeoReferenceManager
