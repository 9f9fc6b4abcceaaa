// The Tile dialog under the offscreen platform: fields kept in step, unit switches, the OK checks
// on the destination folder and the tile size, and the schemas stored only on OK. Boxes are
// answered by the responder.

#include "Plugins/Tiling/CTiling.h"
#include "Plugins/Tiling/CTilingDialog.h"
#include "Plugins/Tiling/CTilingDialogData.h"
#include "Plugins/Tiling/TilingTexts.h"

#include "TiledDocuments.h"
#include "tests/Common/Code/GUI/GuiTestSupport.h"

#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSSuites.h"
#include "Core/General/CFormatsDB.h"
#include "Core/General/CScriptSuiteBridge.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Loader/CScriptSuite.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The variable exists so that the registration runs during static initialization, before the tests
// start. GoogleTest owns the environment and deletes it. Environments are set up in the order they
// were added and torn down in reverse, so the application is there before the editor below and
// goes after it.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

// An editor for the whole program: the formats registry reads its priorities from the editor's
// preferences.
class EditorEnvironment : public testing::Environment
{
public:
    // The editor comes first because the suites are acquired from its basic suite. The shared
    // pointer is set last, once both are ready.
    void SetUp() override
    {
        m_editor = std::make_unique<Host::CHostEditor>();
        Common::Photoshop::CPSSuites::Acquire(m_editor->BasicSuite());
        s_editor = m_editor.get();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the formats registry, which reads the editor's preferences, goes
        // first, then the suites, and the editor they came from last.
        ORV::Core::CFormatsDB::Destroy();
        Common::Photoshop::CPSSuites::Release();
        s_editor = nullptr;
        m_editor.reset();
    }

    // Lets tests reach the running editor without owning it. It is null before SetUp and after
    // TearDown.
    static inline Host::CHostEditor* s_editor = nullptr;

private:
    std::unique_ptr<Host::CHostEditor> m_editor;
};

// Must stay below the application's registration, since that order decides which environment is
// set up first.
testing::Environment* const g_editor = testing::AddGlobalTestEnvironment(new EditorEnvironment);

using Common::GUI::CMessageBox;
using Common::GUI::CResponder;
using ORV::Tile::CTilingDialog;
using ORV::Tile::CTilingDialogData;

