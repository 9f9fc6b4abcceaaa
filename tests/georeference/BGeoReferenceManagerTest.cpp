/*
 * Checks how BGeoReferenceManager finds a reader or writer, whether from a given type, from the
 * file extension or by trying readers in turn, and how each route reports failure. The tests write
 * small TAB, TIFF, world and header files into the fixture's folder, hand them to the manager and
 * examine the BGeoReference that comes back. To notice a failed read that leaves partial results,
 * the caller's georeference is filled from Previous() beforehand and compared with it afterwards.
 * Where the source of a refusal matters, Catch keeps the exception so that its location shows
 * whether the manager or a format class threw it.
 */
#include "georeference/BGeoReferenceManager.h"

#include "georeference/BGeoReferenceNotSupportedException.h"
#include "georeference/BRefWLD.h"

#include "support/GdalRefTestSupport.h"
#include "support/TextRefPlatformSupport.h"
#include "support/TextRefTestSupport.h"

#include "Platform/RezIvur/BFileAccessException.h"
#include "Platform/RezIvur/BFileContentNotValidException.h"
#include "Platform/RezIvur/BFileNotFoundException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidCoordSysException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidReferenceFileException.h"
#include "Platform/RezIvur/BGeoReferenceInvalidTransformException.h"
#include "Platform/RezIvur/BLogger.h"
#include "Platform/RezIvur/BUnsupportedFileTypeException.h"

#include "tests/Faults/FaultEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using GeoReferenceManager::BGeoReferenceManager;
using GeoReferenceManager::BGeoReferenceNotSupportedException;
using RezIvur::BGeoReference;
using RezIvur::BString;
using RezIvur::EReferenceType;
using TextRefTest::Catch;
using namespace GdalRefTest;

namespace
{

constexpr RezIvur::EMathTransformType kAffine = RezIvur::kAffineTransform;

// Ends with a newline, so point lines and a CoordSys clause can be appended directly to make a
// whole TAB file.
constexpr char kTabHeader[] = "!table\n!version 300\nDefinition Table\n  File \"image.tif\"\n  Type \"RASTER\"\n";
// Map coordinates come first, then pixel coordinates. Ten pixels right adds 300 and ten pixels
// down subtracts 300, so the points describe 30 units per pixel with y falling. Three points not
// on one line are just enough to fix an affine transform.
constexpr char kThreePoints[] = "  (500000, 4000000) (0, 0) Label \"a\",\n  (500300, 4000000) (10, 0) Label \"b\",\n"
                                "  (500000, 3999700) (0, 10) Label \"c\"\n";
// Transverse Mercator with central meridian 15, scale 0.9996 and false easting 500000, which are
// the parameters of UTM zone 33 north.
constexpr char kUtmClause[] = "CoordSys Earth Projection 8, 104, \"m\", 15, 0, 0.9996, 500000, 0\n";
// A clause that is present but cannot be parsed. That is a different case from leaving the clause
// out, which the extension read accepts without an exception.
constexpr char kUnreadableClause[] = "CoordSys Nonsense Projection 999\n";

// GoogleTest builds a new fixture for each test, so each has its own m_folder object. Path gives
// the name for direct file access and File the same name as the BString the manager takes.
class BGeoReferenceManagerTest : public ::testing::Test
{
protected:
    std::string Path(std::string const& name) const { return m_folder.Path(name); }
    BString File(std::string const& name) const { return m_folder.File(name); }

    BString WriteFile(std::string const& name, std::string const& contents) const
    {
        TextRefTest::WriteBytes(Path(name), contents);
        return File(name);
    }

    // The geotransform is in GDAL's order: x origin, x step, x skew, y origin, y skew, y step.
    // WithAffine and AffineOf use another order, with the x scale at index 0 and the x offset at
    // index 2, so the two kinds of list cannot be swapped.
    BString MakeTiff(std::string const& name, GeoTransform const& gt) const
    {
        TiffSpec spec;
        spec.geoTransform = gt;
        spec.projection = WktOf("EPSG:32633");
        // The qualified name is needed because this member hides the helper of the same name.
        // EXPECT is used since an ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(GdalRefTest::MakeTiff(Path(name), spec));
        return File(name);
    }

