// The tiling run inside the editor: the Tile dialog answered by the responder, then one TIFF per
// tile through the editor's plays. The reference files are the document list's work; here a
// stand-in writer records each tile's event and writes the file the chosen format names.

#include "Plugins/Tiling/CTiling.h"
#include "Plugins/Tiling/CTilingDialog.h"
#include "Plugins/Tiling/CTilingDialogData.h"

#include "TiledDocuments.h"
#include "TilingSource.h"
#include "tests/Faults/FaultEnvironment.h"
#include "tests/Common/Code/GUI/GuiTestSupport.h"

#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/Events/CTilingEvent.h"
#include "Core/General/CFormatsDB.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Documents/CImageFiles.h"
#include "Host/Editor/CHostEditor.h"
#include "Platform/Photoshop/PICodes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gdal.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs the tiling with scripted answers and a recording reference writer, then checks the result
// code or exception, the files in the destination and the state of the source. A test calls
// MakeSource, queues its answers in the responder and calls DoTiling, which uses them up. SetUp's
// writer adds each tile's event to written and creates a world file, or throws at the index in
// failWritingAt. Errors of the host itself are planted through engine.Faults() before the run.
// Shown empties the message log, so tests call it before a run to drop older text and after it to
// read the new.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

using Common::GUI::CMessageBox;
using Common::GUI::CResponder;
using Host::CDescriptor;
using Host::CReference;
using Host::CValue;
using ORV::Tile::CTiling;
using ORV::Tile::CTilingDialog;
using ORV::Tile::CTilingDialogData;

// The default source size; the rectangles in the row-major test are worked out from it and must
// change with it.
constexpr int kWidth = 60;
constexpr int kHeight = 40;

// One call of the reference writer. The IDs are stored as numbers, so a test can look up the
// tile's document after the run and find it closed.
struct Written
{
    // Counts from 0, while the tile's file name counts from 1.
    int index;
    int tile;
    int source;
    // All four edges are inclusive: left 0 and right 39 mean 40 columns.
    VRect rect;
    int format;
};

