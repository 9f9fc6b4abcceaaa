/*
 * Drives the choice of a reference file for reading and for writing, with scripted answers in
 * place of a user. A test first pushes a file name, and perhaps a filter, to CResponder, then
 * calls Open or Save, which consumes it; an empty name stands for cancelling. The outcome is
 * checked in three places: the returned paths and format, the logged dialog text, and the stored
 * preferences. A folder or format is stored when it differs from the one the dialog started with,
 * so many checks depend on the start values.
 */
#include "Common/Code/Photoshop/CPSPlugin.h"
#include "Common/Code/Photoshop/CPreferences.h"
#include "Core/General/CFormatFile.h"
#include "Core/General/CFormatsDB.h"
#include "FormatFileFixture.h"

#include <QDir>

#include <map>

namespace
{

using Common::CString;
using Common::Geo::EGeoreferenceFormat;
using Common::GUI::CResponder;
using Common::Preferences::CPreferences;
using ORV::Core::CFormatsDB;
using ORV::Core::eIODirectionInput;
using ORV::Core::eIODirectionOutput;
using ORV::Core::Geo::CFormatFile;

constexpr auto kNone = Common::Geo::eGeoreferenceFormatNone;
constexpr auto kAll = Common::Geo::eGeoreferenceFormatUnset;
constexpr auto kWorld = Common::Geo::eGeoreferenceFormatWorldFile;
constexpr auto kRSF = Common::Geo::eGeoreferenceFormatRSF;
constexpr auto kGeoTIFF = Common::Geo::eGeoreferenceFormatGeoTIFF;
constexpr auto kTAB = Common::Geo::eGeoreferenceFormatMapInfoTAB;
constexpr auto kERS = Common::Geo::eGeoreferenceFormatERMapperERS;
constexpr auto kCSV = Common::Geo::eGeoreferenceFormatCommaDelimitedPoints;
constexpr auto kText = Common::Geo::eGeoreferenceFormatWhitespaceDelimitedPoints;

// Reading and writing remember their folder and format under separate keys, so a choice in one
// dialog does not move the other.
constexpr auto kInFolder = Common::Preferences::kCommonPrefLastInputReferenceFolder;
constexpr auto kOutFolder = Common::Preferences::kCommonPrefLastOutputReferenceFolder;
constexpr auto kInFormat = Common::Preferences::kCommonPrefLastInputReferenceFilter;
constexpr auto kOutFormat = Common::Preferences::kCommonPrefLastOutputReferenceFilter;

class FileSelectionTest : public FormatFileFixture
{
protected:
    static CString Group() { return CString(CPreferences::kDefaultPreferenceGroup); }

    // The text of the format's entry in the dialog. It serves both as a scripted choice and as the
    // expected start filter.
    static QString InputFilter(EGeoreferenceFormat format)
    {
        return CFormatsDB::Get()->GetFormatByID(format)->GetFilter(eIODirectionInput, true);
    }
    static QString OutputFilter(EGeoreferenceFormat format)
    {
        return CFormatsDB::Get()->GetFormatByID(format)->GetFilter(eIODirectionOutput, true);
    }

    // Returns false when nothing is stored under the key, which is how the tests prove that no
    // folder was written.
    static bool HasString(Common::Preferences::ECommonPreferenceKey key, CString& value)
    {
        return CPreferences::GetString(key, value, Group());
    }
    static int Integer(Common::Preferences::ECommonPreferenceKey key)
    {
        // A value no test stores. It survives when the key is absent, so -100 means that the
        // format was never written, unlike -1 and 0, which are real entries.
        int value = -100;
        CPreferences::GetInteger(key, value, Group());
        return value;
    }

    // The chosen format comes back through selected, which a cancelled dialog leaves untouched.
    CString Open(CString const& start, EGeoreferenceFormat documentFormat, EGeoreferenceFormat& selected,
                 int mask)
    {
        return CFormatFile::GetInputFileSelection(start, "area.jpg", *parent, documentFormat, true, true,
                                                  selected, mask);
    }

    // Gives one path for each format to be written, or an empty map after cancelling.
    std::map<EGeoreferenceFormat, CString> Save(EGeoreferenceFormat documentFormat, CString const& folder,
                                                int mask = 1)
    {
        return CFormatFile::GetOutputFileSelection("area.tif", *parent, documentFormat, true, true, mask,
                                                   "area.tif", folder);
    }