// Common ground of the dialog tests: no queued answers, default schemas and a fresh temporary
// folder as destination. A test adds its documents, opens the dialog through Open, edits the
// fields and then reads the dialog, the responder's log or the static schemas.
class TilingDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The responder and the schemas are shared by the whole program, so leftovers of an
        // earlier test would answer this one's boxes or fill its fields.
        CResponder::Get().Reset();
        CTilingDialogData::ResetSchemas();
        ASSERT_TRUE(folder.isValid());
        // Set after the reset, which would clear it. With a path already there, no document's
        // folder is proposed, and a click on OK meets an existing, writable folder unless the test
        // types another.
        CTilingDialogData::s_destinationSchema.m_path = folder.path();
    }
    void TearDown() override
    {
        CResponder::Get().Reset();
        CTilingDialogData::ResetSchemas();
    }

    // Builds a new record and a dialog on it, and returns a reference to the dialog the fixture
    // owns. The next call destroys that dialog, so a reference from an earlier call must not be
    // used afterwards.
    CTilingDialog& Open(int width, int height, int documentID = 1)
    {
        // The old dialog was built on the old record, so it has to go before the record is
        // replaced.
        m_dialog.reset();
        m_data = std::make_unique<CTilingDialogData>(documentID, width, height);
        m_dialog = std::make_unique<CTilingDialog>(*m_data);
        return *m_dialog;
    }

    // Everything the boxes showed since the last call, line breaks of the wrapping undone.
    QString Shown()
    {
        // Taking the log empties it, so a call whose result is ignored serves to drop earlier
        // messages. Wrapping depends on the box, so line breaks and runs of spaces become single
        // spaces before texts are compared.
        return CResponder::Get()
            .TakeLog()
            .join(QStringLiteral(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .simplified();
    }

    // setText passes by the field's validator but still emits textChanged. That lets a test put in
    // text such as "2.5" that a user could not type.
    static void Type(QLineEdit* field, QString const& text) { field->setText(text); }

    static QStringList Items(QComboBox const* combo)
    {
        QStringList items;
        for (int at = 0; at < combo->count(); ++at)
            items << combo->itemText(at);
        return items;
    }

    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand as well. The index is the place in this combo's list, which
    // differs between documents, and not a unit value.
    static void ChooseUnit(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Whether any writability test file is left in the folder.
    static bool HasTestFile(QString const& path)
    {
        // The leading star stands for the drawn number in the file's name. A folder that does not
        // exist lists nothing and so gives false as well.
        return !QDir(path)
                    .entryList({QStringLiteral("*HalvorenORV.tst")}, QDir::Files | QDir::Hidden)
                    .isEmpty();
    }

    // The order of these members matters, as they are destroyed from the last to the first:
    // dialog, record, temporary folder, and the document lookup at the very end.
    TilingTest::TiledDocuments documents;
    QTemporaryDir folder;
    std::unique_ptr<CTilingDialogData> m_data;
    std::unique_ptr<CTilingDialog> m_dialog;
};

TEST_F(TilingDialogTest, TheFormCarriesItsTextsAndObjectNames)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tile"));
    EXPECT_EQ(dialog.tilingGroup->title(), QStringLiteral("Tiling Schema "));
    EXPECT_EQ(dialog.destinationGroup->title(), QStringLiteral("Destination "));
    EXPECT_EQ(dialog.m_byTilesNumber->text(), QStringLiteral("By Number of Tiles"));
    EXPECT_EQ(dialog.m_byTilesSize->text(), QStringLiteral("By Size of Tiles"));
    // The order of the items counts, because the stored naming value is this combo's index.
    EXPECT_EQ(Items(dialog.m_namingConvention), (QStringList{QStringLiteral("Sequential Numbering"),
                                                             QStringLiteral("Separate Row/Column Numbers")}));
    // Scripts address widgets by these object names, so renaming one breaks the scripts that use
    // it even though the dialog itself still works.
    for (char const* name :
         {"m_OK", "m_cancelButton", "m_horTilesNumber", "m_vertTilesNumber", "m_horTilesSize",
          "m_vertTilesSize", "m_tilesUnits", "m_horMargins", "m_vertMargins", "m_marginsUnits",
          "m_destinationPath", "m_browse", "m_namingConvention", "m_referenceFileFormats", "m_totalFiles"})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // The two schema buttons exclude each other inside the titled frame.
    dialog.m_byTilesSize->click();
    // Qt makes radio buttons exclusive among those with the same parent, so both have to sit
    // directly in the group box.
    EXPECT_FALSE(dialog.m_byTilesNumber->isChecked());
    EXPECT_EQ(dialog.m_byTilesSize->parentWidget(), dialog.tilingGroup);
}

TEST_F(TilingDialogTest, NumbersOfTilesGiveSizesAndTheTotal)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(1000, 600);
    Type(dialog.m_horTilesNumber, "3");
    Type(dialog.m_vertTilesNumber, "2");
    // 1000 / 3 is 333.3 and is rounded up to 334, so three tiles cover the full width. 600 / 2 is
    // exactly 300, and 3 x 2 tiles make 6 files.
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("334"));
    EXPECT_EQ(dialog.m_vertTilesSize->text(), QStringLiteral("300"));
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("6"));
    EXPECT_TRUE(dialog.m_OK->isEnabled());

    Type(dialog.m_horTilesNumber, "1");
    Type(dialog.m_vertTilesNumber, "1");
    // One tile across and one down would just repeat the image, so the total reads 0 and not 1.
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.m_OK->isEnabled());

    // A single tile along one axis is fine as long as the other axis is split: 1 x 2 gives 2
    // files.
    Type(dialog.m_vertTilesNumber, "2");
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("2"));
    EXPECT_TRUE(dialog.m_OK->isEnabled());

    // Empty or unreadable numbers disable OK.
    Type(dialog.m_horTilesNumber, "");
    EXPECT_FALSE(dialog.m_OK->isEnabled());
    Type(dialog.m_horTilesNumber, "2.5");
    EXPECT_FALSE(dialog.m_OK->isEnabled());
}

TEST_F(TilingDialogTest, SizesOfTilesGiveNumbersRoundedUp)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(1000, 600);
    dialog.m_byTilesSize->click();
    // The chosen schema decides which pair of fields can be edited; the other pair shows the
    // result.
    EXPECT_TRUE(dialog.m_horTilesSize->isEnabled());
    EXPECT_FALSE(dialog.m_horTilesNumber->isEnabled());
    Type(dialog.m_horTilesSize, "300");
    Type(dialog.m_vertTilesSize, "600");
    // 1000 / 300 is 3.33, so a fourth, narrower tile is needed for the last 100 pixels. 600 / 600
    // is exactly 1 and must not be rounded up to 2.
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.m_vertTilesNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("4"));
    // Now both sizes equal the image, which is 1 x 1 tiles and gives 0 files, just as when the
    // numbers are typed.
    Type(dialog.m_horTilesSize, "1000");
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.m_OK->isEnabled());
}

TEST_F(TilingDialogTest, SwitchingSchemaAndBackRestoresTheTypedNumbers)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(20, 20);
    Type(dialog.m_horTilesNumber, "6");
    Type(dialog.m_vertTilesNumber, "2");
    // 20 / 6 is 3.33, rounded up to 4 pixels.
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("4"));
    dialog.m_byTilesSize->click();
    // Going back from the rounded size gives 20 / 4 = 5, not the 6 that was typed. Rounding loses
    // the number, which is why the dialog has to remember it.
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("5"));
    dialog.m_byTilesNumber->click();
    // The size was not touched in between, so the typed 6 returns instead of the 5 worked out from
    // the size.
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog.m_vertTilesNumber->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("12"));

    // An edited size is the user's choice: its count stays.
    dialog.m_byTilesSize->click();
    Type(dialog.m_horTilesSize, "10");
    dialog.m_byTilesNumber->click();
    // 20 / 10 gives 2. The remembered 6 no longer applies once the size has been edited.
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("2"));
}

