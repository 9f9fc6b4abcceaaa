#include "Host/Documents/CImageFiles.h"

#include "Platform/RezIvur/BFileReplacement.h"
#include "Platform/RezIvur/BFileSizeSignalBlock.h"
#include "Platform/RezIvur/BGDALDriverGuard.h"
#include "Platform/RezIvur/BRegularFile.h"

#include <gdal.h>
#include <cpl_conv.h>
#include <gdal_alg.h>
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

std::array<CImageFiles::Format, 5> const kFormats = {{
    {"GTiff", "TIFF", 'TIFF', "tif"},
    {"PNG", "PNG", 'PNGF', "png"},
    {"JPEG", "JPEG", 'JPEG', "jpg"},
    {"BMP", "BMP", 'BMPF', "bmp"},
    {"GIF", "CompuServe GIF", 'GFFr', "gif"},
}};

struct DatasetCloser
{
    void operator()(GDALDatasetH dataset) const
    {
        if (dataset != nullptr)
            GDALClose(dataset);
    }
};
using Dataset = std::unique_ptr<std::remove_pointer_t<GDALDatasetH>, DatasetCloser>;

std::string LastGDALError(char const* fallback)
{
    char const* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? std::string(message) : std::string(fallback);
}

// GDAL reads names that begin with "/vsi" through its virtual file systems (archives, network).
bool IsVirtualName(std::string const& path)
{
    return path.rfind("/vsi", 0) == 0;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int32_t DepthOf(GDALDataType type, GDALRasterBandH band)
{
    switch (type)
    {
    case GDT_Byte:
    {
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

GDALDataType TypeOf(int32_t depth)
{
    return depth == 16 ? GDT_UInt16 : depth == 32 ? GDT_Float32 : GDT_Byte;
}

// Pixels per inch from the TIFF-style tags GDAL reports (PNG and JPEG drivers give them too).
double ResolutionOf(GDALDatasetH dataset)
{
    char const* value = GDALGetMetadataItem(dataset, "TIFFTAG_XRESOLUTION", nullptr);
    if (value == nullptr)
        return 72.0;
    double resolution = CPLAtof(value);
    char const* unit = GDALGetMetadataItem(dataset, "TIFFTAG_RESOLUTIONUNIT", nullptr);
    if (unit != nullptr && std::strncmp(unit, "3", 1) == 0)
        resolution *= 2.54;
    return std::isfinite(resolution) && resolution > 0 ? resolution : 72.0;
}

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
    std::size_t const rowBytes = static_cast<std::size_t>(width) * pixels.BytesPerSample() * static_cast<std::size_t>(pixels.PlaneCount());
    std::size_t const blockRows = static_cast<std::size_t>(std::clamp(blockHeight, 1, height));
    std::size_t const blocks = std::max<std::size_t>(1, (std::size_t{32} << 20) / std::max<std::size_t>(rowBytes * blockRows, 1));
    int const strip = static_cast<int>(std::min<std::size_t>(blockRows * blocks, static_cast<std::size_t>(height)));
    for (int top = 0; top < height; top += strip)
    {
        int const rows = std::min(strip, height - top);
        for (int band = 1; band <= pixels.PlaneCount(); ++band)
        {
            std::size_t const offset = static_cast<std::size_t>(top) * static_cast<std::size_t>(width) * pixels.BytesPerSample();
            if (GDALRasterIO(GDALGetRasterBand(dataset, band), GF_Read, 0, top, width, rows, pixels.Plane(band - 1) + offset, width, rows, type, 0,
                             0) != CE_None)
                return false;
        }
        GDALFlushCache(dataset);
    }
    return true;
}

// A band of the in-memory dataset over the plane's own bytes (GDAL only reads them), whose rows
// lie `rowStride` bytes apart.
bool AddPlaneBand(GDALDatasetH dataset, uint8_t const* firstRow, std::size_t rowStride, GDALDataType type)
{
    char pointer[64] = {};
    int const length = CPLPrintPointer(pointer, const_cast<uint8_t*>(firstRow), static_cast<int>(sizeof pointer) - 1);
    pointer[std::clamp(length, 0, static_cast<int>(sizeof pointer) - 1)] = '\0';
    char** options = CSLSetNameValue(nullptr, "DATAPOINTER", pointer);
    options = CSLSetNameValue(options, "PIXELOFFSET", std::to_string(GDALGetDataTypeSizeBytes(type)).c_str());
    options = CSLSetNameValue(options, "LINEOFFSET", std::to_string(rowStride).c_str());
    CPLErr const added = GDALAddBand(dataset, type, options);
    CSLDestroy(options);
    return added == CE_None;
}

// Rows in a TIFF strip: about half a megabyte each, so that the strips are few and large enough to be
// compressed on several threads at once (GDAL's default of one row a strip for a wide image makes
// thousands of strips that one thread compresses in turn).
int RowsPerStrip(int width, int bands, int32_t depth, int height)
{
    constexpr std::size_t kStripBytes = std::size_t{512} << 10;
    std::size_t const rowBytes = std::max<std::size_t>(
        1, (static_cast<std::size_t>(width) * static_cast<std::size_t>(bands) * static_cast<std::size_t>(depth) + 7) / 8);
    return static_cast<int>(std::clamp<std::size_t>(kStripBytes / rowBytes, 1, static_cast<std::size_t>(std::max(height, 1))));
}

// GDAL keeps the blocks it writes in its cache until the file closes, which would hold a second
// copy of a large image; the copy lets go of the oldest blocks as it goes.
int CPL_STDCALL ReleaseWrittenBlocks(double, char const*, void*)
{
    constexpr GIntBig kCacheWhileSaving = GIntBig{16} << 20;
    while (GDALGetCacheUsed64() > kCacheWhileSaving && GDALFlushCacheBlock())
    {
    }
    return TRUE;
}


// GDAL's messages while a piece of work runs, kept instead of printed: a warning while pixels are
// decoded (libjpeg's "Premature end of JPEG file", a short strip) means the image is damaged.
class CollectedMessages
{
public:
    CollectedMessages() { CPLPushErrorHandlerEx(Collect, this); }
    ~CollectedMessages() { CPLPopErrorHandler(); }
    CollectedMessages(CollectedMessages const&) = delete;
    CollectedMessages& operator=(CollectedMessages const&) = delete;

    bool Any() const { return !m_first.empty(); }
    std::string const& First() const { return m_first; }
    bool AnyFailure() const { return !m_firstFailure.empty(); }
    std::string const& FirstFailure() const { return m_firstFailure; }

private:
    static void CPL_STDCALL Collect(CPLErr type, CPLErrorNum, char const* message)
    {
        auto* self = static_cast<CollectedMessages*>(CPLGetErrorHandlerUserData());
        if (self == nullptr || type < CE_Warning)
            return;
        std::string const text = message != nullptr && *message != '\0' ? message : "damaged data";
        if (self->m_first.empty())
            self->m_first = text;
        if (type >= CE_Failure && self->m_firstFailure.empty())
            self->m_firstFailure = text;
    }

    std::string m_first;
    std::string m_firstFailure;
};

// Sets a GDAL option for this thread while alive.
class ThreadOption
{
public:
    ThreadOption(char const* key, char const* value) : m_key(key)
    {
        char const* old = CPLGetThreadLocalConfigOption(key, nullptr);
        if (old != nullptr)
            m_old = old;
        m_had = old != nullptr;
        CPLSetThreadLocalConfigOption(key, value);
    }
    ~ThreadOption() { CPLSetThreadLocalConfigOption(m_key, m_had ? m_old.c_str() : nullptr); }
    ThreadOption(ThreadOption const&) = delete;
    ThreadOption& operator=(ThreadOption const&) = delete;

private:
    char const* m_key;
    std::string m_old;
    bool m_had = false;
};

// Images this small are read whatever their file holds.
constexpr double kAlwaysReadBytes = 1024.0 * 1024.0;

// How many times larger than its compressed data a block of pixels can be: the best each
// method does on a plain image, rounded up. A file declaring more than that holds less than its
// size says (a damaged or crafted file) and is refused before any pixels are allocated.
double MostExpansion(char const* driver, char const* compression)
{
    std::string const method = compression != nullptr ? Lower(compression) : std::string();
    if (std::strcmp(driver, "PNG") == 0)
        return 1100.0; // deflate: at most 1032 to 1
    if (std::strcmp(driver, "JPEG") == 0)
        return 4096.0;
    if (std::strcmp(driver, "BMP") == 0)
        return 256.0; // run lengths of at most 255
    if (std::strcmp(driver, "GIF") == 0)
        return 1400.0; // LZW: at most about 1365 to 1
    if (method.empty() || method == "none")
        return 1.0;
    if (method == "packbits")
        return 64.0;
    if (method == "lzw")
        return 1400.0;
    if (method == "deflate" || method == "zip")
        return 1100.0;
    if (method == "jpeg")
        return 4096.0;
    return 65536.0;
}

// The bytes of compressed data a TIFF's blocks hold, each checked to lie inside the file. False
// when a block points outside it.
bool TiffBlockBytes(GDALDatasetH dataset, int bands, double fileSize, double& held)
{
    held = 0.0;
    char const* interleave = GDALGetMetadataItem(dataset, "INTERLEAVE", "IMAGE_STRUCTURE");
    int const planes = interleave != nullptr && std::strcmp(interleave, "BAND") == 0 ? bands : 1;
    for (int band = 1; band <= planes; ++band)
    {
        GDALRasterBandH const handle = GDALGetRasterBand(dataset, band);
        int blockWidth = 0, blockHeight = 0;
        GDALGetBlockSize(handle, &blockWidth, &blockHeight);
        if (blockWidth < 1 || blockHeight < 1)
            return false;
        int const across = (GDALGetRasterXSize(dataset) + blockWidth - 1) / blockWidth;
        int const down = (GDALGetRasterYSize(dataset) + blockHeight - 1) / blockHeight;
        for (int y = 0; y < down; ++y)
            for (int x = 0; x < across; ++x)
            {
                char key[64];
                std::snprintf(key, sizeof key, "BLOCK_OFFSET_%d_%d", x, y);
                char const* offset = GDALGetMetadataItem(handle, key, "TIFF");
                std::snprintf(key, sizeof key, "BLOCK_SIZE_%d_%d", x, y);
                char const* size = GDALGetMetadataItem(handle, key, "TIFF");
                if (offset == nullptr || size == nullptr)
                    continue; // a block that is not there reads as empty
                double const start = CPLAtof(offset);
                double const length = CPLAtof(size);
                if (start < 0 || length < 0 || start + length > fileSize)
                    return false;
                held += length;
            }
    }
    held = std::min(held, fileSize);
    return true;
}

// Refuses a file that declares more pixels than its data can hold, before they are allocated.
bool HoldsWhatItDeclares(GDALDatasetH dataset, std::string const& path, int width, int height, int bands, int32_t depth,
                         std::string& error)
{
    VSIStatBufL status{};
    if (VSIStatL(path.c_str(), &status) != 0)
    {
        error = "cannot look at " + path;
        return false;
    }
    double const fileSize = static_cast<double>(status.st_size);
    double const declared = static_cast<double>(width) * height * bands * depth / 8.0;
    char const* driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset));
    double held = fileSize;
    if (std::strcmp(driver, "GTiff") == 0 && !TiffBlockBytes(dataset, bands, fileSize, held))
    {
        error = "the image " + path + " is damaged: its pixel data lies outside the file";
        return false;
    }
    char const* compression = GDALGetMetadataItem(dataset, "COMPRESSION", "IMAGE_STRUCTURE");
    if (declared > kAlwaysReadBytes && declared > held * MostExpansion(driver, compression) * 1.01 + 4096.0)
    {
        error = "the image " + path + " is damaged: a file of " + std::to_string(status.st_size) +
                " bytes cannot hold the " + std::to_string(width) + " x " + std::to_string(height) + " pixels it declares";
        return false;
    }
    return true;
}

// Whether a written TIFF is all there: every strip or tile lies inside the file and the last row
// of each band decodes. A TIFF's blocks are found from its directory, so this shows a short file
// without decoding the whole image again.
bool TiffIsWhole(GDALDatasetH written, std::string const& file, int bands)
{
    VSIStatBufL status{};
    double held = 0.0;
    if (VSIStatL(file.c_str(), &status) != 0 || !TiffBlockBytes(written, bands, static_cast<double>(status.st_size), held))
        return false;
    int const width = GDALGetRasterXSize(written);
    std::vector<double> row(static_cast<std::size_t>(width));
    for (int band = 1; band <= bands; ++band)
        if (GDALRasterIO(GDALGetRasterBand(written, band), GF_Read, 0, GDALGetRasterYSize(written) - 1, width, 1, row.data(), width, 1,
                         GDT_Float64, 0, 0) != CE_None)
            return false;
    return true;
}

// Whether the written file reads back whole: a TIFF has all its blocks; any other image decodes
// every band without a warning and, for a format that keeps the pixels exactly, to the same
// checksums as what was saved.
bool ReadsBackWhole(std::string const& file, GDALDriverH driver, GDALDatasetH source, bool exact)
{
    char const* const drivers[] = {GDALGetDriverShortName(driver), nullptr};
    ThreadOption const jpegWarnings("GDAL_ERROR_ON_LIBJPEG_WARNING", "TRUE");
    CollectedMessages const messages;
    Dataset const written(GDALOpenEx(file.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers, nullptr, nullptr));
    if (!written || GDALGetRasterXSize(written.get()) != GDALGetRasterXSize(source) ||
        GDALGetRasterYSize(written.get()) != GDALGetRasterYSize(source))
        return false;
    int const bands = GDALGetRasterCount(source);
    if (GDALGetRasterCount(written.get()) != bands)
        return false;
    if (std::strcmp(drivers[0], "GTiff") == 0)
        return TiffIsWhole(written.get(), file, bands) && !messages.Any();
    for (int band = 1; band <= bands; ++band)
    {
        GDALRasterBandH const back = GDALGetRasterBand(written.get(), band);
        int const sum = GDALChecksumImage(back, 0, 0, GDALGetRasterXSize(source), GDALGetRasterYSize(source));
        if (messages.Any())
            return false;
        if (exact && sum != GDALChecksumImage(GDALGetRasterBand(source, band), 0, 0, GDALGetRasterXSize(source), GDALGetRasterYSize(source)))
            return false;
    }
    return !messages.Any();
}

} // namespace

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
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return nullptr;
    std::string const extension = Lower(path.substr(dot + 1));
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
    // GDAL would wait on a FIFO and read a device without end.
    if (!RezIvur::BRegularFile::IsReadable(path, error))
    {
        error = "cannot open the image: " + error;
        return false;
    }
    RezIvur::BGDALDriverGuard const guard;
    std::vector<char const*> drivers;
    for (Format const& known : kFormats)
        drivers.push_back(known.driver);
    drivers.push_back(nullptr);
    ThreadOption const jpegWarnings("GDAL_ERROR_ON_LIBJPEG_WARNING", "TRUE");
    CPLErrorReset();
    Dataset dataset(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, drivers.data(), nullptr, nullptr));
    if (!dataset)
    {
        error = "cannot open the image " + path + ": " + LastGDALError("not an image in a format this editor reads");
        return false;
    }
    // GDAL shows a CMYK TIFF as RGBA; its raw form keeps the inks, as this editor does.
    char const* space = GDALGetMetadataItem(dataset.get(), "SOURCE_COLOR_SPACE", "IMAGE_STRUCTURE");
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
    if (!CDocumentContent::IsAcceptableSize(width, height) || bands < 1 || bands > 4)
    {
        error = "the image " + path + " has a size or band count this editor does not keep";
        return false;
    }
    GDALRasterBandH const first = GDALGetRasterBand(dataset.get(), 1);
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
    if (!HoldsWhatItDeclares(dataset.get(), path, width, height, bands, depth, error))
        return false;

    bool const cmyk = bands == 4 && (inks || IsCMYK(dataset.get(), bands));
    PIFourCC mode = bands >= 3 ? kModeRGB : kModeGray;
    if (cmyk)
        mode = kModeCMYK;
    else if (depth == 1 && bands == 1)
        mode = kModeBitmap;
    bool const transparency = !cmyk && (bands == 2 || bands == 4);
    CDocumentContent read;
    read.mode = mode;
    read.transparency = transparency;
    read.resolution = ResolutionOf(dataset.get());
    read.pixels = CPixelPlanes(width, height, bands, depth);
    CollectedMessages const messages;
    if (!ReadPlanes(dataset.get(), read.pixels) || messages.Any())
    {
        // A warning while decoding is data cut short or damaged: the picture would be partly made up.
        error = "cannot read the pixels of " + path + ": " + (messages.Any() ? messages.First() : LastGDALError("read error"));
        return false;
    }
    read.pixels.FromFileRange();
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
    // The in-memory dataset reads the document's own planes: saving copies no pixels first, but for
    // 16-bit ones, which the file holds at 0..65535.
    CPixelPlanes const planes = content.pixels.ToFileRange();
    Dataset const source(GDALCreate(memory, "", width, height, 0, TypeOf(depth), nullptr));
    if (!source)
    {
        error = "cannot hold the image for saving: " + LastGDALError("out of memory");
        return false;
    }
    for (int band = 1; band <= bands; ++band)
    {
        if (!AddPlaneBand(source.get(), planes.FirstRow(band - 1), planes.RowStride(band - 1), TypeOf(depth)))
        {
            error = "cannot hold the image for saving: " + LastGDALError("write error");
            return false;
        }
    }
    if (content.transparency)
        GDALSetRasterColorInterpretation(GDALGetRasterBand(source.get(), bands), GCI_AlphaBand);
    std::string const resolution = ResolutionText(content.resolution);
    GDALSetMetadataItem(source.get(), "TIFFTAG_XRESOLUTION", resolution.c_str(), nullptr);
    GDALSetMetadataItem(source.get(), "TIFFTAG_YRESOLUTION", resolution.c_str(), nullptr);
    GDALSetMetadataItem(source.get(), "TIFFTAG_RESOLUTIONUNIT", "2", nullptr);

    char** creation = nullptr;
    if (tiff)
    {
        if (options.lzw)
        {
            creation = CSLSetNameValue(creation, "COMPRESS", "LZW");
            creation = CSLSetNameValue(creation, "NUM_THREADS", "ALL_CPUS");
        }
        creation = CSLSetNameValue(creation, "BLOCKYSIZE", std::to_string(RowsPerStrip(width, bands, depth, height)).c_str());
        creation = CSLSetNameValue(creation, "ENDIANNESS", options.littleEndian ? "LITTLE" : "BIG");
        if (depth == 1)
            creation = CSLSetNameValue(creation, "NBITS", "1");
        if (content.mode == kModeCMYK)
            creation = CSLSetNameValue(creation, "PHOTOMETRIC", "CMYK");
        else if (content.mode == kModeRGB)
            creation = CSLSetNameValue(creation, "PHOTOMETRIC", "RGB");
        else
            creation = CSLSetNameValue(creation, "PHOTOMETRIC", "MINISBLACK");
        if (content.transparency)
            creation = CSLSetNameValue(creation, "ALPHA", "UNASSOCIATED");
    }
    else if (png && depth == 1)
        creation = CSLSetNameValue(creation, "NBITS", "1");
    else if (std::strcmp(format.driver, "JPEG") == 0)
        creation = CSLSetNameValue(creation, "QUALITY", "90");

    RezIvur::BFileReplacement target(path);
    if (!target.Open(error))
    {
        CSLDestroy(creation);
        error = "cannot save " + path + ": " + error;
        return false;
    }
    std::string const temporary = target.TemporaryPath();
    bool made = false;
    {
        // A full disk or a file-size limit shows as an error raised by the copy or by the close
        // that flushes it; none of them may be lost before it is looked at.
        RezIvur::BFileSizeSignalBlock const sizeSignal;
        CollectedMessages const messages;
        CPLErrorReset();
        GDALDatasetH const written = GDALCreateCopy(driver, temporary.c_str(), source.get(), FALSE, creation, ReleaseWrittenBlocks, nullptr);
        made = written != nullptr;
        if (made)
            GDALClose(written);
        made = made && CPLGetLastErrorType() != CE_Failure && CPLGetLastErrorType() != CE_Fatal;
        made = made && ReadsBackWhole(temporary, driver, source.get(), !(tiff && content.mode == kModeCMYK) && (tiff || png));
        if (!made)
            error = "cannot write " + path + ": " + (messages.AnyFailure() ? messages.FirstFailure() : std::string("the file did not read back whole"));
    }
    CSLDestroy(creation);
    // Side files GDAL may leave (statistics) go with the temporary name.
    std::remove((temporary + ".aux.xml").c_str());
    if (!made)
        return false;
    if (!target.Commit(error))
    {
        error = "cannot save " + path + ": " + error;
        return false;
    }
    return true;
}

} // namespace Host