    // A georeference the caller already holds, to see whether a call touched it.
    static BGeoReference Previous()
    {
        // Maps pixel (x, y) to (2x + 10, -2y + 20), values that the files read in these tests do
        // not produce. Each call builds an equal new object, so comparing with Previous() compares
        // contents.
        BGeoReference ref = WithAffine({2, 0, 10, 0, -2, 20});
        ref.SetCoordSys(Epsg("4326"));
        return ref;
    }

    TextRefTest::Folder m_folder;
};

// The same ref goes through all the failing calls, so the one comparison at the end covers every
// one of them.
TEST_F(BGeoReferenceManagerTest, TypedReadChecksTheNameThenTheFileThenTheType)
{
    BString const existing = WriteFile("any.dat", "text");
    BString const missing = File("missing.tab");
    BGeoReference ref = Previous();

    // The type is kReferenceNone as well, yet the complaint is about the name, so the name is
    // checked first.
    auto const empty = Catch<RezIvur::BFileNotFoundException>(
        [&] { BGeoReferenceManager::Read(RezIvur::kReferenceNone, BString(), ref, 10, 10, kAffine, 3); });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetLocation(), BString(L"BGeoReferenceManager::Read"));
    EXPECT_EQ(empty->GetDetails(), BString(L"No file specified."));

    // The answer is the same with and without a format named, which shows that existence is
    // checked before the type is looked at.
    for (EReferenceType const type : {RezIvur::kReferenceNone, RezIvur::kReferenceTAB})
    {
        auto const absent = Catch<RezIvur::BFileNotFoundException>(
            [&] { BGeoReferenceManager::Read(type, missing, ref, 10, 10, kAffine, 3); });
        ASSERT_TRUE(absent);
        EXPECT_EQ(absent->GetDetails(), L"File <" + missing + L"> does NOT exist.");
    }

    // The file exists here, so the type is the one thing left to refuse. The plain numbers are
    // cast because the call takes the enum.
    for (int const type : {0, 5, 6, 8, 10, 11, 15})
    {
        SCOPED_TRACE(type);
        auto const unsupported = Catch<RezIvur::BUnsupportedFileTypeException>([&] {
            BGeoReferenceManager::Read(static_cast<EReferenceType>(type), existing, ref, 10, 10, kAffine, 3);
        });
        ASSERT_TRUE(unsupported);
        EXPECT_EQ(unsupported->GetLocation(), BString(L"BGeoReferenceManager::Read"));
        EXPECT_EQ(unsupported->GetDetails(), L"File <" + existing + L"> is not a supported reference file.");
    }

    // This type does reach a format class: the location is BrefDOQQ::Read, and the manager lets
    // that exception through unchanged.
    auto const doq = Catch<BGeoReferenceNotSupportedException>(
        [&] { BGeoReferenceManager::Read(RezIvur::kReferenceDOQ, existing, ref, 10, 10, kAffine, 3); });
    ASSERT_TRUE(doq);
    EXPECT_EQ(doq->GetLocation(), BString(L"BrefDOQQ::Read"));
    EXPECT_EQ(doq->GetDetails(), BString(L"This version of Read is not yet supported"));
    EXPECT_TRUE(ref == Previous());
}

// What the bundle relies on: 3 throws both kinds of failure, 1 leaves an unreadable system out
// and still throws transform failures, 0 throws neither.
TEST_F(BGeoReferenceManagerTest, FlagsWordDecidesWhichFailuresAreThrown)
{
    // Both files carry the unreadable clause, so a coordinate system failure is possible in every
    // case. They differ in the points: three settle an affine transform, one cannot.
    BString const goodPoints = WriteFile("points.tab", std::string(kTabHeader) + kThreePoints + kUnreadableClause);
    BString const onePoint =
        WriteFile("one.tab", std::string(kTabHeader) + "  (1, 2) (3, 4) Label \"only\"\n" + kUnreadableClause);

    struct Case
    {
        BString file;
        unsigned int flags;
        char const* thrown; // empty: read without an exception
        bool points;
        bool transform;
    };
    // With onePoint both failures are possible. Flags 3 report the coordinate system, so that
    // check comes before the transform; flags 1 pass over it and the transform failure surfaces;
    // flags 0 return normally with the point kept and no transform.
    Case const cases[] = {
        {goodPoints, 3, "coordinate system", false, false}, {goodPoints, 1, "", true, true},
        {goodPoints, 0, "", true, true},                    {onePoint, 3, "coordinate system", false, false},
        {onePoint, 1, "transform", false, false},           {onePoint, 0, "", true, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.file.ToUtf8() + " flags " + std::to_string(c.flags));
        BGeoReference ref = Previous();
        std::string thrown;
        // The two catch clauses record which failure arrived. An exception of another type leaves
        // the test body, and GoogleTest reports it as a failure.
        try
        {
            BGeoReferenceManager::Read(RezIvur::kReferenceTAB, c.file, ref, 11, 11, kAffine, c.flags);
        }
        catch (RezIvur::BGeoReferenceInvalidCoordSysException const&)
        {
            thrown = "coordinate system";
        }
        catch (RezIvur::BGeoReferenceInvalidTransformException const&)
        {
            thrown = "transform";
        }
        EXPECT_EQ(thrown, c.thrown);
        // After an exception the points and transform columns have no meaning, so the case ends
        // once the caller's value is compared.
        if (!thrown.empty())
        {
            EXPECT_TRUE(ref == Previous()) << "a failed read changed the caller's georeference";
            continue;
        }
        EXPECT_EQ(ref.HasPointPairs(), c.points);
        EXPECT_EQ(ref.HasMathTransform(), c.transform);
        // Previous() had a coordinate system, so its absence shows that a successful read replaces
        // the old one even when the file's own system was left out.
        EXPECT_FALSE(ref.HasCoordSys());
    }
}

