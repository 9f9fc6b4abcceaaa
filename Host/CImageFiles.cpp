/*
 * Loads image files into a CDocumentContent through GDAL and saves one back, for the five formats
 * in kFormats. Read opens the file with those drivers alone, checks size, bands and sample type,
 * works out mode and transparency, then copies the samples strip by strip into planes. Write goes
 * the other way: it wraps the document's planes in an in-memory dataset, lets the format's driver
 * copy that into a temporary file beside the target, and renames the result over the target. Both
 * hold a BGDALDriverGuard around their GDAL calls and report failure through the error string and
 * a false result.
 */
#include "Host/CImageFiles.h"

#include "Platform/RezIvur/BGDALDriverGuard.h"

#include <gdal.h>
#include <cpl_conv.h>
#include <cpl_string.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Host
{

namespace
{

// The one list of formats: the lookups below search it, Read passes its driver names to GDAL, and
// Write is handed one of its rows. The first field must be GDAL's exact short driver name, because
// it is compared and looked up as it stands. A new row also needs the array size raised.
std::array<CImageFiles::Format, 5> const kFormats = {{
    {"GTiff", "TIFF", 'TIFF', "tif"},
    {"PNG", "PNG", 'PNGF', "png"},
    {"JPEG", "JPEG", 'JPEG', "jpg"},
    {"BMP", "BMP", 'BMPF', "bmp"},
    {"GIF", "CompuServe GIF", 'GFFr', "gif"},
}};

// Closes the handle on every return path. In Read and Write the Dataset is declared after the
// driver guard, so it is destroyed first and the file closes while the guard is still held.
struct DatasetCloser
{
    void operator()(GDALDatasetH dataset) const
    {
        if (dataset != nullptr)
            GDALClose(dataset);
    }
};
using Dataset = std::unique_ptr<std::remove_pointer_t<GDALDatasetH>, DatasetCloser>;

// Copies GDAL's message into a string at once, since a later GDAL call may replace it. The
// fallback serves when GDAL recorded no text. Callers reset the error state before the work, so
// that an old message is not reported as the new cause.
std::string LastGDALError(char const* fallback)
{
    char const* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? std::string(message) : std::string(fallback);
}

// GDAL reads names that begin with "/vsi" through its virtual file systems (archives, network).
bool IsVirtualName(std::string const& path)
{
    // Searching backwards from position 0 can match at the very start and nowhere else:
    // "/vsizip/a.zip/b.tif" is virtual, "/home/vsi/b.tif" is not.
    return path.rfind("/vsi", 0) == 0;
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII names can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives the document depth for a GDAL sample type, or 0 for a type that is not kept; Read must
// turn 0 away before it makes planes.
int32_t DepthOf(GDALDataType type, GDALRasterBandH band)
{
    switch (type)
    {
    case GDT_Byte:
    {
        // GDAL hands out 1-bit samples as whole bytes, so the type alone cannot tell them from
        // 8-bit ones; the NBITS item does.
        char const* bits = GDALGetMetadataItem(band, "NBITS", "IMAGE_STRUCTURE");
        return bits != nullptr && std::strcmp(bits, "1") == 0 ? 1 : 8;
    }
    case GDT_UInt16:
        return 16;
    case GDT_Float32:
        return 32;
    default:
        return 0;
    }
}

// The way back from DepthOf. Depths 1 and 8 both give bytes, which is why Write has to state NBITS
// separately for a bitmap.
GDALDataType TypeOf(int32_t depth)
{
    return depth == 16 ? GDT_UInt16 : depth == 32 ? GDT_Float32 : GDT_Byte;
}

// Pixels per inch from the TIFF-style tags GDAL reports (PNG and JPEG drivers give them too).
double ResolutionOf(GDALDatasetH dataset)
{
    char const* value = GDALGetMetadataItem(dataset, "TIFFTAG_XRESOLUTION", nullptr);
    // A file without the tag counts as 72 pixels per inch, as does a value that is zero, negative
    // or not finite.
    if (value == nullptr)
        return 72.0;
    double resolution = CPLAtof(value);
    char const* unit = GDALGetMetadataItem(dataset, "TIFFTAG_RESOLUTIONUNIT", nullptr);
    // Unit 3 is the centimetre in TIFF, and GDAL may add words after the digit, so one character
    // is compared. A value of 100 per centimetre becomes 100 * 2.54 = 254 per inch.
    if (unit != nullptr && std::strncmp(unit, "3", 1) == 0)
        resolution *= 2.54;
    return std::isfinite(resolution) && resolution > 0 ? resolution : 72.0;
}

// Four bands can be inks or RGB with alpha. Either sign is enough to call them inks: a first band
// marked cyan, or a colour space item that says CMYK.
bool IsCMYK(GDALDatasetH dataset, int bands)
{
    if (bands != 4)
        return false;
    char const* photometric = GDALGetMetadataItem(dataset, "SOURCE_COLOR_SPACE", "IMAGE_STRUCTURE");
    GDALColorInterp const first = GDALGetRasterColorInterpretation(GDALGetRasterBand(dataset, 1));
    return first == GCI_CyanBand || (photometric != nullptr && std::strcmp(photometric, "CMYK") == 0);
}

std::string ResolutionText(double resolution)
{
    // Six significant digits are kept: 300.0 becomes "300" and 118.110236 becomes "118.11". Under
    // a locale with a decimal comma the loop below turns "118,11" back into "118.11".
    char text[64];
    // Digits only: the C locale's decimal point is what GDAL writes into the tags.
    std::snprintf(text, sizeof text, "%.6g", resolution);
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',')
            *c = '.';
    return text;
}

// The planes are read in strips of whole blocks, and GDAL's cache lets go of each strip once it is
// in the planes, so reading holds the image about once, not twice.
bool ReadPlanes(GDALDatasetH dataset, CPixelPlanes& pixels)
{
    int const width = pixels.Width();
    int const height = pixels.Height();
    GDALDataType const type = TypeOf(pixels.Depth());
    int blockWidth = 0;
    int blockHeight = 0;
    GDALGetBlockSize(GDALGetRasterBand(dataset, 1), &blockWidth, &blockHeight);
    // Bytes of one image row over all planes together, because a strip is read for each band
    // before the cache is flushed.
    std::size_t const rowBytes = static_cast<std::size_t>(width) * pixels.BytesPerSample() * static_cast<std::size_t>(pixels.PlaneCount());
    std::size_t const blockRows = static_cast<std::size_t>(std::clamp(blockHeight, 1, height));
    // Picks as many whole blocks as fit in 32 MiB, and at least one. With 8-bit RGB 4000 wide and
    // blocks one row high, a row is 12000 bytes, so 33554432 / 12000 gives strips of 2796 rows. A
    // block taller than the budget is still read whole, since part blocks would be decoded again
    // for the next strip.
    std::size_t const blocks = std::max<std::size_t>(1, (std::size_t{32} << 20) / std::max<std::size_t>(rowBytes * blockRows, 1));
    int const strip = static_cast<int>(std::min<std::size_t>(blockRows * blocks, static_cast<std::size_t>(height)));
    for (int top = 0; top < height; top += strip)
    {
        // The last strip is cut to the rows that remain, so the read never runs past the image or
        // the plane.
        int const rows = std::min(strip, height - top);
        for (int band = 1; band <= pixels.PlaneCount(); ++band)
        {
            // The product is taken in size_t, since a large plane could overflow an int. Rows lie
            // packed with no padding, which the two zero spacings in the read below also tell
            // GDAL.
            std::size_t const offset = static_cast<std::size_t>(top) * static_cast<std::size_t>(width) * pixels.BytesPerSample();
            // GDAL converts to the requested type as it reads, so a band whose type differs from
            // the first still fits its plane.
            if (GDALRasterIO(GDALGetRasterBand(dataset, band), GF_Read, 0, top, width, rows, pixels.Plane(band - 1) + offset, width, rows, type, 0,
                             0) != CE_None)
                return false;
        }
        GDALFlushCache(dataset);
    }
    return true;
}

// A band of the in-memory dataset over the plane's own bytes (GDAL only reads them).
bool AddPlaneBand(GDALDatasetH dataset, uint8_t const* plane, GDALDataType type)
{
    // The address travels to the MEM driver as text. CPLPrintPointer does not end the string
    // itself, so the returned length, clamped to the buffer, places the terminator.
    char pointer[64] = {};
    int const length = CPLPrintPointer(pointer, const_cast<uint8_t*>(plane), static_cast<int>(sizeof pointer) - 1);
    pointer[std::clamp(length, 0, static_cast<int>(sizeof pointer) - 1)] = '\0';
    // With no offsets given, the driver assumes packed samples and rows, as the planes have. The
    // band borrows the memory: the plane must stay alive and in place until the dataset is closed.
    char** options = CSLSetNameValue(nullptr, "DATAPOINTER", pointer);
    CPLErr const added = GDALAddBand(dataset, type, options);
    CSLDestroy(options);
    return added == CE_None;
}

// GDAL keeps the blocks it writes in its cache until the file closes, which would hold a second
// copy of a large image; the copy lets go of the oldest blocks as it goes.
int CPL_STDCALL ReleaseWrittenBlocks(double, char const*, void*)
{
    constexpr GIntBig kCacheWhileSaving = GIntBig{64} << 20;
    // Works as GDAL's progress callback, so it runs again and again during the copy. The loop ends
    // once the cache is down to 64 MiB or no further block can be flushed.
    while (GDALGetCacheUsed64() > kCacheWhileSaving && GDALFlushCacheBlock())
    {
    }
    // TRUE lets the copy go on; FALSE would cancel it.
    return TRUE;
}

// A name beside the target that nobody else has: the file is made here, then renamed over it.
bool MakeTemporaryName(std::string const& path, std::string& temporary)
{
    // The same folder means the same file system, which rename needs. "a.tif" uses ".",
    // "/tmp/a.tif" uses "/tmp", and "/a.tif" gives an empty folder that becomes "/".
    std::string const folder = path.find('/') == std::string::npos ? std::string(".") : path.substr(0, path.rfind('/'));
    std::string pattern = (folder.empty() ? std::string("/") : folder) + "/.orvella-save-XXXXXX";
    // mkstemp writes the chosen letters over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int const descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return false;
    // The empty file stays in place to keep the name taken; GDAL opens it again by name. From here
    // the caller must rename or remove it.
    close(descriptor);
    temporary = name.data();
    return true;
}

// mkstemp makes the file private; the saved image gets the mode the target had, or the mode a new
// file of the user's would get.
void GiveTargetMode(std::string const& temporary, std::string const& path)
{
    struct stat status{};
    mode_t mode = 0;
    if (::stat(path.c_str(), &status) == 0)
    {
        mode = status.st_mode & 07777;
    }
    else
    {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        mode_t const mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(temporary.c_str(), mode);
}

} // namespace

// The result points into the static table: it stays valid for the whole run and must not be freed.
// Null means an unknown class.
CImageFiles::Format const* CImageFiles::FormatOfClass(PIFourCC formatClass)
{
    for (Format const& format : kFormats)
        if (format.formatClass == formatClass)
            return &format;
    return nullptr;
}

CImageFiles::Format const* CImageFiles::FormatOfExtension(std::string const& path)
{
    std::size_t const dot = path.rfind('.');
    // A dot that belongs to a folder does not count: "/a.b/photo" has a slash after its last dot
    // and so no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return nullptr;
    std::string const extension = Lower(path.substr(dot + 1));
    // The table holds one spelling for each format, so the longer ones are mapped by hand:
    // "photo.JPEG" is lowered to "jpeg" and finds the JPEG row.
    if (extension == "tiff")
        return FormatOfClass('TIFF');
    if (extension == "jpeg")
        return FormatOfClass('JPEG');
    for (Format const& format : kFormats)
        if (extension == format.extension)
            return &format;
    return nullptr;
}

CImageFiles::Format const* CImageFiles::FormatOfDriver(std::string const& driver)
{
    for (Format const& format : kFormats)
        if (driver == format.driver)
            return &format;
    return nullptr;
}

bool CImageFiles::Read(std::string const& path, CDocumentContent& content, std::string& format, std::string& error)
{
    if (path.empty() || IsVirtualName(path))
    {
        error = "not a file name this editor opens: " + path;
        return false;
    }
    RezIvur::BGDALDriverGuard const guard;
    std::vector<char const*> drivers;
    for (Format const& known : kFormats)
        drivers.push_back(known.driver);
    // GDALOpenEx expects the list to end with a null pointer. The list also keeps GDAL from trying
    // its other drivers on the file.
    drivers.push_back(nullptr);
    CPLErrorReset();
    Dataset dataset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers.data(), nullptr, nullptr));
    if (!dataset)
    {
        error = "cannot open the image " + path + ": " + LastGDALError("not an image in a format this editor reads");
        return false;
    }
    // GDAL shows a CMYK TIFF as RGBA; its raw form keeps the inks, as this editor does.
    char const* space = GDALGetMetadataItem(dataset.get(), "SOURCE_COLOR_SPACE", "IMAGE_STRUCTURE");
    // Kept as a bool because the text belongs to the dataset, which the reset below closes.
    bool const inks = space != nullptr && std::strcmp(space, "CMYK") == 0;
    if (inks && std::strcmp(GDALGetDriverShortName(GDALGetDatasetDriver(dataset.get())), "GTiff") == 0)
    {
        std::string const raw = "GTIFF_RAW:" + path;
        dataset.reset(GDALOpenEx(raw.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers.data(), nullptr, nullptr));
        if (!dataset)
        {
            error = "cannot read the inks of " + path + ": " + LastGDALError("read error");
            return false;
        }
    }
    int const width = GDALGetRasterXSize(dataset.get());
    int const height = GDALGetRasterYSize(dataset.get());
    int const bands = GDALGetRasterCount(dataset.get());
    // Checked before planes are made, so a header with a huge size costs no memory. Up to four
    // bands covers grey, grey with alpha, RGB, and RGB with alpha or CMYK.
    if (!CDocumentContent::IsAcceptableSize(width, height) || bands < 1 || bands > 4)
    {
        error = "the image " + path + " has a size or band count this editor does not keep";
        return false;
    }
    GDALRasterBandH const first = GDALGetRasterBand(dataset.get(), 1);
    // The first band's type sets the depth of the whole document.
    int32_t const depth = DepthOf(GDALGetRasterDataType(first), first);
    // 1-bit files may carry a black-and-white table; any other table is indexed colour.
    if (GDALGetRasterColorTable(first) != nullptr && depth != 1)
    {
        error = "the image " + path + " has a colour table (indexed colour is not kept)";
        return false;
    }
    if (depth == 0)
    {
        error = "the image " + path + " has samples of a type this editor does not keep";
        return false;
    }

    // The flag from the first opening still counts here, whatever the raw dataset says about its
    // colours.
    bool const cmyk = bands == 4 && (inks || IsCMYK(dataset.get(), bands));
    // One or two bands are grey and three or four are RGB, unless the bands are inks or a single
    // 1-bit band makes a bitmap. An even count without inks means that the last band is
    // transparency.
    PIFourCC mode = bands >= 3 ? kModeRGB : kModeGray;
    if (cmyk)
        mode = kModeCMYK;
    else if (depth == 1 && bands == 1)
        mode = kModeBitmap;
    bool const transparency = !cmyk && (bands == 2 || bands == 4);
    // Filled apart from the caller's content and moved over at the end, so a failed read leaves
    // the open document as it was.
    CDocumentContent read;
    read.mode = mode;
    read.transparency = transparency;
    read.resolution = ResolutionOf(dataset.get());
    read.pixels = CPixelPlanes(width, height, bands, depth);
    if (!ReadPlanes(dataset.get(), read.pixels))
    {
        error = "cannot read the pixels of " + path + ": " + LastGDALError("read error");
        return false;
    }
    char const* driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset.get()));
    Format const* known = driver != nullptr ? FormatOfDriver(driver) : nullptr;
    format = known != nullptr ? known->name : "";
    content = std::move(read);
    return true;
}