TEST_F(TilingDialogTest, GroundUnitsFollowThePixelSize)
{
    documents.AddGeoreferenced(1, 30.0, 30.0, true);
    CTilingDialog& dialog = Open(1000, 600);
    // Tile sizes have no percent item; the margins do.
    EXPECT_EQ(Items(dialog.m_tilesUnits),
              (QStringList{QStringLiteral("Pixels"), QStringLiteral("Ground Units")}));
    EXPECT_EQ(
        Items(dialog.m_marginsUnits),
        (QStringList{QStringLiteral("Pixels"), QStringLiteral("Ground Units"), QStringLiteral("Percent")}));
    dialog.m_byTilesSize->click();
    Type(dialog.m_horTilesSize, "300");
    Type(dialog.m_vertTilesSize, "300");
    ChooseUnit(dialog.m_tilesUnits, 1);
    // 300 pixels at 30 ground units each are 9000, and the way back is exact.
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("9000"));
    ChooseUnit(dialog.m_tilesUnits, 0);
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("300"));

    ChooseUnit(dialog.m_tilesUnits, 1);
    Type(dialog.m_horTilesSize, "45");
    ChooseUnit(dialog.m_tilesUnits, 0);
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("2"));

    // Margins: 10 pixels are 300 ground units and 1 percent of the width.
    Type(dialog.m_horMargins, "10");
    Type(dialog.m_vertMargins, "6");
    ChooseUnit(dialog.m_marginsUnits, 1);
    EXPECT_EQ(dialog.m_horMargins->text(), QStringLiteral("300"));
    ChooseUnit(dialog.m_marginsUnits, 2);
    // Each margin is measured against its own side: 10 of 1000 pixels across and 6 of 600 down are
    // both 1 percent.
    EXPECT_EQ(dialog.m_horMargins->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.m_vertMargins->text(), QStringLiteral("1"));
}

TEST_F(TilingDialogTest, ADocumentWithoutCoordinateSystemOffersPixelsAndPercentOnly)
{
    documents.AddGeoreferenced(1, 30.0, 30.0, false);
    // The remembered settings are those of an earlier document that had ground units. They have to
    // be set before Open, because the dialog fills its fields from them while it is built.
    CTilingDialogData::s_tilingSchema.m_schema = CTilingDialogData::kByTilesSize;
    CTilingDialogData::s_tilingSchema.m_unit = ORV::Tile::eGroundUnits;
    CTilingDialogData::s_tilingSchema.m_tileWidth = 900.0f;
    CTilingDialogData::s_tilingSchema.m_tileHeight = 900.0f;
    CTilingDialogData::s_marginSchema.m_unit = ORV::Tile::eGroundUnits;
    CTilingDialogData::s_marginSchema.m_horMargin = 60.0f;
    CTilingDialogData::s_marginSchema.m_vertMargin = 60.0f;
    CTilingDialog& dialog = Open(1000, 600);
    // The document has a transform and a pixel size, but without a coordinate system ground units
    // are not offered.
    EXPECT_EQ(Items(dialog.m_tilesUnits), (QStringList{QStringLiteral("Pixels")}));
    EXPECT_EQ(Items(dialog.m_marginsUnits),
              (QStringList{QStringLiteral("Pixels"), QStringLiteral("Percent")}));
    // One tile of the whole image; the margins open as 0 pixels.
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("1000"));
    EXPECT_EQ(dialog.m_vertTilesSize->text(), QStringLiteral("600"));
    // Falling back to a tile of 1000 x 600 means 1 x 1 tiles, so OK stays off until the user
    // chooses a size.
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.m_OK->isEnabled());
    EXPECT_EQ(dialog.m_horMargins->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.GetMarginUnits(), ORV::Tile::ePixels);

    // "Percent" at index 1 converts as percent.
    Type(dialog.m_horMargins, "100");
    ChooseUnit(dialog.m_marginsUnits, 1);
    // Without the ground unit item, percent moves from index 2 to index 1. Reading the index as a
    // unit would convert to ground units here.
    EXPECT_EQ(dialog.GetMarginUnits(), ORV::Tile::ePercent);
    // 100 of 1000 pixels are 10 percent.
    EXPECT_EQ(dialog.m_horMargins->text(), QStringLiteral("10"));
}

