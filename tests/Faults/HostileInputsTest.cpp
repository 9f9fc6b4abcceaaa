// Files a careless or hostile user gives the editor: tiny images that declare huge rasters,
// images cut short, FIFOs and endless devices as scripts, settings, images and copy targets.
// Each ends at once with a clear message, within bounded memory, and leaves nothing behind.

#include "FaultEnvironment.h"

#include "Host/Editor/CHostEditor.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Engine/CRegistryFile.h"
#include "Host/Program/CScriptPlayer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>

namespace
{

using Host::CDocumentContent;
using Host::CImageFiles;

// ---- crafted files ----

void PutU16(std::string& out, uint32_t value)
{
    // Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutU32BigEndian(std::string& out, uint32_t value)
{
    // PNG stores its numbers high byte first, unlike the TIFF helpers above: 16384 becomes 00 00
    // 40 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Values are kept as 32 bits whatever the type; Tiff() packs them into two bytes for type 3 and
// four for anything else, and takes the entry's count from the length of the list.
struct TiffTag
{
    uint16_t id;
    uint16_t type; // 3 SHORT, 4 LONG
    std::vector<uint32_t> values;
};

// A little-endian TIFF of the tags (in ascending order), their long values after the directory,
// then `tail` bytes. Tag values may name kTail for the tail's offset.
constexpr uint32_t kTail = 0xFFFFFFFEu;

std::string Tiff(std::vector<TiffTag> tags, std::string const& tail)
{
    uint32_t const directory = 8;
    // Where the long values begin: the 8 byte header, a 2 byte entry count, 12 bytes for each
    // entry and the 4 byte link to a next directory. Twelve tags give 8 + 2 + 144 + 4 = 158.
    uint32_t extra = directory + 2 + 12 * static_cast<uint32_t>(tags.size()) + 4;
    uint32_t extraSize = 0;
    // A first pass only measures, because an entry may name the tail's offset before the long
    // values that precede the tail have been packed. Two lists of four shorts add 16 bytes, which
    // puts the tail at 158 + 16 = 174.
    for (TiffTag const& tag : tags)
    {
        uint32_t const bytes = static_cast<uint32_t>(tag.values.size()) * (tag.type == 3 ? 2 : 4);
        if (bytes > 4)
            extraSize += bytes;
    }
    uint32_t const tailOffset = extra + extraSize;
    std::string out = "II";
    PutU16(out, 42);
    PutU32(out, directory);
    PutU16(out, static_cast<uint32_t>(tags.size()));
    std::string data;
    for (TiffTag& tag : tags)
    {
        // Changes this function's own copy of the tags. Any value equal to kTail is replaced,
        // whichever tag holds it, so that number cannot be written as a plain value.
        for (uint32_t& value : tag.values)
            if (value == kTail)
                value = tailOffset;
        PutU16(out, tag.id);
        PutU16(out, tag.type);
        PutU32(out, static_cast<uint32_t>(tag.values.size()));
        std::string packed;
        for (uint32_t const value : tag.values)
            tag.type == 3 ? PutU16(packed, value) : PutU32(packed, value);
        // Must be the same limit as in the measuring pass, or the tail's offset would be wrong.
        // Two shorts take 4 bytes and stay in the entry; four take 8 and move out.
        if (packed.size() > 4)
        {
            // Taken before the append, so it points at the start of these values: 158 for the
            // first list of four shorts, 166 for the second.
            PutU32(out, extra + static_cast<uint32_t>(data.size()));
            data += packed;
        }
        else
        {
            // Short values stand at the left of the four byte field: the SHORT 5 becomes 05 00 00
            // 00.
            packed.resize(4, '\0');
            out += packed;
        }
    }
    // A zero link says that no further directory follows.
    PutU32(out, 0);
    return out + data + tail;
}

// 16384 x 16384 float RGBA (4 GiB of samples) in one strip at `offset`, `count` bytes long.
std::string HugeFloatTiff(uint32_t compression, uint32_t offset, uint32_t count, std::string const& tail)
{
    // Rows per strip (278) equals the height, so the whole raster hangs on one offset and one byte
    // count, and the caller chooses how these disagree with the file. Only 258 and 339, with one
    // short for each of the four channels, are stored after the directory.
    return Tiff({{256, 4, {16384}},
                 {257, 4, {16384}},
                 {258, 3, {32, 32, 32, 32}},
                 {259, 3, {compression}},
                 {262, 3, {2}},
                 {273, 4, {offset}},
                 {277, 3, {4}},
                 {278, 4, {16384}},
                 {279, 4, {count}},
                 {284, 3, {1}},
                 {338, 3, {2}},
                 {339, 3, {3, 3, 3, 3}}},
                tail);
}

uint32_t Crc32(std::string const& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char const byte : bytes)
    {
        crc ^= byte;
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in only when a one is shifted out. This is the CRC that PNG
        // uses; "123456789" gives 0xCBF43926.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutChunk(std::string& png, char const* type, std::string const& data)
{
    // The length counts the data alone, while the checksum covers the type and the data. The type
    // must have four characters, as exactly four are copied.
    PutU32BigEndian(png, static_cast<uint32_t>(data.size()));
    std::string const body = std::string(type, 4) + data;
    png += body;
    PutU32BigEndian(png, Crc32(body));
}

// A PNG declaring 16384 x 16384 RGBA whose data is one stored deflate block of a few bytes.
std::string HugePng()
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32BigEndian(header, 16384);
    PutU32BigEndian(header, 16384);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // Bit depth 8, colour type 6 (RGBA) and three zero method bytes complete the 13 bytes of the
    // header.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    PutChunk(png, "IHDR", header);
    // A filter byte and one RGBA pixel, where a single full row would need 1 + 16384 x 4 = 65537
    // bytes.
    std::string const raw("\x00\x01\x02\x03\x04", 5);
    // The two byte zlib header, then a byte that marks the block as the last one and as stored
    // without compression.
    std::string idat("\x78\x01\x01", 3);
    // A stored block gives its length and then the complement of it, both low byte first: 5 and
    // 0xFFFA.
    PutU16(idat, static_cast<uint32_t>(raw.size()));
    PutU16(idat, static_cast<uint32_t>(~raw.size() & 0xFFFF));
    idat += raw;
    // Adler-32, which closes a zlib stream. For the bytes 0 to 4, a ends at 11 and b at 25, so
    // 0x0019000B is written. With all checksums right, the file can only be refused for what it
    // declares against what it holds.
    uint32_t a = 1, b = 0;
    for (unsigned char const byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32BigEndian(idat, (b << 16) | a);
    PutChunk(png, "IDAT", idat);
    PutChunk(png, "IEND", "");
    // 73 bytes in all: 8 of signature, 25 for the header chunk, 28 for the data and 12 for the
    // end.
    return png;
}

CDocumentContent Noise(int32_t width, int32_t height)
{
    CDocumentContent content = CDocumentContent::Blank(width, height, 72, Host::kModeRGB, 8);
    // Noise hardly compresses, so the files made from it stay large and a cut takes away real
    // image data. The fixed seed makes them the same on each run.
    std::mt19937 noise(3);
    for (int32_t plane = 0; plane < 3; ++plane)
        for (int32_t at = 0; at < width * height; ++at)
            content.pixels.Plane(plane)[at] = static_cast<uint8_t>(noise());
    return content;
}

std::string SaveJpeg(std::string const& path, CDocumentContent const& content)
{
    std::string error;
    // A failed write gives an empty string, as a failed read does below; Put() turns that into a
    // failed case instead of testing an empty file.
    if (!CImageFiles::Write(path, content, *CImageFiles::FormatOfClass('JPEG'), {}, error))
        return {};
    return Faults::ReadBytes(path).value_or("");
}

// A small real JPEG whose frame header is made to declare 16384 x 16384.
std::string HugeJpeg(std::string const& scratch)
{
    std::string jpeg = SaveJpeg(scratch, Noise(8, 8));
    // Looks for the marker of a baseline frame. An empty string from a failed save finds none and
    // is passed on as empty.
    std::size_t const frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos || frame + 9 > jpeg.size())
        return {};
    // After the two marker bytes come a two byte length and one byte of precision, so the height
    // starts at 5 and the width at 7, high byte first: 40 00 is 16384. The check above keeps the
    // last of these bytes, at 8, inside the file.
    for (std::size_t at : {frame + 5, frame + 7})
    {
        jpeg[at] = '\x40';
        jpeg[at + 1] = '\x00';
    }
    return jpeg;
}

// ---- the image table ----

struct ImageCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    char const* name;
    char const* file;
    // Creates the file at `path` and may use `scratch` for a whole image it needs on the way.
    // False means the case could not be set up, which the tests report as a failure of their own.
    std::function<bool(std::string const& path, std::string const& scratch)> make;
};

bool Put(std::string const& path, std::string const& bytes)
{
    if (bytes.empty())
        return false;
    Faults::WriteBytes(path, bytes);
    return true;
}

std::vector<ImageCase> const& ImageCases()
{
    // Two ways to hang a reader stand beside the broken images: opening a FIFO waits for a writer
    // that never comes, and /dev/zero never reaches an end.
    static std::vector<ImageCase> const cases = {
        {"TiffStripPastTheEnd", "huge.tif",
         [](std::string const& p, std::string const&) { return Put(p, HugeFloatTiff(1, kTail, 0xFFFFFFF0u, std::string(42, '\0'))); }},
        {"TiffUncompressedStripOfFortyBytes", "huge.tif",
         [](std::string const& p, std::string const&) { return Put(p, HugeFloatTiff(1, kTail, 42, std::string(42, '\0'))); }},
        {"TiffLzwStripOfFortyBytes", "huge.tif",
         [](std::string const& p, std::string const&) { return Put(p, HugeFloatTiff(5, kTail, 42, std::string(42, '\x80'))); }},
        {"TiffWithoutItsStrip", "huge.tif", [](std::string const& p, std::string const&) { return Put(p, HugeFloatTiff(1, 0, 0, "")); }},
        {"PngOfSeventyBytes", "huge.png", [](std::string const& p, std::string const&) { return Put(p, HugePng()); }},
        {"JpegWithAHugeFrame", "huge.jpg", [](std::string const& p, std::string const& s) { return Put(p, HugeJpeg(s)); }},
        {"JpegCutShort", "cut.jpg",
         [](std::string const& p, std::string const& s) {
             // Three fifths are kept, 6000 bytes of 10000, so the header is whole and the image
             // data stops midway.
             std::string const whole = SaveJpeg(s, Noise(300, 300));
             return Put(p, whole.substr(0, whole.size() * 3 / 5));
         }},
        {"PngCutShort", "cut.png",
         [](std::string const& p, std::string const& s) {
             std::string error;
             // The format is passed explicitly, so it does not matter that the tests name the
             // scratch file with a JPEG ending.
             if (!CImageFiles::Write(s, Noise(300, 300), *CImageFiles::FormatOfClass('PNGF'), {}, error))
                 return false;
             std::string const whole = Faults::ReadBytes(s).value_or("");
             return Put(p, whole.substr(0, whole.size() * 3 / 5));
         }},
        {"Fifo", "fifo.tif", [](std::string const& p, std::string const&) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"DevZero", "zero.tif", [](std::string const& p, std::string const&) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
    };
    return cases;
}

// GoogleTest finds this by the argument's type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(ImageCase const& image, std::ostream* out)
{
    *out << image.name;
}

class HostileImages : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P(HostileImages, AreRefusedAtOnceWithAMessage)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const path = folder.File(GetParam().file);
    ASSERT_TRUE(GetParam().make(path, folder.File("scratch.jpg")));
    CDocumentContent content;
    std::string format, error;
    EXPECT_FALSE(CImageFiles::Read(path, content, format, error));
    EXPECT_NE(error.find(path), std::string::npos) << "the message names the file: " << error;
    // A refused image must not hand back a partly filled document.
    EXPECT_TRUE(content.pixels.IsEmpty());
}

// Reading in a child whose address space is bounded: an editor that allocated what the file
// declares would fail there (or abort) instead of refusing the file. Under the address
// sanitizer, which reserves more address space than any limit allows, the child's resident peak
// is measured instead.
TEST_P(HostileImages, NeedLittleMemory)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const path = folder.File(GetParam().file);
    // Made in the parent, before the fork, so the memory limit bears on the reading and not on
    // crafting the file.
    ASSERT_TRUE(GetParam().make(path, folder.File("scratch.jpg")));
    long peak = 0;
    // 256 MiB above what the child already uses. The declared 16384 x 16384 needs 4 GiB as float
    // RGBA, 1 GiB as 8 bit RGBA and 768 MiB as 8 bit RGB, so allocating any of them in full goes
    // past the limit.
    int const code = Faults::InChild([] { return Faults::kAddressSanitizer || Faults::LimitMemoryTo(std::size_t{256} << 20); },
                                     [&] {
                                         CDocumentContent content;
                                         std::string format, error;
                                         // Turned round so that a refusal is success: 0 when the
                                         // file is refused, 1 when it is read. A limit that could
                                         // not be set gives 125 and fails the test too.
                                         return CImageFiles::Read(path, content, format, error) ? 1 : 0;
                                     },
                                     20, &peak);
    EXPECT_EQ(code, 0) << "read (1), or ended by the memory limit or the time limit (-1)";
    // Linux counts this in kilobytes, so the bound is 1 GiB. It is the only bound on memory in a
    // sanitizer build, where no limit is set.
    EXPECT_LT(peak, 1024L * 1024L) << "kilobytes at the peak";
}

INSTANTIATE_TEST_SUITE_P(Crafted, HostileImages, ::testing::ValuesIn(ImageCases()),
                         [](::testing::TestParamInfo<ImageCase> const& param) { return std::string(param.param.name); });

// Large images that compress well are not mistaken for crafted ones.
TEST(HostileImagesBound, PlainLargeImagesStillOpen)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    // 4000 x 3000 is 12 million samples in files far smaller than that, so a check that compares
    // declared size with file size too strictly would fail here.
    CDocumentContent const plain = CDocumentContent::Blank(4000, 3000, 72, Host::kModeGray, 8);
    for (PIFourCC const format : {'TIFF', 'PNGF', 'JPEG'})
    {
        std::string const path = folder.File("plain." + std::string(CImageFiles::FormatOfClass(format)->extension));
        CImageFiles::SaveOptions options;
        options.lzw = true;
        std::string error, name;
        ASSERT_TRUE(CImageFiles::Write(path, plain, *CImageFiles::FormatOfClass(format), options, error)) << error;
        CDocumentContent read;
        EXPECT_TRUE(CImageFiles::Read(path, read, name, error)) << path << ": " << error;
        EXPECT_EQ(read.Width(), 4000);
    }
}