// Gives each test its own editor, temporary folder and record of written tiles.
class TilingRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Common::Photoshop::CPSSuites::Acquire(engine.BasicSuite());
        ORV::Core::CFormatsDB::Destroy();
        CResponder::Get().Reset();
        CTilingDialogData::ResetSchemas();
        ASSERT_TRUE(folder.isValid());
        destination = folder.path() + QStringLiteral("/D");
        ASSERT_TRUE(QDir().mkpath(destination));
        // The writer captures this and reads the members when it is called. A test can therefore
        // set failWritingAt after SetUp, and TearDown has to remove the writer before the fixture
        // is destroyed.
        CTiling::SetReferenceWriter(
            [this](ORV::Core::Events::CTilingEvent const& event)
            {
                // Recorded before the possible throw, so a tile whose reference write fails is in
                // the list too.
                written.push_back(Written{event.tileIndex, event.tileDocumentID, event.sourceDocumentID,
                                          VRect{event.top, event.left, event.bottom, event.right},
                                          event.referenceFormat});
                if (failWritingAt == event.tileIndex)
                    throw Common::CException(Common::CString("the reference file cannot be written"),
                                             Common::CException::eNormal, Common::CString(__FILE__),
                                             __LINE__);
                // The world file beside the tile, as the document list writes it.
                std::ofstream(Tile(event.tileIndex + 1, ".tfw").toStdString())
                    << "30\n0\n0\n-30\n500015\n6000015\n";
            });
    }

    // The writer goes first because it points into this fixture; the suites are released last,
    // while the editor they came from still exists.
    void TearDown() override
    {
        CTiling::SetReferenceWriter(nullptr);
        CResponder::Get().Reset();
        CTilingDialogData::ResetSchemas();
        ORV::Core::CFormatsDB::Destroy();
        Common::Photoshop::CPSSuites::Release();
    }

    // A document of distinct pixels; saved as city.v2.tif unless a title is given.
    int32_t MakeSource(std::string const& title = std::string(), int width = kWidth, int height = kHeight)
    {
        // A document with a title gets an empty path and stays unsaved, so the run has to name its
        // tiles after the title. Without one, the tiles are named after the file, as city_1 and so
        // on.
        sourceID = TilingTest::MakePaintedDocument(
            engine, width, height, title,
            title.empty() ? folder.path() + QStringLiteral("/city.v2.tif") : QString());
        // The run sees a georeferenced document with a world file as its format. That is why the
        // dialog's answer need not choose one and the side file the run expects is .tfw.
        documents.AddGeoreferenced(sourceID, 30.0, 30.0, true, Common::Geo::eGeoreferenceFormatWorldFile);
        return sourceID;
    }

    // Returns the active document, which is the source right after MakeSource. Neither lookup is
    // checked, so a document must be open.
    Host::CHostDocument& Source() { return *engine.Documents().Find(engine.Documents().Active()->id); }

    // The dialog's answer: tiles across and down, margins, the folder and the naming.
    void AnswerDialog(int across, int down, int margin, int naming = 0)
    {
        // The folder is fixed when the answer is queued. A test that changes destination has to do
        // so before calling AnswerDialog.
        QString const folderPath = destination;
        CResponder::Get().PushAction(
            [=](QDialog& shown)
            {
                auto& dialog = static_cast<CTilingDialog&>(shown);
                dialog.m_horTilesNumber->setText(QString::number(across));
                dialog.m_vertTilesNumber->setText(QString::number(down));
                dialog.m_horMargins->setText(QString::number(margin));
                dialog.m_vertMargins->setText(QString::number(margin));
                // Index 0 numbers the tiles in one sequence, as in city_3; index 1 uses separate
                // row and column numbers, as in city_2_1.
                dialog.m_namingConvention->setCurrentIndex(naming);
                dialog.m_destinationPath->setText(folderPath);
                // Accepts the dialog and ends it, so it comes after all the fields.
                dialog.m_OK->click();
            });
    }

    // The number starts at 1 and the extension includes its dot: Tile(1, ".rsf") is city_1.rsf in
    // the destination.
    QString Tile(int number, char const* extension = ".tif") const
    {
        return destination + QStringLiteral("/city_%1").arg(number) + QLatin1String(extension);
    }

    // Replaces whatever the file held. The known text lets a test tell later whether the run has
    // rewritten the file.
    static void Touch(QString const& path, char const* text = "old")
    {
        std::ofstream(path.toStdString()) << text;
    }

    // A missing or unreadable file gives an empty string.
    static std::string Contents(QString const& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Takes the log and leaves it empty. Line breaks and runs of spaces become single spaces, so a
    // message can be matched as one sentence however it was laid out.
    QString Shown()
    {
        return CResponder::Get()
            .TakeLog()
            .join(QStringLiteral(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .simplified();
    }

    // The tile's pixels equal the source's inside its rectangle.
    void ExpectPixelsOf(QString const& path, VRect const& rect, Host::CDocumentContent const& source)
    {
        Host::CDocumentContent tile;
        std::string format, error;
        // Read with the editor's own reader; ExpectGdalReads covers the same file from outside the
        // editor.
        ASSERT_TRUE(Host::CImageFiles::Read(path.toStdString(), tile, format, error)) << error;
        // The size checks are fatal, since the loop takes source pixels by the tile's own size and
        // would leave the rectangle if it were larger.
        ASSERT_EQ(tile.Width(), rect.right - rect.left + 1);
        ASSERT_EQ(tile.Height(), rect.bottom - rect.top + 1);
        // The tile's pixel (x, y) is the source's pixel (left + x, top + y): for the rectangle
        // {10, 20, 39, 59} the tile's first pixel is column 20, row 10. The assertion stops at the
        // first difference and so avoids thousands of messages.
        for (int32_t y = 0; y < tile.Height(); ++y)
            for (int32_t x = 0; x < tile.Width(); ++x)
                for (int32_t plane = 0; plane < 3; ++plane)
                    ASSERT_NEAR(tile.pixels.Get(plane, x, y),
                                source.pixels.Get(plane, rect.left + x, rect.top + y), 1e-9)
                        << path.toStdString() << " at " << x << ", " << y;
    }

    // GDAL opens the tile as an LZW-compressed TIFF of the rectangle's size.
    static void ExpectGdalReads(QString const& path, VRect const& rect)
    {
        GDALAllRegister();
        GDALDatasetH const dataset = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
        ASSERT_NE(dataset, nullptr) << path.toStdString();
        EXPECT_STREQ(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "GTiff");
        EXPECT_EQ(GDALGetRasterXSize(dataset), rect.right - rect.left + 1);
        EXPECT_EQ(GDALGetRasterYSize(dataset), rect.bottom - rect.top + 1);
        char const* compression = GDALGetMetadataItem(dataset, "COMPRESSION", "IMAGE_STRUCTURE");
        // GDAL gives null when the item is absent, so the pointer is tested before the comparison.
        EXPECT_TRUE(compression != nullptr && std::strcmp(compression, "LZW") == 0);
        GDALClose(dataset);
    }

    // The source as the run must leave it: current, its own pixels and History.
    void ExpectSourceAsItWas(std::shared_ptr<Host::CDocumentContent const> const& content, std::size_t states)
    {
        // A fatal check, because the next line reads the active document's ID.
        ASSERT_NE(engine.Documents().Active(), nullptr);
        EXPECT_EQ(engine.Documents().Active()->id, sourceID);
        Host::CHostDocument& source = *engine.Documents().Find(sourceID);
        // Compares the contents by value, so it does not matter whether the run kept the same
        // object.
        EXPECT_TRUE(*source.content == *content);
        EXPECT_EQ(source.history.States().size(), states);
    }

    Host::CHostEditor engine;
    TilingTest::TiledDocuments documents;
    QTemporaryDir folder;
    QString destination;
    int32_t sourceID = 0;
    std::vector<Written> written;
    // The tile index at which the writer throws. Indices start at 0, so -1 matches none of them.
    int failWritingAt = -1;
};

TEST_F(TilingRunTest, TilesAppearInRowMajorOrderAndTheSourceEndsAsItWas)
{
    MakeSource();
    auto const content = Source().content;
    std::size_t const states = Source().history.States().size();
    // Columns 0-29 and 30-59 become 0-39 and 20-59, rows 0-19 and 20-39 become 0-29 and 10-39: the
    // margin is added only on edges shared with another tile, never beyond the source.
    AnswerDialog(2, 2, 10);
    ASSERT_EQ(CTiling::DoTiling(sourceID), 0);

    // Tiles 30 x 20, widened by 10 pixels inward.
    VRect const expected[] = {{0, 0, 29, 39}, {0, 20, 29, 59}, {10, 0, 39, 39}, {10, 20, 39, 59}};
    // Fatal, because the loop indexes written up to 3.
    ASSERT_EQ(written.size(), 4u);
    for (int at = 0; at < 4; ++at)
    {
        SCOPED_TRACE(at);
        EXPECT_EQ(written[at].index, at);
        EXPECT_EQ(written[at].source, sourceID);
        EXPECT_EQ(written[at].format, Common::Geo::eGeoreferenceFormatWorldFile);
        EXPECT_EQ(written[at].rect.top, expected[at].top);
        EXPECT_EQ(written[at].rect.left, expected[at].left);
        EXPECT_EQ(written[at].rect.bottom, expected[at].bottom);
        EXPECT_EQ(written[at].rect.right, expected[at].right);
        EXPECT_EQ(engine.Documents().Find(written[at].tile), nullptr) << "the tile's document is closed";
        ExpectPixelsOf(Tile(at + 1), expected[at], *content);
        ExpectGdalReads(Tile(at + 1), expected[at]);
    }
    ExpectSourceAsItWas(content, states);
    // The ID of the tiled document is still set after the run has ended.
    EXPECT_EQ(CTiling::m_tiledDocumentID, sourceID);
}

TEST_F(TilingRunTest, SeparateRowAndColumnNumbers)
{
    MakeSource();
    // The last argument picks the naming by row and column. Each number runs from 1 to 2 instead
    // of one number running to 4.
    AnswerDialog(2, 2, 0, 1);
    ASSERT_EQ(CTiling::DoTiling(sourceID), 0);
    for (char const* name : {"city_1_1", "city_1_2", "city_2_1", "city_2_2"})
        EXPECT_TRUE(QFileInfo::exists(destination + "/" + name + ".tif")) << name;
}

TEST_F(TilingRunTest, TheReplaceQuestionComesFirstAndCancelTouchesNothing)
{
    MakeSource();
    // An old tile with an old side file next to it: both have to survive the cancel.
    Touch(Tile(1));
    Touch(Tile(1, ".rsf"));
    AnswerDialog(2, 2, 0);
    CResponder::Get().PushResult(CMessageBox::Cancel);
    Shown();
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    EXPECT_TRUE(Shown().contains(
        QStringLiteral("One or more files already exists. Would you like to replace the existing file(s)?")));
    EXPECT_EQ(Contents(Tile(1)), "old");
    EXPECT_EQ(Contents(Tile(1, ".rsf")), "old");
    EXPECT_FALSE(QFileInfo::exists(Tile(2)));
    // Cancel comes before the first tile, so the reference writer is never called.
    EXPECT_TRUE(written.empty());
}

// A side file left from the replaced tile would describe an image that is no longer there, so the
// run removes those of the other formats as well.
TEST_F(TilingRunTest, YesToAllReplacesTheOldTilesAndTheirSideFiles)
{
    MakeSource();
    Touch(Tile(1));
    for (char const* extension : {".tfw", ".rsf", ".tab", ".ers"})
        Touch(Tile(1, extension));
    AnswerDialog(2, 2, 0);
    CResponder::Get().PushResult(CMessageBox::YesAll);
    ASSERT_EQ(CTiling::DoTiling(sourceID), 0);
    EXPECT_NE(Contents(Tile(1)), "old");
    // The world file is the chosen format, so this one is written anew, while the three below are
    // only removed.
    EXPECT_NE(Contents(Tile(1, ".tfw")), "old");
    for (char const* extension : {".rsf", ".tab", ".ers"})
        EXPECT_FALSE(QFileInfo::exists(Tile(1, extension))) << extension;
}

// Tile 1 could be replaced and tile 2 could not. That tile 1 is still old shows that the
// permissions of all the files are checked before any is replaced.
TEST_F(TilingRunTest, ReadOnlyFilesStopTheRunAfterYesToAll)
{
    MakeSource();
    Touch(Tile(1));
    Touch(Tile(2));
    ASSERT_TRUE(QFile::setPermissions(Tile(2), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    AnswerDialog(2, 2, 0);
    CResponder::Get().PushResult(CMessageBox::YesAll);
    Shown();
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    QString const shown = Shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("One or more files are read only. Tiling is aborted.")))
        << shown.toStdString();
    EXPECT_LT(shown.indexOf(QStringLiteral("already exists")), shown.indexOf(QStringLiteral("read only")));
    EXPECT_EQ(Contents(Tile(1)), "old");
    EXPECT_EQ(Contents(Tile(2)), "old");
    EXPECT_TRUE(written.empty());
    // Gives the write permission back, which some platforms need before the temporary folder can
    // be removed.
    QFile::setPermissions(Tile(2), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A side file named like a tile but belonging to another image is no reason to ask and is kept;
// the reference file the run would write over counts as an existing file.
TEST_F(TilingRunTest, AnUnrelatedLoneSideFileSurvives)
{
    MakeSource();
    // There is no city_1.tif beside it, and the run writes .tfw files, so nothing the run would
    // write is at this name.
    Touch(Tile(1, ".rsf"), "another image's");
    AnswerDialog(2, 2, 0);
    Shown();
    ASSERT_EQ(CTiling::DoTiling(sourceID), 0);
    EXPECT_FALSE(Shown().contains(QStringLiteral("already exists")));
    EXPECT_EQ(Contents(Tile(1, ".rsf")), "another image's");

    // A 3 x 2 run has six tiles, so city_5.tfw is now a name the run itself would write.
    Touch(Tile(5, ".tfw"), "another image's");
    AnswerDialog(3, 2, 0);
    CResponder::Get().PushResult(CMessageBox::Cancel);
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    EXPECT_TRUE(Shown().contains(QStringLiteral("already exists")));
    EXPECT_EQ(Contents(Tile(5, ".tfw")), "another image's");
}

TEST_F(TilingRunTest, AHostErrorWhileSavingTileThreeRestoresTheSource)
{
    MakeSource();
    auto const content = Source().content;
    std::size_t const states = Source().history.States().size();
    // The last argument lets two saves pass, so the error strikes at tile 3. It is planted after
    // MakeSource, which saves a document of its own.
    engine.Faults().Fail("Play:save", -108, 1, 2);
    AnswerDialog(2, 2, 0);
    // A try block instead of EXPECT_THROW, to look at the error's code and text.
    try
    {
        CTiling::DoTiling(sourceID);
        ADD_FAILURE() << "the host error is passed on";
    }
    catch (Common::Photoshop::CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), -108);
        EXPECT_FALSE(error.GetString().isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(Tile(1)));
    EXPECT_TRUE(QFileInfo::exists(Tile(2)));
    EXPECT_FALSE(QFileInfo::exists(Tile(3)));
    EXPECT_FALSE(QFileInfo::exists(Tile(4)));
    // The writer is called only once a tile has been saved, so tile 3 never reaches it.
    EXPECT_EQ(written.size(), 2u);
    ExpectSourceAsItWas(content, states);
    // Tile 3's duplicate stays open in the editor.
    EXPECT_EQ(engine.Documents().Count(), 2u);
}

// The disk fills up after the first tile: that tile is whole, every old tile the run did not reach
// is byte for byte as it was, side files included, and the error names the cause, the tile and how
// many tiles were written where.
TEST_F(TilingRunTest, AFullDiskKeepsEveryOldTileTheRunDidNotReplace)
{
    Faults::SmallDisk disk(folder.path().toStdString() + "/disk", 2 * 1024 * 1024);
    // Skipped, not failed, where the process may not mount a file system.
    if (!disk.Mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (needs the administrator's rights)";
    MakeSource(std::string(), 240, 240);
    AnswerDialog(2, 2, 0);
    // A first run into the ordinary folder, made only to learn how large a tile file is.
    ASSERT_EQ(CTiling::DoTiling(sourceID), 0);
    std::size_t const page = 4096;
    // Rounded up, since a file takes whole pages: 10000 bytes would be (10000 + 4095) / 4096 = 3
    // pages.
    std::size_t const tilePages = (static_cast<std::size_t>(QFileInfo(Tile(1)).size()) + page - 1) / page;
    // Each tile has three small old files of one page each. Replacing them frees three pages at
    // most, so a tile of more than three pages cannot fit into that room alone.
    ASSERT_GT(tilePages, 3u) << "a tile must need more room than the old files it replaces free";

    destination = QString::fromStdString(disk.Path());
    std::vector<QString> olds;
    for (int number = 1; number <= 4; ++number)
        for (char const* extension : {".tif", ".tfw", ".rsf"})
        {
            olds.push_back(Tile(number, extension));
            // Each old file holds its own path, so a file with another one's content would be
            // noticed too.
            Touch(olds.back(), (QStringLiteral("old %1").arg(olds.back())).toUtf8().constData());
        }
    // Room for the first tile and no more.
    ASSERT_TRUE(disk.FillLeaving("filler", tilePages * page));
    AnswerDialog(2, 2, 0);
    CResponder::Get().PushResult(CMessageBox::YesAll);
    QString text;
    try
    {
        CTiling::DoTiling(sourceID);
        ADD_FAILURE() << "a run that could not write its tiles reported success";
    }
    catch (Common::Photoshop::CPSException const& error)
    {
        EXPECT_EQ(error.GetErrorCode(), -34);
        // The pattern's dot does not match a line break, so breaks become spaces first.
        text = QString(error.GetString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    QRegularExpressionMatch const stopped =
        QRegularExpression(QStringLiteral("Tiling stopped at tile (\\d) of 4: .*The disk is full\\. (\\d) of the 4 "
                                          "tiles were written to (.*)\\.$"))
            .match(text);
    ASSERT_TRUE(stopped.hasMatch()) << text.toStdString();
    int const at = stopped.captured(1).toInt();
    // Stopping at tile n means that n - 1 tiles were finished.
    EXPECT_EQ(stopped.captured(2).toInt(), at - 1);
    EXPECT_EQ(stopped.captured(3), destination);
    // Where the run stops depends on the space the replaced files give back, so the checks below
    // follow the reported number and do not assume tile 2.
    EXPECT_GE(at, 2) << "the first tile had room";
    for (QString const& old : olds)
    {
        // Takes the tile number back out of the name: city_3.rsf gives city_3, and the part after
        // the underscore is 3.
        int const number = QFileInfo(old).completeBaseName().section(QLatin1Char('_'), 1).toInt();
        if (number >= at)
            EXPECT_EQ(Contents(old), QStringLiteral("old %1").arg(old).toStdString()) << old.toStdString();
        else if (old.endsWith(QLatin1String(".rsf")))
            EXPECT_FALSE(QFileInfo::exists(old)) << "the side file of a replaced tile is stale";
        else
            EXPECT_NE(Contents(old), QStringLiteral("old %1").arg(old).toStdString()) << old.toStdString();
    }
    // The filler and the twelve old files, less the .rsf of each replaced tile: a stop at tile 2
    // leaves 1 + 12 - 1 = 12 names.
    EXPECT_EQ(Faults::Names(disk.Path()).size(), 1u + 3u * 4u - (at - 1)) << "no temporary file is left";
}

TEST_F(TilingRunTest, ACancelInsideTheEditorEndsTheRunAsCancelled)
{
    MakeSource();
    auto const content = Source().content;
    std::size_t const states = Source().history.States().size();
    // Lets the first crop pass and answers the second with -128, the host's code for a user's
    // cancel. The run turns it into kCancelled instead of throwing, unlike the -108 of the failed
    // save.
    engine.Faults().Fail("Play:Crop", -128, 1, 1);
    AnswerDialog(2, 2, 0);
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    EXPECT_TRUE(QFileInfo::exists(Tile(1)));
    EXPECT_FALSE(QFileInfo::exists(Tile(2)));
    ExpectSourceAsItWas(content, states);
}

TEST_F(TilingRunTest, AFailingReferenceFileWriteAlsoRestoresTheSource)
{
    MakeSource();
    auto const content = Source().content;
    std::size_t const states = Source().history.States().size();
    // Index 1 is tile 2, so tile 1 is complete and tile 3 is never begun.
    failWritingAt = 1;
    AnswerDialog(2, 2, 0);
    EXPECT_THROW(CTiling::DoTiling(sourceID), Common::CException);
    EXPECT_TRUE(QFileInfo::exists(Tile(1)));
    EXPECT_FALSE(QFileInfo::exists(Tile(3)));
    ExpectSourceAsItWas(content, states);
}

// Titles of documents never saved: separators never take a tile out of the folder, and a title
// that leaves no name stops the run before anything is touched.
TEST_F(TilingRunTest, TitlesWithSeparatorsNeverWriteOutsideTheFolder)
{
    struct TitleCase
    {
        std::string title;
        QString firstTile;
    };
    // Each separator of either kind becomes an underscore and the dots stay: "../x" gives
    // .._x_1.tif, a plain name inside the folder.
    for (TitleCase const& c :
         {TitleCase{"../x", QStringLiteral(".._x_1.tif")}, TitleCase{"a/b", QStringLiteral("a_b_1.tif")},
          TitleCase{"c\\d", QStringLiteral("c_d_1.tif")}})
    {
        SCOPED_TRACE(c.title);
        // Makes a new document each round, and sourceID then names the newest one.
        MakeSource(c.title);
        AnswerDialog(2, 1, 0);
        ASSERT_EQ(CTiling::DoTiling(sourceID), 0);
        EXPECT_TRUE(QFileInfo::exists(destination + "/" + c.firstTile));
    }
    // Titled sources are not saved, so the folder above the destination must hold no file at all.
    // D itself is a folder and is not listed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/x_1.tif"));
    EXPECT_FALSE(QDir(destination + "/a").exists());

    // No dialog answer is queued, because the run has to stop before it shows the dialog.
    MakeSource("..");
    Shown();
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    QString const shown = Shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("Tiling is aborted."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("\"Tile\""))) << "no dialog before the message";
}

// With nothing queued, the responder leaves the dialog unaccepted, which the run reports as
// cancelled.
TEST_F(TilingRunTest, ACancelledDialogChangesNothing)
{
    MakeSource();
    auto const content = Source().content;
    std::size_t const states = Source().history.States().size();
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    EXPECT_EQ(QDir(destination).entryList(QDir::Files), QStringList());
    ExpectSourceAsItWas(content, states);
}

// A run of more files than the run writes unasked: the question says how many files and tiles go
// where; No leaves the folder and the source as they were, Yes tiles (a small run asks nothing).
TEST_F(TilingRunTest, ARunOfManyFilesAsksFirstSayingHowMany)
{
    // The size divides evenly into 101 x 50 tiles of 2 x 2 pixels. That makes 5050 tiles and, with
    // a world file each, 10100 files.
    MakeSource(std::string(), 202, 100);
    auto const content = Source().content;
    std::size_t const states = Source().history.States().size();
    // 101 x 50 tiles, each a TIFF and a world file.
    AnswerDialog(101, 50, 0);
    CResponder::Get().PushResult(CMessageBox::No);
    Shown();
    EXPECT_EQ(CTiling::DoTiling(sourceID), CTiling::kCancelled);
    QString const shown = Shown();
    // The message writes its numbers in the user's locale, so the expected text is formatted the
    // same way, group separators included.
    QLocale const locale;
    EXPECT_TRUE(shown.contains(QStringLiteral("%1 files (%2 tiles) to %3")
                                   .arg(locale.toString(10100), locale.toString(5050),
                                        QDir::toNativeSeparators(destination))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(locale.toString(CTiling::kFilesWithoutAsking))) << shown.toStdString();
    EXPECT_EQ(QDir(destination).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(written.empty());
    ExpectSourceAsItWas(content, states);

    // The declined run left the source unchanged, so it serves again. Four tiles with a world file
    // each make 8 files, well under the limit.
    AnswerDialog(2, 2, 0);
    EXPECT_EQ(CTiling::DoTiling(sourceID), 0);
    EXPECT_FALSE(Shown().contains(QStringLiteral("box "))) << "a run of 8 files asks nothing";
    // The declined run recorded nothing, so all four entries come from this one.
    EXPECT_EQ(written.size(), 4u);
}

} // namespace