TEST_F(TilingDialogTest, ReferenceFileFormatsFollowTheGeoreference)
{
    documents.AddPlain(1);
    documents.AddGeoreferenced(2, 30.0, 30.0, true, Common::Geo::eGeoreferenceFormatMapInfoTAB);
    // The last argument fills the two off-diagonal coefficients of the transform, so this image
    // does not lie square to north.
    documents.AddGeoreferenced(3, 30.0, 30.0, true, Common::Geo::eGeoreferenceFormatWorldFile, 2.0);

    CTilingDialog& plain = Open(100, 100, 1);
    EXPECT_EQ(plain.m_referenceFileFormats->count(), 0);
    EXPECT_FALSE(plain.m_referenceFileFormats->isEnabled());
    // Without a georeference there is nothing to write, so the list is empty and the format must
    // read as none instead of an item's value.
    EXPECT_EQ(plain.GetReferenceFileFormatID(), Common::Geo::eGeoreferenceFormatNone);

    // This call destroys the dialog that `plain` refers to, so the checks on it have to come
    // before.
    CTilingDialog& northUp = Open(100, 100, 2);
    QStringList const all = Items(northUp.m_referenceFileFormats);
    EXPECT_EQ(all.size(), 5) << all.join(", ").toStdString();
    EXPECT_TRUE(northUp.m_referenceFileFormats->isEnabled());
    // The format of the document's own reference file is preselected, not simply the first item.
    EXPECT_EQ(northUp.GetReferenceFileFormatID(), Common::Geo::eGeoreferenceFormatMapInfoTAB);
    EXPECT_TRUE(all.filter(QStringLiteral("ER Mapper")).size() == 1);
    EXPECT_TRUE(all.filter(QStringLiteral("GeoTIFF")).size() == 1);
    // The items are the formats' names; the file name extensions are in each item's tip.
    EXPECT_TRUE(all.contains(QStringLiteral("World Files"))) << all.join(", ").toStdString();
    EXPECT_TRUE(all.filter(QStringLiteral("(*")).isEmpty()) << all.join(", ").toStdString();
    int const world = northUp.m_referenceFileFormats->findText(QStringLiteral("World Files"));
    // If the name were not found the index would be -1 and the item's data empty, so this check
    // fails then too.
    EXPECT_TRUE(northUp.m_referenceFileFormats->itemData(world, Qt::ToolTipRole).toString().contains(QStringLiteral("*.tfw")));
    northUp.m_referenceFileFormats->setCurrentIndex(world);
    EXPECT_EQ(northUp.GetReferenceFileFormatID(), Common::Geo::eGeoreferenceFormatWorldFile);

    // A turned georeference: only the formats that can hold a rotation.
    CTilingDialog& turned = Open(100, 100, 3);
    QStringList const rotated = Items(turned.m_referenceFileFormats);
    // The five formats of the north-up document without ER Mapper.
    EXPECT_EQ(rotated.size(), 4) << rotated.join(", ").toStdString();
    EXPECT_TRUE(rotated.filter(QStringLiteral("ER Mapper")).isEmpty());
    EXPECT_EQ(turned.GetReferenceFileFormatID(), Common::Geo::eGeoreferenceFormatWorldFile);
}

TEST_F(TilingDialogTest, AnEmptyFolderIsRefusedAndTheDialogStaysOpen)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    // The fields open as 1 x 1, which keeps OK off, and click does nothing on a disabled button.
    // The tests that press OK therefore ask for a second tile first.
    Type(dialog.m_horTilesNumber, "2");
    Type(dialog.m_destinationPath, "");
    // Empties the log, so that the next call returns just what the click on OK brought up.
    Shown();
    dialog.m_OK->click();
    EXPECT_TRUE(Shown().contains(
        QStringLiteral("Destination path is empty. Please select a valid destination path.")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Still the default: a refused OK must not store the typed 2.
    EXPECT_EQ(CTilingDialogData::s_tilingSchema.m_horTiles, 1.0f);
}

TEST_F(TilingDialogTest, AMissingFolderIsCreatedOnYesOnly)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    Type(dialog.m_horTilesNumber, "2");
    // Two levels are missing, so a Yes has to create the parent as well.
    QString const missing = folder.path() + QStringLiteral("/a/b");

    // Backslashes and doubled slashes are cleaned before the checks.
    Type(dialog.m_destinationPath, folder.path() + QStringLiteral("//a\\b"));
    // Queued for the next box. Without an answer in the queue a box gets its default.
    CResponder::Get().PushResult(CMessageBox::No);
    Shown();
    dialog.m_OK->click();
    // The box's text is the fixed question; its detail line names the folder.
    QString const asked = Shown();
    EXPECT_TRUE(asked.contains(QStringLiteral("Destination path does not exist. Would you like to create it? | ") + missing))
        << asked.toStdString();
    // Checks the upper of the two missing levels, so a partly made path would be noticed as well.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/a")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    CResponder::Get().PushResult(CMessageBox::Yes);
    // The dialog stayed open after the No with its fields unchanged, so a second click repeats the
    // same checks with the new answer.
    dialog.m_OK->click();
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The stored path is the cleaned one with single forward slashes, not the text as typed.
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, missing);
    // The folder is tested by creating a file in it, and that file must be gone after OK.
    EXPECT_FALSE(HasTestFile(missing));
}

// A location that does not start with "/" is offered at the top level, never made in the folder
// the editor runs in.
TEST_F(TilingDialogTest, ARelativeLocationIsTakenAtTheTopLevel)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    Type(dialog.m_horTilesNumber, "2");
    QString const working = QDir::currentPath();
    // Makes the temporary folder the working directory, so that a folder wrongly made from the
    // relative path would turn up where the test looks for it.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The process id makes it very unlikely that a folder of this name already exists at the top
    // level, where the question would then not appear.
    QString const name = QStringLiteral("orvella-tiles-nowhere-%1").arg(::getpid());
    Type(dialog.m_destinationPath, name + QStringLiteral("/x"));
    CResponder::Get().PushResult(CMessageBox::No);
    Shown();
    dialog.m_OK->click();
    QString const shown = Shown();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("Destination path does not exist. Would you like to create it at the top level?")))
        << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/") + name));
    // The answer was No, so nothing may appear at the top level either.
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + name));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // An existing top-level folder named without its leading "/" is used at the top level.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/tmp")).isDir());
    Type(dialog.m_destinationPath, QStringLiteral("tmp"));
    dialog.m_OK->click();
    // The working directory belongs to the whole process, so it is put back before the last checks
    // and the tests that follow.
    ASSERT_TRUE(QDir::setCurrent(working));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, QStringLiteral("/tmp"));
}