bool CImageFiles::Write(std::string const& path, CDocumentContent const& content, Format const& format, SaveOptions const& options, std::string& error)
{
    if (path.empty() || IsVirtualName(path))
    {
        error = "not a file name this editor saves to: " + path;
        return false;
    }
    if (content.pixels.IsEmpty())
    {
        error = "the document has no pixels";
        return false;
    }
    bool const tiff = std::strcmp(format.driver, "GTiff") == 0;
    bool const png = std::strcmp(format.driver, "PNG") == 0;
    int32_t const depth = content.Depth();
    // TIFF takes every combination that gets here. PNG takes grey or RGB at 8 or 16 bits and
    // bitmaps; the others take 8 bits alone. Refusing here keeps GDAL from quietly converting the
    // samples.
    if (!tiff && (depth == 32 || content.mode == kModeCMYK || content.mode == kModeLab || ((depth == 16 || depth == 1) && !png)))
    {
        error = std::string("the ") + format.name + " format cannot hold this document's mode and depth";
        return false;
    }

    RezIvur::BGDALDriverGuard const guard;
    GDALDriverH const memory = GDALGetDriverByName("MEM");
    GDALDriverH const driver = GDALGetDriverByName(format.driver);
    if (memory == nullptr || driver == nullptr)
    {
        error = std::string("GDAL has no ") + format.driver + " driver";
        return false;
    }
    int const width = content.Width();
    int const height = content.Height();
    int const bands = content.pixels.PlaneCount();
    // The in-memory dataset reads the document's own planes: saving copies no pixels first.
    Dataset const source(GDALCreate(memory, "", width, height, 0, TypeOf(depth), nullptr));
    if (!source)
    {
        error = "cannot hold the image for saving: " + LastGDALError("out of memory");
        return false;
    }
    for (int band = 1; band <= bands; ++band)
    {
        // GDAL counts bands from 1, the planes count from 0.
        if (!AddPlaneBand(source.get(), content.pixels.Plane(band - 1), TypeOf(depth)))
        {
            error = "cannot hold the image for saving: " + LastGDALError("write error");
            return false;
        }
    }
    // Transparency is the last plane, after the colours; without this mark a driver could take it
    // for one more plain channel.
    if (content.transparency)
        GDALSetRasterColorInterpretation(GDALGetRasterBand(source.get(), bands), GCI_AlphaBand);
    std::string const resolution = ResolutionText(content.resolution);
    GDALSetMetadataItem(source.get(), "TIFFTAG_XRESOLUTION", resolution.c_str(), nullptr);
    GDALSetMetadataItem(source.get(), "TIFFTAG_YRESOLUTION", resolution.c_str(), nullptr);
    // Unit 2 is the inch, so ResolutionOf reads the number back unscaled.
    GDALSetMetadataItem(source.get(), "TIFFTAG_RESOLUTIONUNIT", "2", nullptr);

    // CSLSetNameValue may move the list as it grows, so its result is assigned each time. The list
    // is ours to destroy, also on the early return below.
    char** creation = nullptr;
    if (tiff)
    {
        if (options.lzw)
            creation = CSLSetNameValue(creation, "COMPRESS", "LZW");
        creation = CSLSetNameValue(creation, "ENDIANNESS", options.littleEndian ? "LITTLE" : "BIG");
        if (depth == 1)
            creation = CSLSetNameValue(creation, "NBITS", "1");
        if (content.mode == kModeCMYK)
            creation = CSLSetNameValue(creation, "PHOTOMETRIC", "CMYK");
        else if (content.mode == kModeRGB)
            creation = CSLSetNameValue(creation, "PHOTOMETRIC", "RGB");
        else
            creation = CSLSetNameValue(creation, "PHOTOMETRIC", "MINISBLACK");
        // Unassociated means that the colour samples are not multiplied by alpha.
        if (content.transparency)
            creation = CSLSetNameValue(creation, "ALPHA", "UNASSOCIATED");
    }
    else if (png && depth == 1)
        creation = CSLSetNameValue(creation, "NBITS", "1");
    else if (std::strcmp(format.driver, "JPEG") == 0)
        creation = CSLSetNameValue(creation, "QUALITY", "90");

    std::string temporary;
    if (!MakeTemporaryName(path, temporary))
    {
        CSLDestroy(creation);
        error = "cannot write into the folder of " + path;
        return false;
    }
    CPLErrorReset();
    // FALSE allows the driver to make a near copy instead of failing over something it cannot hold
    // exactly.
    GDALDatasetH const written = GDALCreateCopy(driver, temporary.c_str(), source.get(), FALSE, creation, ReleaseWrittenBlocks, nullptr);
    CSLDestroy(creation);
    bool made = written != nullptr;
    if (made)
    {
        // Closing flushes the file; a failure then shows as an error raised while closing.
        CPLErrorReset();
        GDALClose(written);
        made = CPLGetLastErrorType() != CE_Failure && CPLGetLastErrorType() != CE_Fatal;
    }
    // Side files GDAL may leave (statistics) go with the temporary name.
    std::remove((temporary + ".aux.xml").c_str());
    if (!made)
    {
        // The target has not been touched yet, so dropping the temporary file leaves the earlier
        // image whole.
        std::remove(temporary.c_str());
        error = "cannot write " + path + ": " + LastGDALError("write error");
        return false;
    }
    // Done before the rename, so the target does not appear under its name with mkstemp's private
    // mode.
    GiveTargetMode(temporary, path);
    // Rename swaps the name in one step: other programs see either the old file or the finished
    // new one.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

} // namespace Host