// ---- scripts, settings and copies ----

struct ProgramRun
{
    // Stays -1 when the program does not start or does not end in time, and a crash gives the
    // same, so no real exit code is mistaken for either.
    int code = -1;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(QStringList const& arguments, QStringList const& environment = {})
{
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Splits at the first equals sign only: A=b=c sets A to b=c. A variable that is already in the
    // environment is replaced.
    for (QString const& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    program.setProcessEnvironment(variables);
    program.start(ORVELLA_HOST_PROGRAM, arguments);
    ProgramRun run;
    // Long enough for a sanitizer build on a loaded machine; a hang still ends the run.
    if (!program.waitForFinished(90000))
    {
        // The second wait lets the killed process end before its QProcess object is destroyed.
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = program.readAllStandardOutput().toStdString();
    run.err = program.readAllStandardError().toStdString();
    return run;
}

TEST(HostileScripts, FifosDevicesAndMissingScriptsEndAtOnceAndLeaveNoOutputFolder)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_EQ(::mkfifo(folder.File("script.json").c_str(), 0644), 0);
    // The run gets this as its TMPDIR, so an output folder it makes and forgets shows up in a
    // folder that is otherwise empty.
    std::string const temporary = folder.File("tmp");
    ASSERT_EQ(::mkdir(temporary.c_str(), 0755), 0);
    std::string const settings = folder.File("settings");
    for (std::string const& script : {folder.File("script.json"), std::string("/dev/zero"), folder.File("missing.json")})
    {
        SCOPED_TRACE(script);
        ProgramRun const run = RunProgram({"run", QString::fromStdString(script), "--settings", QString::fromStdString(settings)},
                                   {"TMPDIR=" + QString::fromStdString(temporary)});
        // An unreadable script ends with 2, while a step that fails inside a script that was read
        // ends with 1, as in the next test.
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find("cannot read the script " + script), std::string::npos) << run.err;
        EXPECT_TRUE(Faults::Names(temporary).empty()) << "an empty output folder was left";
    }
    // The test itself makes only the FIFO and tmp; settings comes from the runs, and the missing
    // script must not have been created.
    EXPECT_EQ(Faults::Names(folder.Path()), (std::vector<std::string>{"script.json", "settings", "tmp"}));
}

TEST(HostileScripts, ACopyOntoAFifoIsRefusedAtOnce)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    Faults::WriteBytes(folder.File("source.tfw"), "1\n0\n0\n-1\n0\n0\n");
    ASSERT_EQ(::mkfifo(folder.File("target.tfw").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(folder.File("source-fifo.tfw").c_str(), 0644), 0);
    Faults::WriteBytes(folder.File("script.json"), R"([{"copy": "source.tfw", "to": "target.tfw"}])");
    Faults::WriteBytes(folder.File("from-fifo.json"), R"([{"copy": "source-fifo.tfw", "to": "new.tfw"}])");
    // One script copies onto a FIFO, the other from one. A plain open would wait for the other end
    // in both directions, so each is tried.
    for (char const* script : {"script.json", "from-fifo.json"})
    {
        SCOPED_TRACE(script);
        ProgramRun const run = RunProgram({"run", QString::fromStdString(folder.File(script)), "--output", QString::fromStdString(folder.File("out")),
                                    "--settings", QString::fromStdString(folder.File("settings"))});
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(Faults::ReadBytes(folder.File("new.tfw")).has_value());
}

std::string SettingsFile(std::string const& folder)
{
    return Host::CRegistryFile::PathIn(folder);
}

TEST(HostileSettings, AFifoOrAnUnreadableFileIsLeftAsItIs)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const settings = folder.File("settings");
    ASSERT_EQ(::mkdir(settings.c_str(), 0777), 0);
    // mkdir's mode is cut down by the umask, chmod's is not. The other user needs to write here,
    // otherwise the file could not be moved aside in any case and the last check would prove
    // nothing.
    ASSERT_EQ(::chmod(settings.c_str(), 0777), 0);
    ASSERT_EQ(::mkfifo(SettingsFile(settings).c_str(), 0644), 0);
    {
        // The block ends the engine before the folder is listed, so whatever it writes on its way
        // out is seen as well.
        Host::CHostEditor engine;
        EXPECT_FALSE(engine.UseSettingsFolder(settings));
    }
    EXPECT_EQ(Faults::Names(settings), std::vector<std::string>{"DescriptorRegistry.dat"});
    // The FIFO must go first: writing the next file to the same path would open it and wait for a
    // reader.
    ASSERT_EQ(::unlink(SettingsFile(settings).c_str()), 0);

    // A whole settings file its user may not read (the administrator reads every file, so the
    // engine runs as another user).
    Faults::WriteBytes(SettingsFile(settings), std::string(Host::CRegistryFile::Encode({}).data(), Host::CRegistryFile::Encode({}).size()));
    ASSERT_EQ(::chmod(SettingsFile(settings).c_str(), 0), 0);
    // The child gives 0 when the settings are refused, 1 when they are accepted and 125 when it
    // could not change its user.
    int const code = Faults::InChild(Faults::BecomeUnprivileged, [&] {
        Host::CHostEditor engine;
        return engine.UseSettingsFolder(settings) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Faults::Names(settings), std::vector<std::string>{"DescriptorRegistry.dat"}) << "an unreadable file was moved aside";
}

TEST(HostileSettings, ACorruptFileIsKeptAsideWithoutReplacingAnEarlierOne)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const file = SettingsFile(folder.Path());
    // Takes the first name for a file set aside, so the two corrupt files below have to find
    // others.
    Faults::WriteBytes(file + ".bad", "the first corrupt file");
    for (char const* corrupt : {"second", "third"})
    {
        Faults::WriteBytes(file, corrupt);
        // A new engine for each round, as if the editor were started twice; the second round must
        // step over both .bad and .bad.1.
        Host::CHostEditor engine;
        EXPECT_FALSE(engine.UseSettingsFolder(folder.Path()));
    }
    EXPECT_EQ(Faults::ReadBytes(file + ".bad"), "the first corrupt file");
    EXPECT_EQ(Faults::ReadBytes(file + ".bad.1"), "second");
    EXPECT_EQ(Faults::ReadBytes(file + ".bad.2"), "third");
    // The corrupt file is moved and not copied, so its own name is free again.
    EXPECT_FALSE(Faults::ReadBytes(file).has_value());
}

TEST(HostileSettings, AnEndlessFileIsNotReadWhole)
{
    Faults::Folder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string const file = SettingsFile(folder.Path());
    ASSERT_EQ(::symlink("/dev/zero", file.c_str()), 0);
    Host::CRegistryFile::Entries entries;
    // Unreadable and not corrupt: a file that was never read whole cannot be judged by its
    // content.
    EXPECT_EQ(Host::CRegistryFile::Read(file, entries), Host::CRegistryFile::ELoad::eUnreadable);
    // Longer than any settings file may be: refused before it is read.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    // The link had to be removed before this, since open follows links and would have opened the
    // device instead of making a file.
    int const descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    // Just one byte over the limit. Growing the file this way writes no data, so the test stays
    // quick however large the limit is.
    ASSERT_EQ(::ftruncate(descriptor, static_cast<off_t>(Host::CRegistryFile::kMaxFileSize) + 1), 0);
    ::close(descriptor);
    EXPECT_EQ(Host::CRegistryFile::Read(file, entries), Host::CRegistryFile::ELoad::eUnreadable);
}

} // namespace