TEST_F(BGeoReferenceManagerTest, TypedReadDispatchesByType)
{
    BString const tab = WriteFile("utm.tab", std::string(kTabHeader) + kThreePoints + kUtmClause);
    BString const tiff = MakeTiff("utm.tif", {500000, 30, 0, 4000000, 0, -30});

    BGeoReference fromTab;
    BGeoReferenceManager::Read(RezIvur::kReferenceTAB, tab, fromTab, 11, 11, kAffine, 3);
    EXPECT_EQ(fromTab.GetPointPairVector().size(), 3u);
    EXPECT_TRUE(fromTab.HasCoordSys());

    BGeoReference fromTiff;
    // The TIFF's x origin of 500000 has to come out at index 2 of the affine, and its EPSG:32633
    // projection as an equal coordinate system.
    BGeoReferenceManager::Read(RezIvur::kReferenceGeoTIFF, tiff, fromTiff, 8, 8, kAffine, 3);
    Affine const affine = AffineOf(fromTiff);
    EXPECT_DOUBLE_EQ(affine[2], 500000);
    ASSERT_TRUE(fromTiff.HasCoordSys());
    EXPECT_TRUE(*fromTiff.GetCoordSys() == *Epsg("32633"));

    // The wrong reader for the file: the GeoTIFF reader on a TAB file.
    BGeoReference ref = Previous();
    // Flags 0 silence coordinate system and transform failures, but not a file of the wrong
    // format.
    EXPECT_THROW(BGeoReferenceManager::Read(RezIvur::kReferenceGeoTIFF, tab, ref, 8, 8, kAffine, 0),
                 RezIvur::BGeoReferenceInvalidReferenceFileException);
    EXPECT_TRUE(ref == Previous());
}

TEST_F(BGeoReferenceManagerTest, TypedSaveWithoutAWriterWritesNothing)
{
    BGeoReference const ref = WithAffine({30, 0, 500000, 0, -30, 4000000});
    // For these types Save returns without an exception and without a file, so a caller gets no
    // sign that nothing was written.
    for (int const type : {0, 5, 6, 8, 11})
    {
        SCOPED_TRACE(type);
        BGeoReferenceManager::Save(static_cast<EReferenceType>(type), File("out.ref"), ref, 10, 10, File("i.tif"), 3);
        EXPECT_FALSE(TextRefTest::Exists(Path("out.ref")));
    }

    // These two types are refused aloud instead. The location names the format class, so the
    // manager did dispatch to it.
    struct Refusal
    {
        EReferenceType type;
        wchar_t const* location;
        wchar_t const* details;
    };
    for (Refusal const& r : {Refusal{RezIvur::kReferenceDOQ, L"BrefDOQQ::Write", L"Writing of DOQQ file types is not supported."},
                             Refusal{RezIvur::kReferenceKAP, L"BRefKAP::Write", L"Writing of KAP file types is not supported."}})
    {
        auto const thrown = Catch<BGeoReferenceNotSupportedException>(
            [&] { BGeoReferenceManager::Save(r.type, File("out.ref"), ref, 10, 10, File("i.tif"), 3); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->GetLocation(), BString(r.location));
        EXPECT_EQ(thrown->GetDetails(), BString(r.details));
        EXPECT_FALSE(TextRefTest::Exists(Path("out.ref")));
    }

    // As in the typed read, the name is checked before the type. This message has no full stop,
    // while the typed Read's message has one, and the comparison is exact.
    auto const empty = Catch<RezIvur::BFileNotFoundException>(
        [&] { BGeoReferenceManager::Save(RezIvur::kReferenceNone, BString(), ref, 10, 10, File("i.tif"), 3); });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetLocation(), BString(L"BGeoReferenceManager::Save"));
    EXPECT_EQ(empty->GetDetails(), BString(L"No file specified"));
}