    // The selected filter the last file dialog started with.
    static QString StartedWith(QStringList const& log)
    {
        // Only file dialogs log this marker. The last one counts, and the result is empty both
        // when no dialog opened and when one opened without a selected filter.
        QStringList const opened = log.filter(QStringLiteral("| selected: "));
        return opened.isEmpty() ? QString() : opened.back().section(QStringLiteral("| selected: "), 1);
    }
};

TEST_F(FileSelectionTest, FirstUseStartsWithTheDefaultFormatAndRemembersTheFolder)
{
    // No filter is given, so the dialog keeps the one it started with and the world file format is
    // returned.
    CResponder::Get().PushFileName("/maps/area.tfw");
    EGeoreferenceFormat selected = kNone;
    EXPECT_EQ(QStringLiteral("/maps/area.tfw"), Open("", kNone, selected, 1));
    QStringList const log = TakeLog();
    EXPECT_EQ(InputFilter(kWorld), StartedWith(log)) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter("OpenReferenceFileDialog").isEmpty())
        << "the object name is for the interactive dialog";
    EXPECT_EQ(kWorld, selected);
    // The start folder was empty, so /maps differs from it and is stored.
    CString folder;
    ASSERT_TRUE(HasString(kInFolder, folder));
    EXPECT_EQ(QStringLiteral("/maps"), folder);
    EXPECT_EQ(-100, Integer(kInFormat)) << "the start format was kept";

    // A TIFF document starts with GeoTIFF.
    CResponder::Get().PushFileName("");
    selected = kNone;
    EXPECT_TRUE(Open("", kGeoTIFF, selected, 1).isEmpty());
    EXPECT_EQ(InputFilter(kGeoTIFF), StartedWith(TakeLog()));
    EXPECT_EQ(kNone, selected) << "cancelled";
    EXPECT_EQ(-100, Integer(kInFormat));
}

// The product's plug-in, current while the dialogs run.
class CBundlePlugin : public Common::Photoshop::CPSPlugin
{
public:
    explicit CBundlePlugin(SPPlugin* reference) : CPSPlugin('Main', "Main"), m_reference(reference) {}
    // Leads the selection to the bundle on disk, from which the start folder is derived.
    SPPlugin* GetPluginRef() const override { return m_reference; }

private:
    SPPlugin* m_reference;
};

TEST_F(FileSelectionTest, FirstUseStartsInTheFolderThatHoldsTheBundle)
{
    std::string const plugins = folder.File("Plug-ins");
    std::string const bundle = plugins + "/Orvella.plugin";
    QDir().mkpath(QString::fromStdString(bundle + "/Contents/Resources"));
    CBundlePlugin plugin(engine.AddPlugin("Orvella", bundle));
    // The start folder is looked up through the current plug-in, so this has to precede both
    // dialogs.
    plugin.SetPluginCurrent(true);
    CResponder::Get().PushFileName("");
    EGeoreferenceFormat selected = kNone;
    // Both dialogs are cancelled, because only the folders they open in matter here.
    Open("", kNone, selected, 1);
    CResponder::Get().PushFileName("");
    Save(kNone, "");
    // Done before the assertions: a failing ASSERT leaves the test at once, and the plug-in would
    // be destroyed while still current.
    plugin.SetPluginCurrent(false);
    QStringList const opened = TakeLog().filter(QStringLiteral("| selected: "));
    ASSERT_EQ(2, opened.size());
    // The start folder is the one above the bundle, not the bundle itself. The save dialog adds
    // the base name, so area.tif gives area.
    EXPECT_TRUE(opened[0].contains(QString::fromStdString(": " + plugins + " |"))) << opened[0].toStdString();
    EXPECT_TRUE(opened[1].contains(QString::fromStdString(": " + plugins + "/area |")))
        << opened[1].toStdString();
}

TEST_F(FileSelectionTest, AStoredFormatTheDocumentCannotCarrySelectsNothing)
{
    // The document has no format of its own and so cannot hold GeoTIFF. The stored choice is not
    // replaced by the default: the dialog opens with no filter selected.
    CPreferences::SetInteger(kInFormat, kGeoTIFF, Group());
    CResponder::Get().PushFileName("/maps/area.tfw", InputFilter(kWorld));
    EGeoreferenceFormat selected = kNone;
    Open("/maps", kNone, selected, 1);
    EXPECT_EQ(QString(), StartedWith(TakeLog()));
    EXPECT_EQ(kWorld, selected);
    EXPECT_EQ(kWorld, Integer(kInFormat));
    CString folder;
    // The false answer means that no folder was written, as /maps was also where the dialog
    // started.
    EXPECT_FALSE(HasString(kInFolder, folder)) << "chosen in the start folder";
}

