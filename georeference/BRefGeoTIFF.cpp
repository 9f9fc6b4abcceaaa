/*
 * Moves georeferencing between a BGeoReference and a TIFF file through GDAL. Control points take
 * precedence over a geotransform in both directions, and the coordinate-system text is taken from
 * the place that goes with them. Reading converts pixel positions by the half-pixel rule, stores
 * the points or the transform, and then the system. Writing changes a working copy: the copy is
 * opened, updated, closed so that GDAL writes it out, reopened where the projection is to be read
 * back, and committed last. The strict forms throw as the flags direct; the quiet ones return a
 * bool, though the quiet writer still throws when opening, a GDAL call or the commit fails.
 */
#include "georeference/BRefGeoTIFF.h"

#include "georeference/BCLocale.h"
#include "georeference/BGeoTIFFDataset.h"
#include "georeference/BGeoTIFFWorkingCopy.h"

#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BGeoReferenceWriteException.h"
#include "Platform/RezIvur/BKozavirException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BMathTransform.h"

#include <gdal_priv.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GeoReferenceManager
{

using namespace RezIvur;

namespace
{

constexpr wchar_t kReadLocation[] = L"BRefGeoTIFF::Read";
constexpr wchar_t kWriteLocation[] = L"BRefGeoTIFF::Write";
// Bits of the flags word, tested by the strict forms. The quiet forms behave as if both were
// clear.
constexpr unsigned int kThrowTransformErrors = 1;
constexpr unsigned int kThrowCoordSysErrors = 2;

void LogDebug(char const* text)
{
    // The text goes in as an argument and not as the format, so a percent sign in it does no harm.
    BLogger::Instance()->WriteLine(kLogDebug, "%s", text);
}

unsigned int ToImageSize(long size)
{
    // The transform takes unsigned sizes. A plain cast would turn -1 into the largest unsigned
    // number; here it becomes 0, and a size too large for the type is held at its maximum.
    if (size <= 0)
        return 0;
    return size > static_cast<long>(std::numeric_limits<unsigned int>::max()) ? std::numeric_limits<unsigned int>::max()
                                                                             : static_cast<unsigned int>(size);
}

// Half-pixel rule. Orvella places pixel positions at pixel corners: (0, 0) is the upper-left
// corner of the image. A pixel-is-point file names the centre of a pixel instead, so its control
// points sit half a pixel further left and up, and its geotransform gives the world position of
// the centre of the upper-left pixel. GDAL's own shift is off while the file is open (it would
// move written control points the wrong way), so the rule is applied here, both ways.
constexpr double kHalfPixel = 0.5;

// In a pixel-is-point file a stored 0 means the centre of the first pixel, which is 0.5 when
// counted from the image corner. Other files already count from the corner.
double PixelPositionFromFile(double stored, bool pixelIsPoint)
{
    return pixelIsPoint ? stored + kHalfPixel : stored;
}

// The exact inverse of PixelPositionFromFile: 0.5 goes back to 0. The two must change together, or
// points would shift each time a file is read and written.
double FilePositionFromPixel(double position, bool pixelIsPoint)
{
    return pixelIsPoint ? position - kHalfPixel : position;
}

// Control points in the dataset's order; one whose pixel position is not a number is left out.
std::vector<BPointPair> MakePointPairs(GDAL_GCP const* gcps, int count, bool pixelIsPoint)
{
    std::vector<BPointPair> pairs;
    // A null array gives an empty list. Since bad points are left out, the result can be shorter
    // than count, and both readers compare the two to notice it.
    for (int i = 0; gcps && i < count; ++i)
    {
        GDAL_GCP const& gcp = gcps[i];
        // Infinite positions are dropped as well as those that are not numbers. The world
        // coordinates are not tested here.
        if (!std::isfinite(gcp.dfGCPPixel) || !std::isfinite(gcp.dfGCPLine))
            continue;
        pairs.emplace_back(PixelPositionFromFile(gcp.dfGCPPixel, pixelIsPoint),
                           PixelPositionFromFile(gcp.dfGCPLine, pixelIsPoint), gcp.dfGCPX, gcp.dfGCPY, gcp.dfGCPZ,
                           BString::FromLatin1(gcp.pszId ? gcp.pszId : ""), true);
    }
    return pairs;
}

// The control points' system; the dataset's own when GDAL gives no text at all.
std::string ReadGCPProjection(GDALDataset& dataset)
{
    // An empty text from GDAL is kept as empty; only a null pointer leads to the dataset's own
    // projection.
    char const* text = dataset.GetGCPProjection();
    if (!text)
        text = dataset.GetProjectionRef();
    return text ? text : "";
}

// The text is copied because GDAL owns the pointer. ReadBackProjection returns the copy after its
// dataset is gone.
std::string ReadProjection(GDALDataset& dataset)
{
    char const* text = dataset.GetProjectionRef();
    return text ? text : "";
}

BString DescribeAffine(double const (&values)[6])
{
    return BString(BCLocale::Format("Failed creating Affine(%f %f %f %f %f %f)", values[0], values[1], values[2],
                                    values[3], values[4], values[5]));
}

// The affine values a, b, c, d, e, f of a geotransform, by the half-pixel rule: a pixel-is-point
// file gives the centre of the upper-left pixel, half a pixel along both the columns and the rows
// from its corner (rotation terms included).
void AffineFromGeoTransform(double const (&gt)[6], bool pixelIsPoint, double (&affine)[6])
{
    // GDAL puts the origin first in each group of three, while the affine form has it last. For gt
    // = 100, 2, 0, 200, 0, -2 in a pixel-is-point file, c = 100 - 0.5 * 2 = 99 and f = 200 - 0.5 *
    // -2 = 201: the corner lies left of and above the centre.
    double const c = pixelIsPoint ? gt[0] - kHalfPixel * (gt[1] + gt[2]) : gt[0];
    double const f = pixelIsPoint ? gt[3] - kHalfPixel * (gt[4] + gt[5]) : gt[3];
    double const values[6] = {gt[1], gt[2], c, gt[4], gt[5], f};
    for (int i = 0; i < 6; ++i)
        affine[i] = values[i];
}

void GeoTransformFromAffine(double const (&affine)[6], bool pixelIsPoint, double (&gt)[6])
{
    // The inverse of AffineFromGeoTransform. With a = 2, e = -2, c = 99 and f = 201, a
    // pixel-is-point file gets 100 and 200 again as the centre of its first pixel.
    double const a = affine[0], b = affine[1], c = affine[2], d = affine[3], e = affine[4], f = affine[5];
    gt[0] = pixelIsPoint ? c + kHalfPixel * (a + b) : c;
    gt[1] = a;
    gt[2] = b;
    gt[3] = pixelIsPoint ? f + kHalfPixel * (d + e) : f;
    gt[4] = d;
    gt[5] = e;
}

// A geotransform that maps no area: a zero pixel size, or columns and rows on one line.
bool IsDegenerate(double const (&gt)[6])
{
    // The determinant of the 2 by 2 part. Sizes 2 and -2 without rotation give -4; a zero width
    // without rotation gives 0. An image turned by a right angle has zeros in gt[1] and gt[5] but
    // still passes through the other product.
    return gt[1] * gt[5] - gt[2] * gt[4] == 0.0;
}

// The strict reader's coordinate system: converted and stored, or a failure that is thrown
// (bit 1) or passed over.
void StoreCoordSys(BGeoReference& ref, std::string const& wkt, bool throwFailure)
{
    BSharedPtr<BCoordSys> coordSys;
    // Holds a copy of the error, so that a thrown failure and a null result can be logged and
    // reported by the same lines below.
    std::optional<BException> failure;
    try
    {
        coordSys.reset(BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(BString(wkt)));
        if (coordSys)
            ref.SetCoordSys(coordSys);
    }
    catch (BException const& caught)
    {
        failure = caught;
    }
    // Leaves on success, and also when the conversion gave null without an exception and failures
    // are not to be thrown. That last case is not logged.
    if (!failure && (coordSys || !throwFailure))
        return;
    if (!failure)
        failure = BGeoReferenceInvalidCoordSysException(
            kReadLocation, L"Failed to get the coordinate system based on the WKT string <" + BString(wkt) + L">.");
    BLogger::Instance()->WriteLine(kLogDebug, "BRefGeoTIFF::Read could not find CoordinateSystem {wkt : %s} ERROR (%ls).",
                                   wkt.c_str(), failure->GetDetailedMessage().c_str());
    // Whatever type was caught, callers see the one exception type for coordinate systems, with
    // the first failure's details.
    if (throwFailure)
        throw BGeoReferenceInvalidCoordSysException(kReadLocation, failure->GetDetails());
}

// The entries of gcps point into the strings of identifiers, so the strings must not change or
// move while gcps is in use. Moving the whole list keeps them in place; a copy would still point
// into the original.
struct SGCPList
{
    std::vector<std::string> identifiers;
    std::vector<GDAL_GCP> gcps;
};

SGCPList MakeGCPList(std::vector<BPointPair> const& pairs, bool pixelIsPoint)
{
    SGCPList list;
    // The labels are collected in a pass of their own, before any pointer is taken. A growing
    // vector moves its strings, and a short string keeps its characters inside itself, so earlier
    // pointers would be left dangling.
    for (BPointPair const& pair : pairs)
        if (pair.IsEnabled())
            list.identifiers.emplace_back(pair.GetLabel().Ascii());
    // The field is a pointer to non-const char, which a literal cannot supply. Being static, the
    // text is still there after the function returns.
    static char empty[] = "";
    std::size_t next = 0;
    for (BPointPair const& pair : pairs)
    {
        if (!pair.IsEnabled())
            continue;
        GDAL_GCP gcp{};
        // next moves on for enabled pairs only, just as the first loop stored labels for those
        // only. Both loops must skip the same pairs, or labels would go to the wrong points.
        gcp.pszId = list.identifiers[next++].data();
        gcp.pszInfo = empty;
        gcp.dfGCPPixel = FilePositionFromPixel(pair.GetPixelColumn(), pixelIsPoint);
        gcp.dfGCPLine = FilePositionFromPixel(pair.GetPixelRow(), pixelIsPoint);
        gcp.dfGCPX = pair.GetX();
        gcp.dfGCPY = pair.GetY();
        gcp.dfGCPZ = pair.GetZ();
        list.gcps.push_back(gcp);
    }
    return list;
}

[[noreturn]] void ThrowGDALRefusal(char const* message, char const* details)
{
    // The exception leaves the writer before Commit is reached, so a half-written copy does not
    // replace the file.
    GDALDumpOpenDatasets(stderr);
    throw BException(BString(message), kWriteLocation, BString(details));
}

// The affine values of the georeference's transform for the writers; none (logged) when the
// transform is not affine and transform failures are not to be thrown.
std::optional<std::vector<double>> AffineForWriting(BGeoReference const& ref, bool throwFailure)
{
    // Call only when the georeference has a transform, since the pointer is used without a test.
    // The values come in the order a, b, c, d, e, f.
    std::vector<double> values(6, 0.0);
    try
    {
        ref.GetMathTransform()->GetAffineParameters(values[0], values[1], values[2], values[3], values[4], values[5]);
        return values;
    }
    catch (BException const& failure)
    {
        BLogger::Instance()->WriteLine(kLogDebug, "BRefGeoTIFF::Write the transform has no affine form ERROR (%ls)",
                                       failure.GetDetailedMessage().c_str());
        if (throwFailure)
            throw BGeoReferenceInvalidTransformException(kWriteLocation, failure.GetDetails());
        return std::nullopt;
    }
}

struct SWriteRequest
{
    // A reference, so the request must not outlive the georeference. An empty wkt means that there
    // is no projection to write.
    BGeoReference const& ref;
    std::string wkt;
    bool throwTransformFailures = false;
    // The strict writer converts the projection GDAL holds before it keeps it.
    bool checkProjection = false;
};

// Writes control points or the geotransform, then the projection, into an open dataset.
// True when something was written.
bool WriteGeoreferencing(BGeoTIFFDataset& tiff, SWriteRequest const& request)
{
    GDALDataset& dataset = tiff.Dataset();
    bool const pixelIsPoint = tiff.IsPixelIsPoint();
    bool wrote = false;
    bool projectionWritten = false;

    // Points win: when the georeference has both, its transform is not written. Disabled pairs are
    // left out by MakeGCPList, so the file may hold fewer points than the georeference.
    if (request.ref.HasPointPairs())
    {
        SGCPList list = MakeGCPList(request.ref.GetPointPairVector(), pixelIsPoint);
        char const* projection = request.wkt.empty() ? nullptr : request.wkt.c_str();
        if (dataset.SetGCPs(static_cast<int>(list.gcps.size()), list.gcps.data(), projection) != CE_None)
            ThrowGDALRefusal("Failed to set GCP's", "Error in SetGCP's.");
        wrote = true;
        // A projection passed along with the points is not set a second time below, and so does
        // not go through the strict check there either.
        projectionWritten = projection != nullptr;
    }
    else if (request.ref.HasMathTransform())
    {
        std::optional<std::vector<double>> affine = AffineForWriting(request.ref, request.throwTransformFailures);
        // Without affine values nothing is written here and wrote stays false, but the projection
        // below can still be written.
        if (affine)
        {
            // Copied into an array because GeoTransformFromAffine takes exactly six values, which
            // a vector cannot promise at compile time.
            double const values[6] = {(*affine)[0], (*affine)[1], (*affine)[2], (*affine)[3], (*affine)[4], (*affine)[5]};
            double gt[6];
            GeoTransformFromAffine(values, pixelIsPoint, gt);
            if (dataset.SetGeoTransform(gt) != CE_None)
                ThrowGDALRefusal("Failed to set Transform", "Error in SetTransform.");
            wrote = true;
        }
    }

    if (!request.wkt.empty() && !projectionWritten)
    {
        if (dataset.SetProjection(request.wkt.c_str()) != CE_None)
            ThrowGDALRefusal("Failed to set Projection", "Error in SetProjection.");
        wrote = true;
        // Converts the text that GDAL now holds, not the one handed to it. The converted system is
        // thrown away; only an exception counts, and it stops the write.
        if (request.checkProjection)
        {
            try
            {
                std::unique_ptr<BCoordSys> const check(
                    BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(BString(ReadProjection(dataset))));
            }
            catch (BKozavirException const&)
            {
                ThrowGDALRefusal("Failed to set Projection", "Error in SetProjection.");
            }
        }
    }
    return wrote;
}

// The coordinate-system text the file holds after writing: the control points' system when
// control points were written, else the dataset's. Empty when the file cannot be opened.
std::string ReadBackProjection(BString const& file, bool withPointPairs)
{
    // Opens the file anew after the writer has closed it, so the text comes from what was stored
    // and not from what the earlier dataset kept in memory.
    std::unique_ptr<BGeoTIFFDataset> tiff = BGeoTIFFDataset::Open(file, BGeoTIFFDataset::EAccess::kReadOnly);
    if (!tiff)
        return "";
    return withPointPairs ? ReadGCPProjection(tiff->Dataset()) : ReadProjection(tiff->Dataset());
}

// The working copy of the file, open for update. A file that is refused or that GDAL cannot open
// as a TIFF is a failure to open it (`openDetails`); a copy that cannot be made, a full disk for
// one, is a write failure that names its cause.
std::unique_ptr<BGeoTIFFDataset> OpenWorkingCopy(BGeoTIFFWorkingCopy& copy, BString const& file, BString const& openDetails)
{
    // Returns an open dataset or throws, so the callers use the result without a test. When the
    // copy could not be made, no attempt is made to open it.
    bool const made = copy.Create();
    std::unique_ptr<BGeoTIFFDataset> tiff;
    if (made)
        tiff = BGeoTIFFDataset::Open(copy.GetPath(), BGeoTIFFDataset::EAccess::kUpdate);
    if (tiff)
        return tiff;
    BLogger::Instance()->WriteLine(kLogDebug, "BRefGeoTIFF::Write Failed to open file <%ls>", file.c_str());
    // Only a copy that failed without being refused is reported as a write failure; a refusal and
    // a TIFF that GDAL cannot open both end in the access exception below.
    if (!made && !copy.IsRefused())
        throw BGeoReferenceWriteException(kWriteLocation, L"GeoTIFF write could not save <" + file + L">: " +
                                                              BString::FromUtf8(copy.GetError()) + L".");
    throw BFileAccessException(kWriteLocation, openDetails);
}

void CloseWritten(BGeoTIFFDataset& tiff, BGeoTIFFWorkingCopy const& copy, BString const& file)
{
    // GDAL may hold data back until the dataset is closed, so a full disk can show up only here.
    // The close result therefore has to be checked before the copy is committed.
    bool const closed = tiff.Close();
    // The working copy's own explanation is preferred, and GDAL's last message fills in when there
    // is none. It is fetched before the dump below, so that no further GDAL call comes in between.
    std::string cause = closed ? std::string() : copy.DescribeWriteFailure();
    if (!closed && cause.empty())
        cause = CPLGetLastErrorMsg();
    GDALDumpOpenDatasets(stderr);
    if (!closed)
        throw BGeoReferenceWriteException(kWriteLocation, L"GDAL could not write the georeferencing into <" + file +
                                                              L">" + (cause.empty() ? BString() : L": " + BString::FromUtf8(cause)) +
                                                              L".");
}

// The last step of both writers. Whatever throws before it leaves the copy uncommitted.
void Commit(BGeoTIFFWorkingCopy& copy, BString const& file)
{
    if (!copy.Commit())
        throw BGeoReferenceWriteException(kWriteLocation, L"GeoTIFF write could not replace file <" + file + L">: " +
                                                              BString::FromUtf8(copy.GetError()) + L".");
}

} // namespace

void BRefGeoTIFF::Read(BString const& file, unsigned int const& flags, BGeoReference& ref, long width, long height)
{
    std::unique_ptr<BGeoTIFFDataset> tiff = BGeoTIFFDataset::Open(file, BGeoTIFFDataset::EAccess::kReadOnly);
    if (!tiff)
        throw BGeoReferenceInvalidReferenceFileException(
            kReadLocation, L"Could not open the file <" + file + L"> as a GeoReference file for reading.");
    GDALDataset& dataset = tiff->Dataset();
    bool const pixelIsPoint = tiff->IsPixelIsPoint();
    bool const throwTransform = (flags & kThrowTransformErrors) != 0;
    std::string wkt;

    // When the file has control points, its geotransform is not looked at.
    int const gcpCount = dataset.GetGCPCount();
    if (gcpCount > 0)
    {
        std::vector<BPointPair> const pairs = MakePointPairs(dataset.GetGCPs(), gcpCount, pixelIsPoint);
        // A dropped point is refused here, before ref has been changed.
        if (static_cast<int>(pairs.size()) != gcpCount)
        {
            LogDebug("BRefGeoTIFF::Read # of points in the header differs from the # of points listed.");
            throw BGeoReferenceInvalidReferenceFileException(
                kReadLocation,
                BString(BCLocale::Format("Number of points specified in the GeoTIFF (%d) differs from the number read (%d).",
                                         gcpCount, static_cast<int>(pairs.size()))));
        }
        try
        {
            // Three outcomes: a valid transform is stored with the points; with bit 0 set a
            // failure is thrown; otherwise the points are kept alone. The exception thrown inside
            // the block passes through the handler below, which logs it and throws it again with
            // the same details.
            BMathTransform const transform(kAffineTransform, pairs, ToImageSize(width), ToImageSize(height), true);
            if (transform.IsValid())
                ref.SetPointPairVectorAndMathTransform(pairs, transform);
            else if (throwTransform)
                throw BGeoReferenceInvalidTransformException(kReadLocation,
                                                             L"Could not build a transform using the list of GCPs.");
            else
                ref.SetPointPairVector(pairs, kNoTransform);
        }
        catch (BException const& failure)
        {
            BLogger::Instance()->WriteLine(kLogDebug, "BRefGeoTIFF::Read Failure setting the BMathTransform ERROR (%ls)",
                                           failure.GetDetailedMessage().c_str());
            if (throwTransform)
                throw BGeoReferenceInvalidTransformException(kReadLocation, failure.GetDetails());
            ref.SetPointPairVector(pairs, kNoTransform);
        }
        wkt = ReadGCPProjection(dataset);
    }
    else
    {
        double gt[6] = {0, 1, 0, 0, 0, 1};
        // A file without a geotransform is no error: this step is passed over, ref keeps its
        // transform, and the projection is still read.
        if (dataset.GetGeoTransform(gt) != CE_Failure)
        {
            // Checked on the file's own values, before the half-pixel shift and before ref is
            // touched. This refusal does not depend on the flags.
            if (IsDegenerate(gt))
            {
                LogDebug("BRefGeoTIFF::Read Failure XDimenions and/or YDimension is zero!");
                throw BGeoReferenceInvalidReferenceFileException(
                    kReadLocation,
                    L"File <" + file + L"> is an invalid GeoTIFF file.  XDimension and/or YDimension is zero");
            }
            double affine[6];
            AffineFromGeoTransform(gt, pixelIsPoint, affine);
            try
            {
                std::unique_ptr<BMathTransform> const transform(
                    BMathTransform::CreateAffine(affine[0], affine[1], affine[2], affine[3], affine[4], affine[5]));
                if (transform)
                    ref.SetMathTransform(*transform);
                else if (throwTransform)
                    throw BGeoReferenceInvalidTransformException(kReadLocation, DescribeAffine(affine));
            }
            catch (BException const& failure)
            {
                BLogger::Instance()->WriteLine(kLogDebug,
                                               "BRefGeoTIFF::Read TIFFTAG_GEOPIXELSCALE / TIFFTAG_GEOTIEPOINTS Failure "
                                               "setting the BGeoReference ERROR (%ls)",
                                               failure.GetDetailedMessage().c_str());
                if (throwTransform)
                    throw BGeoReferenceInvalidTransformException(kReadLocation, failure.GetDetails());
            }
        }
        wkt = ReadProjection(dataset);
    }

    // A file without coordinate-system text leaves the system in ref alone and does not throw,
    // even with bit 1 set.
    if (!wkt.empty())
        StoreCoordSys(ref, wkt, (flags & kThrowCoordSysErrors) != 0);
}

bool BRefGeoTIFF::Read(BString const& file, BGeoReference& ref, long width, long height)
{
    std::unique_ptr<BGeoTIFFDataset> tiff = BGeoTIFFDataset::Open(file, BGeoTIFFDataset::EAccess::kReadOnly);
    if (!tiff)
        return false;
    GDALDataset& dataset = tiff->Dataset();
    bool const pixelIsPoint = tiff->IsPixelIsPoint();
    // Becomes true when a full set of points or a geotransform was found, or when a coordinate
    // system was stored; one of them is enough.
    bool result = false;
    std::string wkt;

    int const gcpCount = dataset.GetGCPCount();
    if (gcpCount > 0)
    {
        std::vector<BPointPair> const pairs = MakePointPairs(dataset.GetGCPs(), gcpCount, pixelIsPoint);
        if (static_cast<int>(pairs.size()) != gcpCount)
        {
            LogDebug("BRefGeoTIFF::Read # of points in the header differs from the # of points listed.  Attempting to "
                     "build an Affine Transform.");
            // The points that could be read are kept without a transform. The result stays false
            // unless a coordinate system is found further down.
            ref.SetPointPairVector(pairs, kNoTransform);
        }
        else
        {
            try
            {
                BMathTransform const transform(kAffineTransform, pairs, ToImageSize(width), ToImageSize(height), true);
                if (transform.IsValid())
                    ref.SetPointPairVectorAndMathTransform(pairs, transform);
                else
                    ref.SetPointPairVector(pairs, kNoTransform);
            }
            catch (BException const& failure)
            {
                BLogger::Instance()->WriteLine(kLogDebug,
                                               "BRefGeoTIFF::Read Failure setting the BMathTransform ERROR (%ls)",
                                               failure.GetDetailedMessage().c_str());
                ref.SetPointPairVector(pairs, kNoTransform);
            }
            // Set even when no transform could be built, because the points themselves were
            // stored.
            result = true;
        }
        wkt = ReadGCPProjection(dataset);
    }
    else
    {
        double gt[6] = {0, 1, 0, 0, 0, 1};
        if (dataset.GetGeoTransform(gt) != CE_Failure)
        {
            double affine[6];
            AffineFromGeoTransform(gt, pixelIsPoint, affine);
            try
            {
                std::unique_ptr<BMathTransform> const transform(
                    BMathTransform::CreateAffine(affine[0], affine[1], affine[2], affine[3], affine[4], affine[5]));
                if (transform)
                    ref.SetMathTransform(*transform);
            }
            catch (BException const& failure)
            {
                BLogger::Instance()->WriteLine(kLogDebug,
                                               "BRefGeoTIFF::Read TIFFTAG_GEOPIXELSCALE / TIFFTAG_GEOTIEPOINTS Failure "
                                               "setting the BGeoReference ERROR (%ls)",
                                               failure.GetDetailedMessage().c_str());
            }
            // Reports that the file had a geotransform. A transform that could not be made from it
            // is only logged, or passed over when null.
            result = true;
        }
        wkt = ReadProjection(dataset);
    }

    if (!wkt.empty())
    {
        try
        {
            BSharedPtr<BCoordSys> const coordSys(BCoordSysRepository::Instance()->ReadCoordSysFromWKTString(BString(wkt)));
            if (coordSys)
            {
                ref.SetCoordSys(coordSys);
                result = true;
            }
        }
        catch (BException const& failure)
        {
            BLogger::Instance()->WriteLine(kLogDebug, "BRefGeoTIFF::Read could not find CoordinateSystem {wkt : %s} ERROR (%ls).",
                                           wkt.c_str(), failure.GetDetailedMessage().c_str());
        }
    }
    return result;
}

void BRefGeoTIFF::Write(BString const& file, unsigned int const& flags, BGeoReference const& ref)
{
    // Declared before the dataset so that it is destroyed after it. On an exception the dataset is
    // therefore released first, and the copy it has open only then.
    BGeoTIFFWorkingCopy copy(file);
    std::unique_ptr<BGeoTIFFDataset> const tiff =
        OpenWorkingCopy(copy, file, L"GeoTIFF write could not open file <" + file + L">.");

    bool const withCoordSys = ref.HasCoordSys();
    SWriteRequest request{ref, std::string(), (flags & kThrowTransformErrors) != 0, true};
    if (withCoordSys)
    {
        request.wkt = ref.GetCoordSys()->ToWKT().ToUtf8();
        // Tested before anything is written into the copy. Without bit 1 an empty text just means
        // that no projection is written.
        if (request.wkt.empty() && (flags & kThrowCoordSysErrors) != 0)
        {
            tiff->Close();
            GDALDumpOpenDatasets(stderr);
            throw BGeoReferenceInvalidCoordSysException(
                kWriteLocation, L"Couldn't generate a valid WKT string from CoordSys <" + ref.GetCoordSys()->GetName() + L">");
        }
    }

    // The result is not used: the strict writer commits the copy even when there was nothing to
    // write.
    WriteGeoreferencing(*tiff, request);
    CloseWritten(*tiff, copy, file);

    // Needs the closed copy, and comes before the commit, so a system that GDAL did not keep is
    // reported while the original file is still as it was.
    if ((flags & kThrowCoordSysErrors) != 0 && withCoordSys &&
        ReadBackProjection(copy.GetPath(), ref.HasPointPairs()).empty())
        throw BGeoReferenceInvalidCoordSysException(kWriteLocation, L"Unable to save Coordinate System <" +
                                                                        ref.GetCoordSys()->GetName() +
                                                                        L"> to GeoTIFF file <" + file + L">");
    Commit(copy, file);
}

bool BRefGeoTIFF::Write(BString const& file, BGeoReference const& ref)
{
    BGeoTIFFWorkingCopy copy(file);
    std::unique_ptr<BGeoTIFFDataset> const tiff = OpenWorkingCopy(copy, file, L"GeoTIFF write could not open file");

    // Both switches are off: a transform without affine form is logged and left out, and the
    // projection is not converted back as a check.
    SWriteRequest request{ref, std::string(), false, false};
    // An invalid system is not written; the text stays empty, as it does when there is no system.
    if (ref.HasCoordSys() && ref.GetCoordSys()->IsValid())
        request.wkt = ref.GetCoordSys()->ToWKT().ToUtf8();

    bool const wrote = WriteGeoreferencing(*tiff, request);
    CloseWritten(*tiff, copy, file);

    // Reads the text back for the log only; an empty answer does not change the result.
    if (ref.HasCoordSys())
    {
        std::string const readBack = ReadBackProjection(copy.GetPath(), ref.HasPointPairs());
        GDALDumpOpenDatasets(stderr);
        BLogger::Instance()->WriteLine(kLogDebug, "BRefGeoTIFF::Write CoordSys <%ls>\nWKT <%ls>",
                                       ref.GetCoordSys()->GetDescription().c_str(), BString(readBack).c_str());
    }
    // With nothing written the copy is not committed, so the file keeps its content and the caller
    // gets false.
    if (!wrote)
        return false;
    Commit(copy, file);
    return true;
}

} // namespace GeoReferenceManager