TEST_F(BGeoReferenceManagerTest, FailedSaveLogsOneDebugLineAndPassesTheWritersException)
{
    BString const file = File("nothing.tab");
    BGeoReference const ref = WithAffine({30, 0, 500000, 0, -30, 4000000});
    // Must exist before Save is called, since the log line is written during that call.
    TextRefTest::LogCapture log;

    // No size, so no corner points: the TAB writer's own failure.
    auto const thrown = Catch<RezIvur::BGeoReferenceInvalidReferenceFileException>(
        [&] { BGeoReferenceManager::Save(RezIvur::kReferenceTAB, file, ref, 0, 0, File("image.tif"), 3); });
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->GetLocation(), BString(L"BRefTAB::Write"));

    std::vector<std::string> const debug = log.At(RezIvur::kLogDebug);
    ASSERT_EQ(debug.size(), 1u);
    // The text is searched for rather than compared whole, so whatever surrounds it in the line
    // does not matter. It must hold both the file name and the full message of the exception the
    // caller also receives.
    EXPECT_NE(debug[0].find("BGeoReferenceManager::Save Attempting to save <" + file.ToUtf8() +
                            "> threw the following exception : " + thrown->GetDetailedMessage().ToUtf8()),
              std::string::npos)
        << debug[0];
    EXPECT_FALSE(TextRefTest::Exists(Path("nothing.tab")));
}

TEST_F(BGeoReferenceManagerTest, ExtensionReadPicksTheReaderByTheLowerCasedExtension)
{
    GeoTransform const gt{500000, 30, 0, 4000000, 0, -30};
    // Upper case and the longer spelling must both lead to the GeoTIFF reader.
    for (std::string const& name : {std::string("UPPER.TIF"), std::string("long.tiff")})
    {
        SCOPED_TRACE(name);
        BGeoReference ref;
        BGeoReferenceManager::Read(MakeTiff(name, gt), ref, 8, 8, kAffine);
        EXPECT_DOUBLE_EQ(AffineOf(ref)[0], 30);
        EXPECT_TRUE(ref.HasCoordSys());
    }

    BGeoReference tab;
    // The file has no CoordSys clause. This overload takes no flags, and a missing system does not
    // make it throw.
    BGeoReferenceManager::Read(WriteFile("points.TAB", std::string(kTabHeader) + kThreePoints), tab, 11, 11, kAffine);
    EXPECT_EQ(tab.GetPointPairVector().size(), 3u);

    // Shared by all the failing reads below and compared once at the end.
    BGeoReference ref = Previous();
    auto const noName = Catch<RezIvur::BFileNotFoundException>([&] { BGeoReferenceManager::Read(BString(), ref, 8, 8, kAffine); });
    ASSERT_TRUE(noName);
    EXPECT_EQ(noName->GetDetails(), BString(L"No file specified"));
    // The file exists, so the exception comes from the name alone, although its type is the one
    // used for a file that is not found.
    auto const noExtension = Catch<RezIvur::BFileNotFoundException>(
        [&] { BGeoReferenceManager::Read(WriteFile("noextension", "x"), ref, 8, 8, kAffine); });
    ASSERT_TRUE(noExtension);
    EXPECT_EQ(noExtension->GetDetails(), BString(L"File Extension isn't valid"));

    // A reader that does not recognise the file.
    BString const notTab = WriteFile("plain.tab", "just text\n");
    auto const unsupported =
        Catch<RezIvur::BUnsupportedFileTypeException>([&] { BGeoReferenceManager::Read(notTab, ref, 8, 8, kAffine); });
    ASSERT_TRUE(unsupported);
    EXPECT_EQ(unsupported->GetDetails(), L"File <" + notTab + L"> is not a supported reference file.");

    // A reader that recognises the file but finds nothing to georeference with.
    TiffSpec spec;
    // A NaN origin leaves no usable transform, and no projection or control points are set here.
    // The TIFF itself is still valid, which is why the exception differs from the one for
    // plain.tab.
    spec.geoTransform = GeoTransform{std::nan(""), 30, 0, 4000000, 0, -30};
    ASSERT_TRUE(GdalRefTest::MakeTiff(Path("nan.tif"), spec));
    BString const degenerate = File("nan.tif");
    auto const empty =
        Catch<RezIvur::BFileContentNotValidException>([&] { BGeoReferenceManager::Read(degenerate, ref, 8, 8, kAffine); });
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetDetails(), L"File <" + degenerate + L"> does not contain any valid referencing information.");
    EXPECT_TRUE(ref == Previous());
}