// A location that is there but is no folder can never hold tiles: it is refused as such, never
// offered to be created, and stays what it was.
TEST_F(TilingDialogTest, ALocationThatIsNoFolderIsRefusedAsSuch)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    Type(dialog.m_horTilesNumber, "2");
    QString const file = folder.path() + QStringLiteral("/tiles.txt");
    {
        // The inner scope closes the file, so its content is on disk before the dialog looks at
        // the path.
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("keep");
    }
    QString const fifo = folder.path() + QStringLiteral("/pipe");
    // A pipe is neither a regular file nor a folder, so a check that asks just for one of the two
    // would misjudge it. Opening one for writing can also block until a reader appears.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0644), 0);
    // A regular file, a pipe and a device: three kinds of entry that exist without being folders.
    for (QString const& location : {file, fifo, QStringLiteral("/dev/null")})
    {
        SCOPED_TRACE(location.toStdString());
        Type(dialog.m_destinationPath, location);
        // A Yes would be taken as leave to create the folder.
        CResponder::Get().PushResult(CMessageBox::Yes);
        Shown();
        dialog.m_OK->click();
        QString const shown = Shown();
        EXPECT_TRUE(shown.contains(QStringLiteral("The destination path %1 exists and is not a folder.").arg(location)))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("does not exist"))) << shown.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_NE(CTilingDialogData::s_destinationSchema.m_path, location);
        // No question is expected, so the queued Yes is still there. Dropping it keeps the answers
        // from piling up over the rounds.
        CResponder::Get().Reset();
    }
    // The pipe must not have been replaced by a file or a folder.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile() && !QFileInfo(fifo).isDir());
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The content is compared as well, because a writability test run on the path itself could
    // have emptied the file.
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
}

