/*
 * Converts between a six-line world file and the affine transform of a geo-reference. Reading
 * takes the numbers from BTextFile in file order, checks that they are present, finite and not
 * degenerate, reorders them, moves the origin from pixel centre to pixel corner and hands them to
 * the platform. Writing goes the other way: it fetches the affine values, builds the whole text in
 * memory and passes it to a BSafeFileWriter, which must be opened, written and committed in that
 * order. The strict and quiet forms share the same helpers and differ in their zero tests and in
 * how they report a failure.
 */
#include "georeference/BRefWLD.h"

#include "georeference/BCLocale.h"
#include "georeference/BRefUtils.h"
#include "georeference/BSafeFileWriter.h"
#include "georeference/BTextFile.h"

#include "Platform/RezIvur/BException.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <array>
#include <cmath>
#include <memory>

using RezIvur::BString;

namespace GeoReferenceManager
{
namespace
{
constexpr wchar_t kReadLocation[] = L"BRefWLD::Read";
constexpr wchar_t kWriteLocation[] = L"BRefWLD::Write";

using Values = std::array<double, BRefWLD::kLineCount>;

// World x is a * column + b * row + c, and world y is d * column + e * row + f. The letters follow
// the argument order of CreateAffine and GetAffineParameters, which is not the order of the lines
// in the file.
struct Affine
{
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0;
};

void Log(char const* text)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not taken for a format.
    RezIvur::BLogger::Instance()->WriteLine(RezIvur::kLogDebug, "%s", text);
}

// The six values of the file, read in their order; the number of the first missing line
// (counted from 1), or 0 when all six were there.
int ReadValues(BTextFile& file, Values& values)
{
    BString line;
    for (int n = 0; n < BRefWLD::kLineCount; ++n)
    {
        // A blank line still counts as present, because ReadLine succeeds on it. A file of four
        // lines stops here with n = 4 and gives 5.
        if (!file.ReadLine(line))
            return n + 1;
        values[static_cast<std::size_t>(n)] = BCLocale::ToDouble(line.Ascii());
    }
    return 0;
}

// Needed beside IsDegenerate: a NaN compares unequal to zero, so a NaN scale could pass that test
// and reach the transform.
bool AllFinite(Values const& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Lines 5 and 6 hold the centre of the upper-left pixel; the transform's c and f are its corner.
Affine FromValues(Values const& v)
{
    Affine t;
    t.a = v[0];
    // The second line is d and the third is b, so the indices do not follow the letters.
    // Exchanging the two would swap the rotation terms.
    t.d = v[1];
    t.b = v[2];
    t.e = v[3];
    t.c = v[4] - t.a / 2.0 - t.b / 2.0;
    t.f = v[5] - t.d / 2.0 - t.e / 2.0;
    return t;
}

BString ToFileText(Affine const& t)
{
    // The exact reverse of FromValues, in file order: c = 100 with a = 2 and b = 0 is written as
    // 101. A change to one of the two functions needs the same change in the other.
    double const lines[BRefWLD::kLineCount] = {
        t.a, t.d, t.b, t.e, t.c + t.a / 2.0 + t.b / 2.0, t.f + t.d / 2.0 + t.e / 2.0};
    std::string text;
    for (double value : lines)
        text += BRefUtils::PlainDecimal(value) + "\n";
    return BString::FromLatin1(text);
}

bool IsDegenerate(Values const& v, double tolerance)
{
    auto const zero = [tolerance](double value) { return std::fabs(value) < tolerance; };
    // No absolute value is below 0.0, so the lambda would find no zeros at this tolerance; exact
    // comparison takes its place.
    if (tolerance == 0.0)
        return (v[0] == 0.0 || v[3] == 0.0) && (v[1] == 0.0 || v[2] == 0.0);
    return (zero(v[0]) || zero(v[3])) && (zero(v[1]) || zero(v[2]));
}

// Makes and stores the transform; false (after the log line) when the platform refuses it.
// The refusal's detailed message is handed back.
bool StoreTransform(Affine const& t, RezIvur::BGeoReference& ref, BString& failure)
{
    try
    {
        std::unique_ptr<RezIvur::BMathTransform> const transform(
            RezIvur::BMathTransform::CreateAffine(t.a, t.b, t.c, t.d, t.e, t.f));
        // A null result is thrown into the handler below, so both kinds of refusal end in the same
        // log line and both fill failure.
        if (!transform)
            throw RezIvur::BGeoReferenceInvalidTransformException(
                kReadLocation, BCLocale::FormatWide(L"Failed creating Affine(%f %f %f %f %f %f)", t.a, t.b, t.c,
                                                    t.d, t.e, t.f));
        ref.SetMathTransform(*transform);
        return true;
    }
    catch (RezIvur::BException const& e)
    {
        failure = e.GetDetailedMessage();
        RezIvur::BLogger::Instance()->WriteLine(RezIvur::kLogDebug,
                                                "BRefWLD::Read Failed creating Affine(%f %f %f %f %f %f) ERROR (%ls)",
                                                t.a, t.b, t.c, t.d, t.e, t.f, failure.c_str());
        return false;
    }
}

// The transform's six affine values; the write exception when it has none.
Affine GetAffine(RezIvur::BGeoReference const& ref)
{
    Affine t;
    try
    {
        // The pointer is used without a test here, so both Write forms look for a transform before
        // they call this function.
        ref.GetMathTransform()->GetAffineParameters(t.a, t.b, t.c, t.d, t.e, t.f);
    }
    catch (RezIvur::BException const&)
    {
        throw RezIvur::BGeoReferenceWriteException(kWriteLocation,
                                                   L"Couldn't determine the Affine Referencing Parameters");
    }
    return t;
}

void LogFailedOpen(BString const& file)
{
    RezIvur::BLogger::Instance()->WriteLine(RezIvur::kLogDebug, "BRefWLD::Write Failed to open file <%ls>",
                                            file.c_str());
}

// Writes the six lines through a temporary file; false when it could not be put in place.
bool WriteFile(BSafeFileWriter& writer, Affine const& t)
{
    // WriteLine returns nothing, so the result of Commit stands for the write as well.
    writer.WriteLine(ToFileText(t));
    return writer.Commit();
}
} // namespace

// Bit 0 of flags matters only for the last step. A file that is unreadable, too short, degenerate
// or not finite throws whatever the flags are. With bit 0 clear, a transform the platform refuses
// is only logged, so a normal return does not prove that ref received one.
void BRefWLD::Read(BString const& file, unsigned int const& flags, RezIvur::BGeoReference& ref)
{
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        throw RezIvur::BFileAccessException(
            kReadLocation, BCLocale::FormatWide(L"Could not open the reference file <%ls> for reading.", file.c_str()));
    Values values{};
    int const missing = ReadValues(text, values);
    text.Close();
    if (missing != 0)
        throw RezIvur::BGeoReferenceInvalidReferenceFileException(
            kReadLocation,
            BCLocale::FormatWide(L"File <%ls> is an invalid WLD file.  World files require 6 lines that define an "
                                 L"Affine transform, line (%d) is empty",
                                 file.c_str(), missing));
    // Tolerance 0.0 refuses exact zeros only: a = e = 1e-09 with b = d = 0 passes here, while the
    // quiet form treats those values as zero.
    if (IsDegenerate(values, 0.0))
    {
        Log("BRefWLD::Read Failure A & E (or B & C) are zero!");
        throw RezIvur::BGeoReferenceInvalidReferenceFileException(
            kReadLocation,
            BCLocale::FormatWide(L"File <%ls> is an invalid WLD file.  A & E (or B & C) are zero", file.c_str()));
    }
    if (!AllFinite(values))
        throw RezIvur::BGeoReferenceInvalidReferenceFileException(
            kReadLocation, BCLocale::FormatWide(L"File <%ls> is an invalid WLD file.  It holds a value that is "
                                                L"not a finite number",
                                                file.c_str()));
    BString failure;
    // StoreTransform has to stand left of the flag test. The other way round, a clear bit 0 would
    // end the condition early and the transform would not be stored.
    if (!StoreTransform(FromValues(values), ref, failure) && (flags & 1u) != 0)
        throw RezIvur::BGeoReferenceInvalidTransformException(kReadLocation, failure);
}

// Storing the transform is the last step, so a false from the earlier checks leaves ref untouched.
bool BRefWLD::Read(BString const& file, RezIvur::BGeoReference& ref)
{
    BTextFile text(file);
    if (!text.Open(kFileModeRead))
        return false;
    Values values{};
    int const missing = ReadValues(text, values);
    text.Close();
    if (missing != 0 || !AllFinite(values))
        return false;
    if (IsDegenerate(values, kZeroTolerance))
    {
        Log("BRefWLD::Read Failure A & E (or B & C) are zero!");
        return false;
    }
    BString failure;
    return StoreTransform(FromValues(values), ref, failure);
}

void BRefWLD::Write(BString const& file, unsigned int const& flags, RezIvur::BGeoReference const& ref)
{
    if (!ref.HasMathTransform())
    {
        Log("BRefWLD::Write Reference type requires valid MathTransform.");
        return;
    }
    // Every check comes before the file is touched, so a refused write leaves it as it was.
    Affine const t = GetAffine(ref);
    // Only a and e are tested, and only with bit 0 set; b and d do not make up for a zero here as
    // they do in IsDegenerate.
    if ((flags & 1u) != 0 && (std::fabs(t.a) < kZeroTolerance || std::fabs(t.e) < kZeroTolerance))
        throw RezIvur::BGeoReferenceInvalidTransformException(
            kWriteLocation, BCLocale::FormatWide(L"Can't write reference to WLD file <%ls>. A (%f) and/or E (%f) is zero",
                                                 file.c_str(), t.a, t.e));
    BSafeFileWriter writer(file);
    if (!writer.Open())
    {
        LogFailedOpen(file);
        throw RezIvur::BFileAccessException(
            kWriteLocation, BCLocale::FormatWide(L"Couldn't open WLD file <%ls> for writing.", file.c_str()));
    }
    // The cause is asked for after Commit has failed, since that call is what fills in the
    // writer's error text.
    if (!WriteFile(writer, t))
        throw RezIvur::BGeoReferenceWriteException(
            kWriteLocation, writer.WithCause(L"Couldn't write WLD file <" + file + L">"));
}

bool BRefWLD::Write(BString const& file, RezIvur::BGeoReference const& ref)
{
    if (!ref.GetMathTransform())
    {
        Log("BRefWLD::Write Reference type requires valid MathTransform.");
        return false;
    }
    Affine const t = GetAffine(ref);
    BSafeFileWriter writer(file);
    if (!writer.Open())
    {
        LogFailedOpen(file);
        throw RezIvur::BFileAccessException(kWriteLocation, L"WLD write could not open file");
    }
    if (!WriteFile(writer, t))
    {
        // The cause is logged here because the bool result cannot carry it.
        RezIvur::BLogger::Instance()->WriteLine(RezIvur::kLogDebug, "BRefWLD::Write Couldn't write file <%ls>: %s",
                                                file.c_str(), writer.GetError().c_str());
        return false;
    }
    return true;
}

} // namespace GeoReferenceManager