// Every reader, GDAL's too, would wait on a FIFO for a writer: both reads refuse a file that is
// not a regular one before any reader opens it. Each is tried first in a child with bounded time,
// so that a read that waits fails the test instead of hanging it.
TEST_F(BGeoReferenceManagerTest, ReadsRefuseFifosAndDevicesBeforeAnyReader)
{
    // The names end in extensions that have readers, so the read by extension cannot refuse them
    // for their names. The link leads to a device, which shows that the target of a link is what
    // gets checked.
    ASSERT_EQ(::mkfifo(Path("fifo.tfw").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(Path("fifo.tif").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", Path("zero.tab").c_str()), 0);
    using Reading = std::function<void(BString const&, BGeoReference&)>;
    // Wraps both overloads in one signature so that each file is tried through each. The typed
    // read gets the same type for all three files, so its refusal does not depend on the type
    // fitting the file.
    std::vector<std::pair<char const*, Reading>> const reads = {
        {"by type", [](BString const& file, BGeoReference& ref) {
             BGeoReferenceManager::Read(RezIvur::kReferenceNone, file, ref, 10, 10, kAffine, 3);
         }},
        {"by extension", [](BString const& file, BGeoReference& ref) { BGeoReferenceManager::Read(file, ref, 10, 10, kAffine); }},
    };
    for (char const* name : {"fifo.tfw", "fifo.tif", "zero.tab"})
    {
        for (auto const& [how, read] : reads)
        {
            SCOPED_TRACE(std::string(name) + " " + how);
            // The child can hand back only a number, so it turns the expected exception into 0 and
            // anything else into 1. The 20 bounds its time.
            int const code = Faults::InChild([] { return true; },
                                             [&] {
                                                 BGeoReference ref;
                                                 return Catch<RezIvur::BFileAccessException>([&] { read(File(name), ref); }) ? 0 : 1;
                                             },
                                             20);
            // Has to stop the test here: the same read is repeated below in this process, where
            // nothing would end a wait.
            ASSERT_EQ(code, 0) << "not refused (1), or ended by the time limit (-1)";
            BGeoReference ref = Previous();
            // Repeated in the parent because the exception's text and the state of ref cannot be
            // taken from the child.
            auto const refused = Catch<RezIvur::BFileAccessException>([&] { read(File(name), ref); });
            ASSERT_TRUE(refused);
            // For the link, the message names the path the caller gave and not /dev/zero.
            EXPECT_EQ(refused->GetDetails(), BString::FromUtf8(Path(name) + " is not a regular file"));
            EXPECT_TRUE(ref == Previous());
        }
    }
}

TEST_F(BGeoReferenceManagerTest, ExtensionSavePicksTheQuietWriter)
{
    BGeoReference const ref = WithAffine({30, 0, 500000, 0, -30, 4000000});
    BGeoReferenceManager::Save(File("a.TFW"), ref, 10, 10, File("a.tif"));
    BGeoReference back;
    // Reads back through the world file reader directly, so the check does not depend on the
    // manager's own choice of reader.
    ASSERT_TRUE(GeoReferenceManager::BRefWLD::Read(File("a.TFW"), back));
    EXPECT_DOUBLE_EQ(AffineOf(back)[2], 500000);

    // The .jgw name is refused even with a usable affine, although TryOpeningForRead does read a
    // world file under such a name.
    for (std::string const& name : {std::string("a.jgw"), std::string("a.tab")})
    {
        SCOPED_TRACE(name);
        // A TAB needs points or a transform; an empty georeference is refused as well.
        BGeoReference const what = name == "a.tab" ? BGeoReference() : ref;
        // The typed Save passes on the TAB writer's own exception. This overload reports an
        // unsupported file type under its own location instead, and leaves no file.
        auto const thrown = Catch<RezIvur::BUnsupportedFileTypeException>(
            [&] { BGeoReferenceManager::Save(File(name), what, 10, 10, File("a.tif")); });
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->GetLocation(), BString(L"BGeoReferenceManager::Save"));
        EXPECT_FALSE(TextRefTest::Exists(Path(name)));
    }
    auto const noExtension = Catch<RezIvur::BFileNotFoundException>(
        [&] { BGeoReferenceManager::Save(File("noextension"), ref, 10, 10, File("a.tif")); });
    ASSERT_TRUE(noExtension);
    EXPECT_EQ(noExtension->GetDetails(), BString(L"File Extension isn't valid"));
}

TEST_F(BGeoReferenceManagerTest, TryOpeningKeepsOnlyTheReaderThatSucceeded)
{
    // A TAB file under a name no reader claims: found by trying. What the caller held before
    // is replaced, not merged with what was read.
    BString const tab = WriteFile("points.dat", std::string(kTabHeader) + kThreePoints);
    BGeoReference ref = Previous();
    // The .dat extension gives no hint, so success here comes from trying readers on the contents.
    ASSERT_TRUE(BGeoReferenceManager::TryOpeningForRead(tab, ref, 11, 11, kAffine));
    EXPECT_EQ(ref.GetPointPairVector().size(), 3u);
    // The file has no CoordSys clause, so a system found here could only be the one left from
    // Previous().
    EXPECT_FALSE(ref.HasCoordSys());

    // The GeoTIFF reader takes the good one of two control points and then fails on the count;
    // no other reader takes the file, and what the failed reader made is not kept.
    TiffSpec spec;
    spec.gcps = {{"A", 1, 2, 10, 20, 0}, {"B", std::nan(""), 3, 11, 21, 0}};
    ASSERT_TRUE(GdalRefTest::MakeTiff(Path("broken.tiff"), spec));
    BGeoReference untouched = Previous();
    // Failure is told by the return value, and the reader's own exception, if it throws one, must
    // not escape.
    EXPECT_FALSE(BGeoReferenceManager::TryOpeningForRead(File("broken.tiff"), untouched, 8, 8, kAffine));
    EXPECT_TRUE(untouched == Previous());
}

TEST_F(BGeoReferenceManagerTest, TryingMovesOnPastAReaderThatReadNothing)
{
    // A complete ER Mapper header without a registration and with RAW codes: its reader answers
    // true with nothing read. Under a name no reader claims, no format has it.
    std::string const header = "DatasetHeader Begin\n\tCoordinateSpace Begin\n\t\tDatum\t\t= \"RAW\"\n"
                               "\t\tProjection\t= \"RAW\"\n\tCoordinateSpace End\n\tRasterInfo Begin\n"
                               "\tRasterInfo End\nDatasetHeader End\n";
    BString const empty = WriteFile("empty.hdr", header);
    BGeoReference ref = Previous();
    EXPECT_FALSE(BGeoReferenceManager::TryOpeningForRead(empty, ref, 10, 10, kAffine));
    EXPECT_TRUE(ref == Previous());
    // The extension read turns the same file into an exception where trying returned false.
    EXPECT_THROW(BGeoReferenceManager::Read(empty, ref, 10, 10, kAffine), RezIvur::BUnsupportedFileTypeException);
    EXPECT_TRUE(ref == Previous());

    // A world file whose first line could pass for an RSF version is still a world file.
    BString const world = WriteFile("image.jgw", "2.5\n0\n0\n-2.5\n1001.25\n4998.75\n");
    // ref still holds Previous() at this point, so the values below show that it was replaced.
    ASSERT_TRUE(BGeoReferenceManager::TryOpeningForRead(world, ref, 10, 10, kAffine));
    ASSERT_TRUE(ref.HasMathTransform());
    // A world file gives the centre of the first pixel, while the affine starts at its corner.
    // Half a pixel is taken off: 1001.25 - 2.5 / 2 = 1000.0.
    EXPECT_DOUBLE_EQ(AffineOf(ref)[2], 1000.0);
    EXPECT_FALSE(ref.HasPointPairs());
}

} // namespace