TEST_F(TilingDialogTest, AnUnwritableFolderIsRefusedAndKeepsNoTestFile)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    Type(dialog.m_horTilesNumber, "2");
    // The superuser writes everywhere a mode allows nothing; /proc refuses new files to anyone.
    QString unwritable = folder.path() + QStringLiteral("/locked");
    if (::geteuid() == 0)
        unwritable = QStringLiteral("/proc");
    else
    {
        ASSERT_TRUE(QDir().mkpath(unwritable));
        // The owner can list and enter the folder but create nothing in it, so it passes as an
        // existing folder and fails only when a file is written.
        ASSERT_TRUE(QFile::setPermissions(unwritable, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    Type(dialog.m_destinationPath, unwritable);
    Shown();
    dialog.m_OK->click();
    QString const refused = Shown();
    EXPECT_TRUE(refused.contains(QStringLiteral("You can not save to this directory. Please select another path. | ") + unwritable))
        << refused.toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(HasTestFile(unwritable));
    EXPECT_NE(CTilingDialogData::s_destinationSchema.m_path, unwritable);
    // Gives the owner write permission back, so that the temporary folder can be cleared away with
    // all it holds.
    QFile::setPermissions(unwritable,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(TilingDialogTest, ATileUnderTwoPixelsIsRefused)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(3, 10);
    Type(dialog.m_horTilesNumber, "3");
    Type(dialog.m_vertTilesNumber, "2");
    // 3 pixels over 3 tiles leave 1 pixel each. The numbers form a valid tiling, so OK is on, and
    // the size is judged only when it is clicked.
    EXPECT_EQ(dialog.m_horTilesSize->text(), QStringLiteral("1"));
    Shown();
    dialog.m_OK->click();
    // The spelling belongs to the dialog's text and has to match exactly. The detail gives the
    // size worked out: 3 / 3 = 1 by 10 / 2 = 5.
    EXPECT_TRUE(Shown().contains(QStringLiteral("Tile width and height cannot be less then two pixels. | A tile would be 1 x 5 pixels.")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CTilingDialogData::s_tilingSchema.m_horTiles, 1.0f);

    // 3 / 2 is 1.5 and is rounded up to 2, exactly the smallest size allowed.
    Type(dialog.m_horTilesNumber, "2");
    dialog.m_OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(HasTestFile(folder.path()));
}

// OK is off while the fields cannot make a tiling, and its tip says why; it is on with no tip
// once they can.
TEST_F(TilingDialogTest, OKIsOffWithTheReasonInItsTip)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    // One state of the fields, entered by number or by size, with the tip expected for it.
    struct SCase
    {
        bool bySize;
        QString across;
        QString down;
        // Empty means that the fields make a tiling, so this one value tells both the tip and
        // whether OK is on.
        QString why;
    };
    SCase const cases[] = {
        {false, "", "2", "Type the number of tiles across and down."},
        {false, "1", "1", "One tile across and one down is the whole image: ask for more tiles."},
        {false, "2", "1", ""},
        {true, "", "", "Type the width and height of a tile."},
        {true, "0", "50", "A tile's width and height must each be more than 0."},
        {true, "50", "50", ""},
    };
    // The cases share one dialog, so each also checks that the state and the tip of the case
    // before it are replaced.
    for (SCase const& each : cases)
    {
        SCOPED_TRACE(each.across.toStdString() + " x " + each.down.toStdString());
        (each.bySize ? dialog.m_byTilesSize : dialog.m_byTilesNumber)->click();
        QLineEdit* across = each.bySize ? dialog.m_horTilesSize : dialog.m_horTilesNumber;
        QLineEdit* down = each.bySize ? dialog.m_vertTilesSize : dialog.m_vertTilesNumber;
        // Filled in after the schema is chosen, since switching recalculates the fields and would
        // overwrite them.
        across->setText(each.across);
        down->setText(each.down);
        EXPECT_EQ(dialog.m_OK->isEnabled(), each.why.isEmpty());
        EXPECT_EQ(dialog.m_OK->toolTip(), each.why);
    }
}

// A script's widget answers reach the fields as typing would: text a field's validator refuses
// is not put in, and the field keeps what it had.
TEST_F(TilingDialogTest, AScriptCannotTypeWhatAFieldRefuses)
{
    // One scripted answer, and whether the field is expected to take it. A widget may be named
    // several times; the answers that fit come last, so the final checks also show that the
    // refused ones did not get in the way.
    struct Answer
    {
        char const* widget;
        char const* text;
        // The limits follow from the 40 x 30 image opened below: 41 tiles are more than its 40
        // pixels across, and a vertical margin of 31 is more than its height.
        bool taken;
    } const answers[] = {
        {"m_horTilesNumber", "100000", false}, // more tiles than the image has pixels
        {"m_horTilesNumber", "41", false},
        {"m_horTilesNumber", "-3", false},
        {"m_horTilesNumber", "0", false},
        {"m_horTilesNumber", "x", false},
        {"m_vertTilesNumber", "2.5", false},
        {"m_horMargins", "-1", false},
        {"m_vertMargins", "31", false},
        {"m_horTilesNumber", "4", true},
        {"m_vertTilesNumber", "3", true},
        {"m_horMargins", "2", true},
    };
    documents.AddPlain(1);
    Host::Loader::CScriptSuite suite(*EditorEnvironment::s_editor, nullptr, false);
    for (Answer const& answer : answers)
        suite.Queue(Host::Loader::CScriptSuite::SWidgetAnswer{answer.widget, std::string(answer.text)});
    // The bridge is connected just long enough to fetch the queued answers. They are taken before
    // the dialog exists and are applied later, when the responder runs it.
    ORV::Core::CScriptSuiteBridge::Connect(EditorEnvironment::s_editor->BasicSuite());
    ORV::Core::CScriptSuiteBridge::TakeAnswers();
    ORV::Core::CScriptSuiteBridge::Disconnect();

    CTilingDialog& dialog = Open(40, 30);
    // Read before the run, to show further down that the final 4 came from the script and was not
    // there from the start.
    QString const across = dialog.m_horTilesNumber->text();
    CResponder::Get().Exec(dialog);
    QString const log = CResponder::Get().TakeLog().join(QLatin1Char('\n'));
    for (Answer const& answer : answers)
    {
        QString const note = QStringLiteral("widget %1 = \"%2\": refused by the field").arg(answer.widget, answer.text);
        // A refusal is logged with the widget and the text, so each answer has a note of its own:
        // it must be there for those refused and missing for those taken.
        EXPECT_EQ(log.contains(note), !answer.taken) << answer.widget << " " << answer.text << "\n" << log.toStdString();
    }
    EXPECT_NE(across, QStringLiteral("4"));
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.m_vertTilesNumber->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.m_horMargins->text(), QStringLiteral("2"));
    // 4 x 3 tiles: the scripted answers set off the same recalculation as typing does.
    EXPECT_EQ(dialog.m_totalFiles->text(), QStringLiteral("12"));
}

TEST_F(TilingDialogTest, TheSchemasAreStoredOnOKOnly)
{
    documents.AddGeoreferenced(1, 30.0, 30.0, true, Common::Geo::eGeoreferenceFormatRSF);
    QString const destination = folder.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(destination));
    // The same edits serve the cancelled and the confirmed dialog, so the button pressed is the
    // only difference between the two outcomes.
    auto edit = [&](CTilingDialog& dialog)
    {
        Type(dialog.m_horTilesNumber, "2");
        Type(dialog.m_vertTilesNumber, "3");
        Type(dialog.m_horMargins, "10");
        Type(dialog.m_vertMargins, "5");
        dialog.m_namingConvention->setCurrentIndex(1);
        Type(dialog.m_destinationPath, destination);
    };
    {
        CTilingDialog& dialog = Open(1000, 600);
        edit(dialog);
        dialog.m_cancelButton->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // After Cancel each schema still holds what it had before: the defaults, and the folder set by
    // the fixture.
    EXPECT_EQ(CTilingDialogData::s_tilingSchema.m_horTiles, 1.0f);
    EXPECT_EQ(CTilingDialogData::s_marginSchema.m_horMargin, 0.0f);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_naming, 0);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, folder.path());

    {
        CTilingDialog& dialog = Open(1000, 600);
        // A new dialog is filled from the schemas, so nothing of the cancelled edits shows up
        // here.
        EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog.m_destinationPath->text(), folder.path());
        edit(dialog);
        dialog.m_OK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    CTilingDialogData::STilingSchema const& tiling = CTilingDialogData::s_tilingSchema;
    EXPECT_EQ(tiling.m_schema, CTilingDialogData::kByTilesNumber);
    EXPECT_EQ(tiling.m_horTiles, 2.0f);
    EXPECT_EQ(tiling.m_vertTiles, 3.0f);
    // The sizes that follow from the numbers are stored with them: 1000 / 2 = 500 and 600 / 3 =
    // 200.
    EXPECT_EQ(tiling.m_tileWidth, 500.0f);
    EXPECT_EQ(tiling.m_tileHeight, 200.0f);
    EXPECT_EQ(tiling.m_unit, ORV::Tile::ePixels);
    EXPECT_EQ(CTilingDialogData::s_marginSchema.m_horMargin, 10.0f);
    EXPECT_EQ(CTilingDialogData::s_marginSchema.m_vertMargin, 5.0f);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_naming, 1);
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_path, destination);
    // The edits never touch this combo. The value is the format preselected from the document and
    // is stored all the same.
    EXPECT_EQ(CTilingDialogData::s_destinationSchema.m_referenceFormat, Common::Geo::eGeoreferenceFormatRSF);

    // The next opening, for another document, shows what was confirmed.
    documents.AddPlain(2);
    CTilingDialog& next = Open(1000, 600, 2);
    EXPECT_EQ(next.m_horTilesNumber->text(), QStringLiteral("2"));
    EXPECT_EQ(next.m_vertTilesNumber->text(), QStringLiteral("3"));
    EXPECT_EQ(next.m_horMargins->text(), QStringLiteral("10"));
    EXPECT_EQ(next.m_namingConvention->currentIndex(), 1);
    EXPECT_EQ(next.m_destinationPath->text(), destination);
}