TEST_F(FileSelectionTest, TheAllSupportedEntryDecidesByTheFileAndTheMask)
{
    CString const allSupported =
        CFormatsDB::Get()->GetAllSupportedFilesFilter(eIODirectionInput, kNone, 1, true);
    CString const allFiles("All Files (*.*)");
    struct Case
    {
        char const* path;
        QString filter;
        int mask;
        EGeoreferenceFormat format;
        // What the preference holds afterwards: -1 for the all-supported entry and 0 for All
        // Files. The entry itself is remembered, not the format worked out from the file, so
        // area.rsf returns RSF but stores -1.
        int stored;
    };
    Case const cases[] = {
        {"/maps/area.rsf", allSupported, 1, kRSF, -1},
        {"/maps/area.dat", allSupported, 1, kWorld, -1},
        // A control-point import of a name no format claims is read as text points.
        {"/maps/points.dat", allFiles, 4, kText, 0},
        {"/maps/points.dat", allFiles, 1, kWorld, 0},
        {"/maps/points.csv", allFiles, 4, kCSV, 0},
    };
    for (Case const& c : cases)
    {
        CResponder::Get().PushFileName(c.path, c.filter);
        EGeoreferenceFormat selected = kNone;
        EXPECT_EQ(QString::fromLatin1(c.path), Open("/maps", kNone, selected, c.mask));
        EXPECT_EQ(c.format, selected) << c.path << " mask " << c.mask;
        EXPECT_EQ(c.stored, Integer(kInFormat)) << c.path;
        // Puts a different format back before the next case. Several cases in a row expect the
        // same stored value, and a leftover from the one before would hide a missing write.
        CPreferences::SetInteger(kInFormat, kWorld, Group());
    }
}

TEST_F(FileSelectionTest, SaveAllFormatsGivesEveryReferenceFile)
{
    CString const everything =
        CFormatsDB::Get()->GetAllSupportedFilesFilter(eIODirectionOutput, kNone, 1, true);
    // The typed name has no extension, so each format adds its own to /maps/area.
    CResponder::Get().PushFileName("/maps/area", everything);
    std::map<EGeoreferenceFormat, CString> const files = Save(kNone, "/maps");
    // GeoTIFF is absent because this document cannot hold it, and the point formats are absent
    // too.
    std::map<EGeoreferenceFormat, CString> const expected = {{kWorld, "/maps/area.tfw"},
                                                             {kRSF, "/maps/area.rsf"},
                                                             {kTAB, "/maps/area.tab"},
                                                             {kERS, "/maps/area.ers"}};
    EXPECT_EQ(expected, files);
    EXPECT_EQ(-1, Integer(kOutFormat));
    CString folder;
    EXPECT_FALSE(HasString(kOutFolder, folder));
}

TEST_F(FileSelectionTest, SaveOneFormatCompletesOrKeepsTheTypedName)
{
    struct Case
    {
        EGeoreferenceFormat documentFormat;
        char const* typed;
        EGeoreferenceFormat format;
        char const* path;
    };
    // A bare name gets the extension of the chosen format, so area becomes area.tab. A typed
    // extension is kept even when it is not the usual one: area.map stays as it is for TAB. The
    // last case leaves the start folder.
    Case const cases[] = {
        {kNone, "/maps/area", kTAB, "/maps/area.tab"},
        {kGeoTIFF, "/maps/area", kGeoTIFF, "/maps/area.tif"},
        {kNone, "/maps/area.map", kTAB, "/maps/area.map"},
        {kNone, "/data/area", kWorld, "/data/area.tfw"},
    };
    for (Case const& c : cases)
    {
        CResponder::Get().PushFileName(c.typed, OutputFilter(c.format));
        std::map<EGeoreferenceFormat, CString> const expected = {{c.format, c.path}};
        EXPECT_EQ(expected, Save(c.documentFormat, "/maps")) << c.typed;
        EXPECT_EQ(c.format, Integer(kOutFormat)) << c.typed;
    }
    // Only the last case chose outside /maps, so /data can come from that case alone.
    CString folder;
    ASSERT_TRUE(HasString(kOutFolder, folder));
    EXPECT_EQ(QStringLiteral("/data"), folder);

    // Cancelled: nothing, no preference changed.
    CResponder::Get().PushFileName("");
    EXPECT_TRUE(Save(kNone, "/maps").empty());
    // Still the value from the last case of the loop.
    EXPECT_EQ(kWorld, Integer(kOutFormat));
}

TEST_F(FileSelectionTest, TheSaveDialogStartsWithTheBaseName)
{
    // Cancelling is enough, since the test looks only at how the dialog opened.
    CResponder::Get().PushFileName("");
    Save(kNone, "/maps");
    QStringList const opened = TakeLog().filter(QStringLiteral("| selected: "));
    ASSERT_EQ(1, opened.size());
    // The extension of area.tif is removed, so that the chosen format can supply its own.
    EXPECT_TRUE(opened.front().contains(QStringLiteral(": /maps/area |"))) << opened.front().toStdString();
    EXPECT_EQ(OutputFilter(kWorld), StartedWith(opened));
}

} // namespace