TEST_F(TilingDialogTest, RememberedNumbersOutOfRangeGiveWayToTheImageSize)
{
    documents.AddPlain(1);
    // 50 tiles do not fit into 20 pixels, while 2 tiles fit into 10. Each axis is judged by
    // itself, so only the number across is replaced.
    CTilingDialogData::s_tilingSchema.m_horTiles = 50.0f;
    CTilingDialogData::s_tilingSchema.m_vertTiles = 2.0f;
    CTilingDialogData::s_marginSchema.m_horMargin = 500.0f;
    CTilingDialog& dialog = Open(20, 10);
    // Cut down to the largest number possible, one tile for each pixel of the width.
    EXPECT_EQ(dialog.m_horTilesNumber->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.m_vertTilesNumber->text(), QStringLiteral("2"));
    // A margin out of range goes back to 0 instead of being cut down to the largest one allowed.
    EXPECT_EQ(dialog.m_horMargins->text(), QStringLiteral("0"));
}

TEST_F(TilingDialogTest, BrowseTakesTheChosenFolder)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    QString const chosen = folder.path() + QStringLiteral("/picked");
    // The responder answers the folder dialog with this path. The folder is never created, as
    // choosing it does not check it; that happens on OK.
    CResponder::Get().PushFileName(chosen);
    Shown();
    dialog.m_browse->click();
    QString const shown = Shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("Select reference files directory"))) << shown.toStdString();
    // The dialog starts in the existing part of the location.
    EXPECT_TRUE(shown.contains(folder.path())) << shown.toStdString();
    EXPECT_EQ(dialog.m_destinationPath->text(), chosen);
    // A cancelled choice keeps the folder.
    CResponder::Get().PushFileName(QString());
    dialog.m_browse->click();
    EXPECT_EQ(dialog.m_destinationPath->text(), chosen);
}

TEST_F(TilingDialogTest, ATakenTestFileNameIsSkipped)
{
    // The same seed gives the same sequence, so the first number drawn here is also the first one
    // GenerateTestFilePath draws after the second srand.
    std::srand(7);
    int const first = std::rand();
    QString const taken = folder.path() + QStringLiteral("/%1HalvorenORV.tst").arg(first);
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    std::srand(7);
    QString const path = CTilingDialog::GenerateTestFilePath(folder.path());
    // The first name is occupied, so the method has to draw again until it finds a free one.
    EXPECT_NE(path, taken);
    EXPECT_TRUE(path.startsWith(folder.path() + QStringLiteral("/")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("HalvorenORV.tst")));
}

// The writability test creates its file exclusively: a link planted under the name it draws is
// never followed, so nothing is made where the link points.
TEST_F(TilingDialogTest, TheWritabilityTestFollowsNoPlantedLink)
{
    documents.AddPlain(1);
    CTilingDialog& dialog = Open(100, 100);
    Type(dialog.m_horTilesNumber, "2");
    QString const target = folder.path() + QStringLiteral("/elsewhere.txt");
    // Works out the name the dialog will draw first. The seed is set again right before the click,
    // because any draw in between would shift the sequence and the link would miss its mark.
    std::srand(11);
    QString const planted = folder.path() + QStringLiteral("/%1HalvorenORV.tst").arg(std::rand());
    // The target does not exist. QFileInfo::exists follows links and reports such a link as
    // missing, so a check for a free name does not notice it; only the exclusive creation fails on
    // it.
    ASSERT_TRUE(QFile::link(target, planted));
    std::srand(11);
    dialog.m_OK->click();
    EXPECT_FALSE(QFileInfo::exists(target));
    // The link itself must survive too, as the test file's clean-up may remove only what the test
    // created.
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    // Since the test file could not be created, the folder counts as not writable and OK is
    // refused.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// A lookup that fails once asked for the pixel size: an error inside the dialog's work.
class FailingDocuments : public TilingTest::TiledDocuments
{
public:
    // Throws where the base class would return false, so the error path is taken and not the one
    // for a document without pixel size. The base constructor installs the object as the lookup.
    bool GetPixelSize(int, double&, double&) const override
    {
        throw Common::CException(Common::CString("the pixel size cannot be read"),
                                 Common::CException::eNormal, Common::CString(__FILE__), __LINE__);
    }
};

TEST(TilingDialogRunTest, AnErrorInsideTheDialogEndsTheRunAsCancelled)
{
    CResponder::Get().Reset();
    CTilingDialogData::ResetSchemas();
    FailingDocuments documents;
    // With a coordinate system the dialog offers ground units, and that is what makes it ask for
    // the pixel size.
    documents.AddGeoreferenced(1, 30.0, 30.0, true);
    // Built outside the run, so it must not ask for the pixel size itself; the exception would
    // leave the test here.
    CTilingDialogData data(1, 1000, 600);
    // The error comes while the dialog is built (the ground-unit bounds need the pixel size).
    EXPECT_EQ(ORV::Tile::CTiling::RunTilingDialog(data), ORV::Tile::CTiling::kCancelled);
    QString const shown = CResponder::Get().TakeLog().join(QStringLiteral(" "));
    // The run turns the exception into a message box and does not pass it on to its caller.
    EXPECT_TRUE(shown.contains(QStringLiteral("the pixel size cannot be read"))) << shown.toStdString();
    // The host's menu bar is disabled by counting, so a count of 0 shows that the early end by an
    // exception gave back what it took.
    EXPECT_EQ(CDisableHostAppMenuBar::RefCount(), 0);
    CResponder::Get().Reset();
}

TEST(TilingDialogRunTest, AnErrorInAHandlerIsShownAndEndsTheDialog)
{
    CResponder::Get().Reset();
    CTilingDialogData::ResetSchemas();
    TilingTest::TiledDocuments documents;
    documents.AddGeoreferenced(1, 30.0, 30.0, true);
    CTilingDialogData data(1, 1000, 600);
    bool failed = false;
    // The action runs on the dialog once RunTilingDialog has put it up, which is how a test gets
    // at a dialog it did not create.
    CResponder::Get().PushAction(
        [&](QDialog& shown)
        {
            // The responder hands over a plain QDialog. The cast holds because the tiling dialog
            // is the one this run shows.
            auto& dialog = static_cast<CTilingDialog&>(shown);
            dialog.m_byTilesSize->click();
            // From here every pixel size asked for fails.
            FailingDocuments failing;
            // Creating `failing` has already made it the lookup. The document needs the same
            // georeference as before, so that the pixel size is the only thing that goes wrong.
            failing.AddGeoreferenced(1, 30.0, 30.0, true);
            dialog.m_tilesUnits->setCurrentIndex(1);
            // The slot runs inside this emit and the error does not come out of it. The dialog
            // catches it and records it, which Failed reports on the next line.
            emit dialog.m_tilesUnits->activated(1);
            failed = dialog.Failed();
            CTilingDialogData::SetDocumentLookup(&documents);
        });
    EXPECT_EQ(ORV::Tile::CTiling::RunTilingDialog(data), ORV::Tile::CTiling::kCancelled);
    EXPECT_TRUE(failed);
    // The switch to sizes was made in the dialog only. Ending on an error stores nothing, as with
    // Cancel.
    EXPECT_EQ(CTilingDialogData::s_tilingSchema.m_schema, CTilingDialogData::kByTilesNumber);
    CResponder::Get().Reset();
}

TEST(TilingDialogRunTest, AnAcceptedDialogGivesZero)
{
    CResponder::Get().Reset();
    CTilingDialogData::ResetSchemas();
    QTemporaryDir folder;
    // Without the fixture the destination has to be set here, so that the click on OK finds a
    // writable folder.
    CTilingDialogData::s_destinationSchema.m_path = folder.path();
    TilingTest::TiledDocuments documents;
    documents.AddPlain(1);
    CTilingDialogData data(1, 100, 100);
    // The queued action serves one run. The second run below finds the queue empty and is closed
    // without an answer.
    CResponder::Get().PushAction(
        [](QDialog& shown)
        {
            auto& dialog = static_cast<CTilingDialog&>(shown);
            dialog.m_horTilesNumber->setText(QStringLiteral("2"));
            dialog.m_OK->click();
        });
    EXPECT_EQ(ORV::Tile::CTiling::RunTilingDialog(data), 0);
    // Checked before the second run, and still the result of the first: OK stored the 2 that was
    // typed.
    EXPECT_EQ(CTilingDialogData::s_tilingSchema.m_horTiles, 2.0f);
    // Closed without an answer: the dialog's default, a cancel.
    EXPECT_EQ(ORV::Tile::CTiling::RunTilingDialog(data), ORV::Tile::CTiling::kCancelled);
    CResponder::Get().Reset();
    CTilingDialogData::ResetSchemas();
}

} // namespace
