// The geo tools inside the editor: geo-crop (its record, dialog and command), Specify Coordinate
// System with its dialog, Specify Reference File and Convert to GeoTIFF, and GDAL reading what they
// wrote.

#include "../Common/Code/GUI/GuiTestSupport.h"
#include "../Host/HostTempFolder.h"
#include "Common/Code/Events/CEventDispatcher.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Core/Events/Requests/CConvertToGeoTiffData.h"
#include "Core/Events/Requests/CGeoCropRequestEvent.h"
#include "Core/Events/Requests/CSpecifyReferenceFileData.h"
#include "Core/General/CDocumentList.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CScriptData.h"
#include "Core/Geo/CExceptionNonGeoreferenced.h"
#include "Host/Documents/CDocumentEvents.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Engine/CDescriptor.h"
#include "Host/Suites/CPluginCalls.h"
#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/Photoshop/PICodes.h"
#include "Platform/RezIvur/BCoordSysPickerDialog.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BIdentifier.h"
#include "Plugins/ConvertToGeoTiff/CConvertToGeoTiffPlugin.h"
#include "Plugins/GeoCrop/CGeoCropDialog.h"
#include "Plugins/GeoCrop/CGeoCropPlugin.h"
#include "Plugins/MainPalette/CMainPaletteDialog.h"
#include "Plugins/Reprojection/CTransformPlugin.h"
#include "Plugins/General/CCommandFilter.h"
#include "Plugins/General/CListenerPlugin.h"
#include "Plugins/General/CPluginEntry.h"
#include "Plugins/General/CRequestTools.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemDialog.h"
#include "Plugins/SpecifyCoordinateSystem/CSpecifyCoordinateSystemPlugin.h"
#include "Plugins/SpecifyReferenceFile/CSpecifyReferenceFilePlugin.h"
#include "tests/Plugins/ProductStringIds.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace
{

using Common::CString;
using Common::GUI::CResponder;
using Common::Photoshop::CPSPreferences;
using ORV::CGeoCropData;
using ORV::CGeoCropDialog;
using ORV::CListenerPlugin;

// Gives each plugin class an entry function of one common signature, so that its address can be
// registered with the editor and DoIt can call it directly.
template <class Plugin> PIResult Entry(char const* caller, char const* selector, void* message)
{
    return ORV::CPluginEntry<Plugin>::Automation(caller, selector, message);
}

// A north-up grid with square pixels. The origin is the outer corner of the upper-left pixel, not
// its centre, and world Y falls as rows grow; Open converts this to the centre a world file needs.
struct SWorld
{
    double pixel;
    double originX;
    double originY;
};

// A UTM zone 33N grid of 10 m pixels.
SWorld const kUtm{10.0, 500000.0, 5000000.0};

// Returns GDAL's six numbers: [0] and [3] are the outer corner of the upper-left pixel, [1] the
// pixel width, [5] the negative pixel height, [2] and [4] the rotation. A file that cannot be
// opened records a failure and gives six zeros, so the caller's later comparisons still run.
std::array<double, 6> GeoTransformOf(std::string const& path)
{
    GDALAllRegister();
    std::array<double, 6> transform{};
    GDALDatasetH const dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    EXPECT_NE(dataset, nullptr) << path;
    if (dataset == nullptr)
        return transform;
    EXPECT_EQ(GDALGetGeoTransform(dataset, transform.data()), CE_None) << path;
    GDALClose(dataset);
    return transform;
}

std::string ProjectionOf(std::string const& path)
{
    GDALDatasetH const dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (dataset == nullptr)
        return {};
    // The returned text belongs to the dataset, so it is copied into a string before the dataset
    // is closed. An empty result means either that the file has no system or that it could not be
    // opened.
    std::string const wkt = GDALGetProjectionRef(dataset);
    GDALClose(dataset);
    return wkt;
}

// Compares the meaning of two systems, not their texts, since the same system can be written as
// WKT in several ways. Empty or unreadable WKT gives false.
bool IsEpsg(std::string const& wkt, int code)
{
    OGRSpatialReference read;
    OGRSpatialReference expected;
    return read.importFromWkt(wkt.c_str()) == OGRERR_NONE && expected.importFromEPSG(code) == OGRERR_NONE &&
           read.IsSame(&expected);
}

// Degrees, minutes and seconds with two decimals and the hemisphere letter.
std::string Dms(double value, char positive, char negative)
{
    // For example 45.5125 splits into 45 degrees, 0.5125 * 60 = 30.75 so 30 minutes, and (0.5125 -
    // 0.5) * 3600 = 45 seconds, giving 45d30m45.00sN. The sign is carried by the letter alone. A
    // hundredth of a second is about 0.3 m on the ground, small beside the 10 m pixels of the test
    // grid.
    double const magnitude = std::fabs(value);
    int const degrees = static_cast<int>(magnitude);
    int const minutes = static_cast<int>((magnitude - degrees) * 60.0);
    double const seconds = (magnitude - degrees - minutes / 60.0) * 3600.0;
    char text[64];
    std::snprintf(text, sizeof text, "%dd%dm%05.2fs%c", degrees, minutes, seconds, value < 0 ? negative : positive);
    return text;
}

// One Qt application for the dialogs the tests build themselves.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GuiTest::ApplicationEnvironment);

// Common ground of the tests: an editor with three automation plugins and a started listener, an
// empty temporary folder, and helpers that open documents, play steps and read back history and
// message boxes. Dialogs are answered from a queue that a test fills before it runs a command, and
// what was shown is read from a log afterwards.
class GeoToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
        // The responder is shared by the whole process, so answers and log lines a previous test
        // left behind are cleared before this one begins.
        CResponder::Get().Reset();
        ProductStringIds::Add(engine.StringIds());
        // The four-character code is the event that Play uses to reach the plugin; the same codes
        // 'ACGT', 'ASCS' and 'ASRF' appear in the tests below. The Transform plugin is added only
        // by the test that needs it.
        Host::CPluginCalls::AddAutomationPlugin(engine, "ConvertToGeoTiff", kBundle, 'ACGT',
                                                &Entry<ORV::CConvertToGeoTiffPlugin>);
        Host::CPluginCalls::AddAutomationPlugin(engine, "SpecifyCoordinateSystem", kBundle, 'ASCS',
                                                &Entry<ORV::CSpecifyCoordinateSystemPlugin>);
        Host::CPluginCalls::AddAutomationPlugin(engine, "SpecifyReferenceFile", kBundle, 'ASRF',
                                                &Entry<ORV::CSpecifyReferenceFilePlugin>);
        // The listener has to be running before commands are played. A failed start is fatal here,
        // since the tests would otherwise fail later for reasons harder to see.
        ASSERT_EQ(StartListener(kSPInterfaceStartupSelector), 0);
        ORV::CRequestTools::InstallOnce();
        // Drops whatever the start-up logged, so a test's first look at the boxes shows its own.
        CResponder::Get().TakeLog();
    }

    void TearDown() override
    {
        // Undoes the process-wide state in turn: the picker's runner, the palette, the listener
        // and the request tools. The listener is told to shut down while the plugin object still
        // exists, and only if it is started, before it is destroyed.
        Kozavir::QtDialogs::CDialogRunner::SetRunner({});
        ORV::MainPalette::CMainPaletteDialog::Destroy();
        if (CListenerPlugin::Exists() && CListenerPlugin::Get()->IsStarted())
            StartListener(kSPInterfaceShutdownSelector);
        CListenerPlugin::Destroy();
        ORV::Core::IRequestTools::Install(nullptr);
        ::unsetenv("ORVELLA_INSTALL_PREFIX");
        CResponder::Get().Reset();
    }

    // Sends a start-up or shutdown selector to the listener through the same plugin entry the
    // editor uses. The message carries the listener's plugin reference and the engine's basic
    // suite, and no action parameters.
    int32_t StartListener(char const* selector)
    {
        PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, nullptr};
        return ORV::CPluginEntry<CListenerPlugin>::Call(
            engine.BasicSuite(),
            [&](CListenerPlugin& plugin) { return plugin.Enter(kSPInterfaceCaller, selector, &message); });
    }

    // A width x height JPEG, with a world file when `world` is given, as the current document.
    ORV::Core::CDocument* Open(std::string const& name, int width, int height, std::optional<SWorld> world)
    {
        // The image file holds one letter, just so that the path exists on disk. The pixels the
        // tests work on come from the blank content handed to the editor below.
        std::string const image = folder.File(name + ".jpg");
        std::ofstream(image) << "x";
        // A world file has six lines: pixel width, two rotation terms, negative pixel height, then
        // the centre of the upper-left pixel. For kUtm the last two are 500005 and 4999995. Twelve
        // digits are needed because the stream's default of six would write 4999995 as 5e+06.
        if (world)
            std::ofstream(folder.File(name + ".jgw"))
                << std::setprecision(12) << world->pixel << "\n0\n0\n"
                << -world->pixel << "\n"
                << world->originX + world->pixel / 2 << "\n"
                << world->originY - world->pixel / 2 << "\n";
        Host::CHostDocument record;
        record.title = name + ".jpg";
        record.path = image;
        record.format = "JPEG";
        // The document is opened in the editor first; the identifier it gets is then added to the
        // product's own list and made current there. Commands look at the current document of that
        // list.
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(width, height, 72, Host::CHostDocument::kModeRGB, 8),
            "Open");
        ORV::Core::CDocumentList* const list = ORV::Core::CDocumentList::Get();
        ORV::Core::CDocument* const document = list->AddDocument(id);
        list->SetCurrentDocument(document);
        // Run after the world file is written and the document is in the list, since this is the
        // step that reads the georeference from the file beside the image.
        if (world)
            EXPECT_TRUE(document->LocateGeoreferencing());
        CResponder::Get().TakeLog();
        return document;
    }

    // The current document gets the system through a silent replay of Specify Coordinate System.
    PIResult GiveSystem(std::string const& issuer, std::string const& code,
                        std::optional<Host::CDescriptor>* recorded = nullptr)
    {
        // Plays the command with an issuer and a code, without a dialog. A caller interested in
        // the step the command hands back passes its own place for it; otherwise a local one
        // receives it and is dropped.
        Host::CDescriptor step;
        step.Put('CSIs', Host::CValue::Text(issuer));
        step.Put('CSCo', Host::CValue::Text(code));
        std::optional<Host::CDescriptor> result;
        return engine.Play('ASCS', &step, kPIDialogSilent, recorded ? recorded : &result);
    }

    // Opens the 10 m grid and assigns EPSG:32633 to it. The assignment is a history state of its
    // own and leaves the georeference unsynchronised with the world file, so tests that count
    // states must take their count after this call.
    ORV::Core::CDocument* OpenUtm(std::string const& name, int width = 200, int height = 100)
    {
        ORV::Core::CDocument* const document = Open(name, width, height, kUtm);
        EXPECT_EQ(GiveSystem("EPSG", "32633"), kPINoError) << Boxes().join('\n').toStdString();
        Boxes();
        return document;
    }

    // Names of the editor's history states, oldest first, so back() is the latest. Tests compare
    // sizes before and after a command to see that it made exactly one state or none.
    std::vector<std::string> HistoryNames(ORV::Core::CDocument const& document)
    {
        std::vector<std::string> names;
        for (auto const& state : engine.Documents().Find(document.GetID())->history.States())
            names.push_back(state.name);
        return names;
    }

    // Message boxes logged since the last look. The whole log is taken and emptied, including
    // lines that are not boxes, so a call for its own sake clears it and a second call returns
    // just what came later. A test that also needs other lines takes the log itself and filters
    // it.
    static QStringList Boxes()
    {
        QStringList boxes =
            CResponder::Get().TakeLog().filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
        // Line breaks inside a message become spaces, so an expected text can be searched for as
        // one sentence however the box breaks it.
        for (QString& box : boxes)
            box.replace('\n', ' ');
        return boxes;
    }

    // The platform's coordinate-system picker answers with the first system its search finds.
    static void AnswerThePickerWith(QString const& search)
    {
        // Stays installed until it is replaced or TearDown removes it, so one call serves several
        // pickers. The search text is captured by value because the caller's string is gone by
        // then.
        Kozavir::QtDialogs::CDialogRunner::SetRunner([search](QDialog& picker) {
            auto* const list = picker.findChild<QListWidget*>(RezIvur::BCoordSysPickerDialog::kListName);
            auto* const field = picker.findChild<QLineEdit*>(RezIvur::BCoordSysPickerDialog::kSearchName);
            // Both widgets are looked up by name. A dialog without them is not the picker and is
            // rejected, which leaves the caller without a choice instead of with a wrong one.
            if (!list || !field)
                return static_cast<int>(QDialog::Rejected);
            // The text has to be set before the rows are read, because the filter hides the rows
            // that do not match. Callers search for text such as EPSG:32633), where the bracket
            // marks the end of the number so that a longer code does not match.
            field->setText(search);
            for (int row = 0; row < list->count(); ++row)
                if (!list->item(row)->isHidden())
                {
                    list->setCurrentRow(row);
                    break;
                }
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // Stores the pick as the palette does, then lets the editor idle until the pick has run.
    void PickFromThePalette(unsigned long id)
    {
        // The palette keeps one pending item and a flag that a user action waits. The identifier
        // is stored before the flag is raised, so an idle call cannot run a stale item.
        ORV::MainPalette::CMainPaletteDialog* const palette = ORV::MainPalette::CMainPaletteDialog::Create();
        palette->SetLastSelectedItemID(id);
        palette->EnableUserActionProcessing(true);
        // The pick runs from the editor's idle call, not from the click itself. Three idles are
        // allowed; the flag going down shows that the pick was taken, and the check below fails if
        // it never was.
        for (int i = 0; i < 3 && palette->IsUserActionProcessingEnabled(); ++i)
            engine.RunIdle();
        EXPECT_FALSE(palette->IsUserActionProcessingEnabled());
    }

    // Calls the command's entry as the editor does: from the menu when `parameters` carries no
    // descriptor; the descriptor handed back is left in `parameters`.
    template <class Plugin> PIResult DoIt(PIActionParameters& parameters)
    {
        // The parameters are passed by pointer so the plugin can write its recorded descriptor
        // into them. A descriptor that comes back is the caller's to free.
        PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, &parameters};
        return Entry<Plugin>(kPSPhotoshopCaller, kPSDoItSelector, &message);
    }

    static Common::Photoshop::CDocumentGeometry Geometry(ORV::Core::CDocument const& document)
    {
        return document.GetGeometryFromCurrentState();
    }

    // The world position of the upper-left pixel's upper-left corner.
    static Common::CVertex<double> Origin(ORV::Core::CDocument const& document)
    {
        // Pixel coordinates have their zero at the outer corner, so (0, 0) gives the same corner
        // GDAL reports in a geotransform. A world file's origin lies half a pixel further in.
        return document.GetGeoreference()->Page2World(Common::CVertex<double>(0, 0));
    }

    static constexpr char const* kBundle =
        ORVELLA_STAGE_PREFIX "/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin";
    // The order of these members matters: the listener is created by a call on the engine, so the
    // engine has to be constructed first.
    Host::CHostEditor engine;
    SPPlugin* listener = engine.AddPlugin("Listener", kBundle);
    HostTempFolder folder;
};

// --- Geo-crop record ------------------------------------------------------------------------------

TEST_F(GeoToolsTest, RoundValueRoundsByTheOptionAndClampsWhatNoPixelCanBe)
{
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        std::array<int32_t, 3> byOption; // closest, up, down
    };
    // Values within a small distance of a whole number count as that number for every option:
    // 2.0004 rounded up stays 2, while 2.3 becomes 3. Halves round away from zero under the
    // closest option, so 2.5 gives 3 and -2.5 gives -3. Values outside the 32-bit range go to its
    // ends, and a value that is no number goes to the lowest.
    Case const cases[] = {
        {2.0004, {2, 2, 2}},    {2.3, {2, 3, 2}},       {2.5, {3, 3, 2}},
        {-2.5, {-3, -2, -3}},   {-0.3, {0, 0, -1}},     {1.9996, {2, 2, 2}},
        {10.6, {11, 11, 10}},   {1e12, {kHighest, kHighest, kHighest}},
        {-1e12, {kLowest, kLowest, kLowest}},           {inf, {kHighest, kHighest, kHighest}},
        {-inf, {kLowest, kLowest, kLowest}},            {nan, {kLowest, kLowest, kLowest}},
    };
    for (Case const& c : cases)
        for (int option = 0; option < 3; ++option)
        {
            CGeoCropData data;
            data.SetPixelRoundOption(static_cast<CGeoCropData::EPixelRoundOption>(option));
            EXPECT_EQ(data.RoundValue(c.value), c.byOption[option]) << c.value << " option " << option;
        }
    CGeoCropData other;
    // The value 7 is not among the three options; 2.7 gives 2 where the closest option would give
    // 3.
    other.SetPixelRoundOption(static_cast<CGeoCropData::EPixelRoundOption>(7));
    EXPECT_EQ(other.RoundValue(2.7), 2) << "an unknown option rounds down";
}

TEST_F(GeoToolsTest, ValidateChecksTheGeometryBeforeTheRectangle)
{
    // A document without a georeference, so the pixel corners below are judged by its size of 200
    // x 100 alone.
    Open("plain", 200, 100, std::nullopt);
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    char const* const kGeometry = "The crop parameters do not match the document's geometry.";
    char const* const kInvalid = "Invalid crop geometry.";
    struct Case
    {
        RezIvur::BPoint upperLeft;
        RezIvur::BPoint lowerRight;
        char const* error; // null: valid
    };
    // The highest allowed corner is (199, 99), so 200 or 100 is already outside. The corners (-1,
    // 0) and (300, 0) also enclose no area, yet the geometry message is expected, which fixes the
    // order of the two checks. Non-finite and huge values are clamped to the ends of the integer
    // range and so fall outside the document.
    Case const cases[] = {
        {{0, 0}, {199, 99}, nullptr},
        {{10.6, 10}, {110, 60}, nullptr},
        {{0, 0}, {200, 99}, kGeometry},
        {{0, 0}, {199, 100}, kGeometry},
        {{5, 5}, {5, 9}, kInvalid},
        {{5, 5}, {9, 5}, kInvalid},
        {{-1, 0}, {300, 0}, kGeometry},
        {{nan, 0}, {10, 10}, kGeometry},
        {{0, 0}, {inf, 10}, kGeometry},
        {{1e12, 0}, {10, 10}, kGeometry},
        {{0, 0}, {10, -1e300}, kGeometry},
    };
    for (Case const& c : cases)
    {
        CGeoCropData data;
        data.SetUpperLeft(c.upperLeft, ORV::eCoordinatePixel);
        data.SetLowerRight(c.lowerRight, ORV::eCoordinatePixel);
        SCOPED_TRACE(std::to_string(c.upperLeft.GetX()) + "," + std::to_string(c.upperLeft.GetY()) + " " +
                     std::to_string(c.lowerRight.GetX()) + "," + std::to_string(c.lowerRight.GetY()));
        if (c.error == nullptr)
        {
            EXPECT_NO_THROW(data.Validate());
            continue;
        }
        try
        {
            // Reaching the next statement means that no exception came, which is the failure in
            // these cases. The exact text is compared as well, because two different errors share
            // the exception type.
            data.Validate();
            ADD_FAILURE() << "no error";
        }
        catch (Common::CException const& error)
        {
            EXPECT_EQ(error.GetString().toStdString(), c.error);
        }
    }

    // Pixel corners never consult the georeference; projected ones need one.
    CGeoCropData projected;
    // The current document has no georeference, so a single projected corner is enough to fail,
    // although the other one is given in pixels. The dedicated exception type is expected here,
    // not a message about the rectangle.
    projected.SetUpperLeft(RezIvur::BPoint(500000, 5000000), ORV::eCoordinateProjected);
    projected.SetLowerRight(RezIvur::BPoint(10, 10), ORV::eCoordinatePixel);
    EXPECT_THROW(projected.Validate(), ORV::Core::CExceptionNonGeoreferenced);
    CGeoCropData unknown;
    // Mode 3 lies outside the known modes. Asking for the pixel corner must throw rather than
    // treat the numbers as one of the kinds it knows.
    unknown.SetUpperLeft(RezIvur::BPoint(0, 0), static_cast<ORV::ECoordinateSelectionMode>(3));
    EXPECT_THROW(unknown.GetPixelUpperLeft(), Common::CException);
}

// On a georeferenced document the conversion of both corners comes before the checks of the
// rectangle: a corner the coordinate platform cannot convert is reported as such even when the
// other corner lies outside the document; product errors pass unchanged.
TEST_F(GeoToolsTest, ValidateReportsACornerThatCannotBeConvertedBeforeTheGeometry)
{
    // Two documents stay open side by side, and each case makes its own current before validating,
    // because the record converts its corners with the current document's georeference.
    ORV::Core::CDocument* const nosystem = Open("nosystem", 200, 100, kUtm);
    ORV::Core::CDocument* const utm = OpenUtm("utm");
    double const nan = std::numeric_limits<double>::quiet_NaN();
    char const* const kCannot = "Cannot calculate pixel coordinate: check input values.";
    struct Case
    {
        char const* name;
        ORV::Core::CDocument* document;
        RezIvur::BPoint upperLeft; // pixels
        ORV::ECoordinateSelectionMode lowerRightMode;
        RezIvur::BPoint lowerRight;
        char const* error;
    };
    // Latitude 95 cannot be converted, and that message wins even with the other corner at column
    // -1. A projected corner of 1e300 does convert, to a pixel clamped far outside, so it gets the
    // geometry message. The missing system is an error of the product itself and keeps its own
    // text.
    Case const cases[] = {
        {"beyond the pole", utm, {0, 0}, ORV::eCoordinateGeodetic, {15, 95}, kCannot},
        {"beyond the pole, the other corner outside", utm, {-1, 0}, ORV::eCoordinateGeodetic, {15, 95}, kCannot},
        {"no number", utm, {0, 0}, ORV::eCoordinateGeodetic, {nan, 45}, kCannot},
        {"geodetic corners without a system", nosystem, {0, 0}, ORV::eCoordinateGeodetic, {15, 45},
         "[Internal Error]: Document with a coordinate system is expected."},
        {"a projected corner far outside", utm, {0, 0}, ORV::eCoordinateProjected, {1e300, -1e300},
         "The crop parameters do not match the document's geometry."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ORV::Core::CDocumentList::Get()->SetCurrentDocument(c.document);
        CGeoCropData data;
        data.SetUpperLeft(c.upperLeft, ORV::eCoordinatePixel);
        data.SetLowerRight(c.lowerRight, c.lowerRightMode);
        try
        {
            data.Validate();
            ADD_FAILURE() << "no error";
        }
        catch (Common::CException const& error)
        {
            EXPECT_EQ(error.GetString().toStdString(), c.error);
        }
    }
}

TEST_F(GeoToolsTest, GeodeticAndProjectedCornersBecomeThePixelsTheyLieIn)
{
    ORV::Core::CDocument* const document = OpenUtm("utm");
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = document->GetGeoreference()->GetCoordinateSystem();
    ASSERT_TRUE(system);
    CGeoCropData data;
    // Twenty pixels right and ten down from the origin on the 10 m grid, that is (500200,
    // 4999900).
    data.SetUpperLeft(RezIvur::BPoint(kUtm.originX + 20 * kUtm.pixel, kUtm.originY - 10 * kUtm.pixel),
                      ORV::eCoordinateProjected);
    // The lower-right corner is the world point of pixel (120, 60), (501200, 4999400), turned into
    // longitude and latitude by the document's own system. The record has to come back from there
    // through both conversions.
    RezIvur::BPoint const geodetic =
        system->ConvertToGeodetic(RezIvur::BPoint(kUtm.originX + 120 * kUtm.pixel, kUtm.originY - 60 * kUtm.pixel));
    data.SetLowerRight(geodetic, ORV::eCoordinateGeodetic);
    // Exact equality is right although the conversion is not exact: the corners are rounded to
    // whole pixels, and the conversion error is far below half a pixel.
    EXPECT_EQ(data.GetPixelUpperLeft(), Common::CVertex<double>(20, 10));
    EXPECT_EQ(data.GetPixelLowerRight(), Common::CVertex<double>(120, 60));
    EXPECT_NO_THROW(data.Validate());
}

// --- Geo-crop dialog ------------------------------------------------------------------------------

struct SOffered
{
    bool geodetic;
    bool projected;
};

TEST_F(GeoToolsTest, TheDialogOffersTheModesTheGeoreferenceAllows)
{
    struct Case
    {
        char const* name;
        std::optional<SWorld> world;
        char const* issuer; // null: no coordinate system
        char const* code;
        SOffered offered;
        QString projectedUnits;
    };
    // Half-degree pixels from 10 degrees west and 50 north. At 200 x 100 pixels the image ends at
    // 90 degrees east and at the equator, so its coordinates are all valid longitudes and
    // latitudes.
    SWorld const degrees{0.5, -10.0, 50.0};
    // Projected corners need a georeference but no system, in which case the unit is just called
    // units. A geodetic system offers geodetic corners instead of projected ones, and a projected
    // system offers both.
    Case const cases[] = {
        {"plain", std::nullopt, nullptr, nullptr, {false, false}, ""},
        {"nosystem", kUtm, nullptr, nullptr, {false, true}, "units"},
        {"geodetic", degrees, "EPSG", "4326", {true, false}, ""},
        {"projected", kUtm, "EPSG", "32633", {true, true}, "m"},
        // A geocentric system has no geodetic base to take longitudes and latitudes in.
        {"geocentric", kUtm, "EPSG", "4978", {false, true}, "m"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.name, 200, 100, c.world);
        if (c.issuer != nullptr)
            ASSERT_EQ(GiveSystem(c.issuer, c.code), kPINoError) << Boxes().join('\n').toStdString();
        CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        for (QRadioButton const* radio : {dialog.ulPixelRadioButton, dialog.lrPixelRadioButton})
        {
            EXPECT_TRUE(radio->isEnabled());
            EXPECT_TRUE(radio->isChecked()) << "fresh preferences: pixel corners";
        }
        EXPECT_EQ(dialog.ulGeodeticRadioButton->isEnabled(), c.offered.geodetic);
        EXPECT_EQ(dialog.lrGeodeticRadioButton->isEnabled(), c.offered.geodetic);
        EXPECT_EQ(dialog.ulProjectedRadioButton->isEnabled(), c.offered.projected);
        EXPECT_EQ(dialog.lrProjectedRadioButton->isEnabled(), c.offered.projected);
        // A kind that is not offered has no validator either, so the null result is compared with
        // the same expectation as the radio button. The next lines ask for an axis that does not
        // exist, which also gives null.
        EXPECT_EQ(dialog.GetValidator(ORV::eCoordinateGeodetic, CGeoCropDialog::eX) != nullptr, c.offered.geodetic);
        EXPECT_EQ(dialog.GetValidator(ORV::eCoordinateProjected, CGeoCropDialog::eY) != nullptr, c.offered.projected);
        EXPECT_EQ(dialog.GetValidator(ORV::eCoordinatePixel, 2), nullptr);
        EXPECT_FALSE(dialog.OKButton->isEnabled());
        EXPECT_TRUE(dialog.outputDimensionsTextLabel->text().isEmpty());
        if (c.offered.projected)
        {
            // Unit labels follow the selected kind of corner, so the radio button is set before
            // they are read.
            dialog.ulProjectedRadioButton->setChecked(true);
            EXPECT_EQ(dialog.ulXUnitsTextLabel->text(), c.projectedUnits);
            EXPECT_EQ(dialog.ulYUnitsTextLabel->text(), c.projectedUnits);
        }
        if (c.offered.geodetic)
        {
            dialog.lrGeodeticRadioButton->setChecked(true);
            EXPECT_EQ(dialog.lrXUnitsTextLabel->text(), "deg") << dialog.lrXUnitsTextLabel->text().toStdString();
            // The X field takes longitudes, the Y field latitudes; the patterns are anchored.
            QString east = "15d30m12.5sE";
            QString north = "45d30m12.5sN";
            QString trailing = "15d30m12.5sEx";
            int position = 0;
            QValidator const* x = dialog.GetValidator(ORV::eCoordinateGeodetic, CGeoCropDialog::eX);
            QValidator const* y = dialog.GetValidator(ORV::eCoordinateGeodetic, CGeoCropDialog::eY);
            EXPECT_EQ(x->validate(east, position), QValidator::Acceptable);
            EXPECT_NE(x->validate(north, position), QValidator::Acceptable);
            EXPECT_EQ(y->validate(north, position), QValidator::Acceptable);
            EXPECT_EQ(x->validate(trailing, position), QValidator::Invalid);
        }
    }
}

// The fields read numbers as the C locale writes them, which is how GetCornerPoint parses them.
TEST_F(GeoToolsTest, TheValidatorsTakeCLocaleNumbersWhateverTheUsersLocale)
{
    // Georeferenced but without a system, which is enough for the projected validator used below.
    Open("utm", 200, 100, kUtm);
    QLocale const before;
    // German writes a decimal comma and groups thousands with a dot. A validator following the
    // user's locale would take 500100,5 and read 1.000 as a thousand. Both have to be refused
    // here, since the parser would understand them differently.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        // The dialog lives in an inner block so it is built and destroyed while the German default
        // is in force. The saved default is put back afterwards for the tests that follow.
        CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        struct Case
        {
            ORV::ECoordinateSelectionMode mode;
            QString text;
            QValidator::State expected;
        };
        // The cases are copied in the loop because validate wants a text it may change.
        for (Case c : {Case{ORV::eCoordinateProjected, "500100.5", QValidator::Acceptable},
                       Case{ORV::eCoordinateProjected, "500100,5", QValidator::Invalid},
                       Case{ORV::eCoordinatePixel, "1.000", QValidator::Invalid},
                       Case{ORV::eCoordinatePixel, "150", QValidator::Acceptable}})
        {
            int position = 0;
            EXPECT_EQ(dialog.GetValidator(c.mode, CGeoCropDialog::eX)->validate(c.text, position), c.expected)
                << c.text.toStdString();
        }
    }
    QLocale::setDefault(before);
}

TEST_F(GeoToolsTest, TheDialogShowsTheSizeOrWhyNotAndEnablesOKOnlyForAUsableCrop)
{
    Open("plain", 200, 100, std::nullopt);
    CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
    // The fields are filled one at a time to watch the status line between edits. With one field
    // empty there is neither a size nor an error, because an unfinished input is no mistake yet.
    dialog.ulXLineEdit->setText("10");
    dialog.ulYLineEdit->setText("10");
    dialog.lrXLineEdit->setText("110");
    EXPECT_TRUE(dialog.outputDimensionsTextLabel->text().isEmpty()) << "a field is empty";
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    dialog.lrYLineEdit->setText("60");
    // The size is the difference of the corners, 110 - 10 by 60 - 10, so the lower-right pixel
    // itself is not part of the crop.
    EXPECT_EQ(dialog.outputDimensionsTextLabel->text(), "Dimensions: 100 x 50 pixels");
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    // Both corners now share column 10 and the width is zero. The reason replaces the size in the
    // same label, and emptying the field afterwards clears the label again.
    dialog.lrXLineEdit->setText("10");
    EXPECT_EQ(dialog.outputDimensionsTextLabel->text(), "Invalid crop geometry.");
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    dialog.lrXLineEdit->clear();
    EXPECT_TRUE(dialog.outputDimensionsTextLabel->text().isEmpty());
    EXPECT_FALSE(dialog.OKButton->isEnabled());
}

TEST_F(GeoToolsTest, ModesAreStoredForGeoreferencedDocumentsOnlyAndAdjustedOnOpening)
{
    CString const group(CPSPreferences::kDefaultPreferenceGroup);
    // Gives -1 when the key is not stored, a value no mode or rounding option has, so a missing
    // key cannot pass for a stored one.
    auto const stored = [&](Common::Photoshop::EPSPreferenceKey key) {
        int value = -1;
        return CPSPreferences::GetInteger(key, value, group) ? value : -1;
    };
    // The stored numbers are the modes' own values: 1 is geodetic and 2 is projected. The two
    // corners get different ones so that the cases below can tell them apart.
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefGeoCropTopLeftMode, 1, group);
    CPSPreferences::SetInteger(Common::Photoshop::kPSPrefGeoCropBottomRightMode, 2, group);

    // A plain document ignores the stored modes and leaves them; the round option is always kept.
    Open("plain", 200, 100, std::nullopt);
    {
        CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        EXPECT_TRUE(dialog.ulPixelRadioButton->isChecked());
        EXPECT_TRUE(dialog.lrPixelRadioButton->isChecked());
        // The rounding option is stored as 0 for closest, 1 for up and 2 for down. OnOKButton is
        // called directly because without corners the OK button is disabled and a click would do
        // nothing.
        dialog.roundDownRadioButton->setChecked(true);
        dialog.OnOKButton();
    }
    EXPECT_EQ(stored(Common::Photoshop::kPSPrefGeoCropTopLeftMode), 1);
    EXPECT_EQ(stored(Common::Photoshop::kPSPrefGeoCropBottomRightMode), 2);
    EXPECT_EQ(stored(Common::Photoshop::kPSPrefGeoCropPixelRounding), 2);

    // Without a coordinate system a stored geodetic mode opens as pixel; projected stays.
    Open("nosystem", 200, 100, kUtm);
    {
        CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        EXPECT_TRUE(dialog.ulPixelRadioButton->isChecked());
        EXPECT_TRUE(dialog.lrProjectedRadioButton->isChecked());
        EXPECT_TRUE(dialog.roundDownRadioButton->isChecked());
    }
    // On a geodetic system a stored projected mode opens as geodetic, and OK stores what is shown.
    Open("geodetic", 200, 100, SWorld{0.5, -10.0, 50.0});
    ASSERT_EQ(GiveSystem("EPSG", "4326"), kPINoError);
    {
        // The lower-right corner was stored as projected, which a geodetic system does not offer,
        // so it opens as geodetic. After OK that 2 has become 1: the adjusted mode is stored,
        // unlike on the plain document, where both keys were left alone.
        CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        EXPECT_TRUE(dialog.ulGeodeticRadioButton->isChecked());
        EXPECT_TRUE(dialog.lrGeodeticRadioButton->isChecked());
        dialog.roundUpRadioButton->setChecked(true);
        dialog.OnOKButton();
    }
    EXPECT_EQ(stored(Common::Photoshop::kPSPrefGeoCropTopLeftMode), 1);
    EXPECT_EQ(stored(Common::Photoshop::kPSPrefGeoCropBottomRightMode), 1);
    EXPECT_EQ(stored(Common::Photoshop::kPSPrefGeoCropPixelRounding), 1);
}

// What the status line says for corners that cannot make a crop, on a 200 x 100 UTM document.
TEST_F(GeoToolsTest, TheStatusTextSaysWhyTheCornersCannotMakeACrop)
{
    OpenUtm("utm");
    // Gives the field texts for a pixel corner of the UTM grid. Column 199 and row 99, for
    // example, become 501990.0 and 4999010.0. The case table and the check of the tip further down
    // both use it.
    auto const projected = [](double column, double row) {
        return std::pair{QString::number(kUtm.originX + column * kUtm.pixel, 'f', 1),
                         QString::number(kUtm.originY - row * kUtm.pixel, 'f', 1)};
    };
    using Texts = std::pair<QString, QString>;
    struct Case
    {
        char const* name;
        ORV::ECoordinateSelectionMode lowerRightMode;
        Texts upperLeft; // pixels
        Texts lowerRight;
        char const* status;
    };
    char const* const kGeometry = "The crop parameters do not match the document's geometry.";
    // The dimensions leave out the lower-right pixel, so (199, 99) gives 199 x 99, and (200, 100)
    // is refused because no pixel has that position. Texts such as inf or east reach the record
    // because setText is not held back by a field's validator. Non-finite pixels count as outside,
    // while non-finite projected values fail in the conversion.
    Case const cases[] = {
        {"the last pixel kept out", ORV::eCoordinateProjected, {"0", "0"}, projected(199, 99),
         "Dimensions: 199 x 99 pixels"},
        {"the document's own outer corner", ORV::eCoordinateProjected, {"0", "0"}, projected(200, 100), kGeometry},
        {"a projected corner beyond the document", ORV::eCoordinateProjected, {"0", "0"}, projected(400, 10),
         kGeometry},
        {"a projected corner left of the upper-left one", ORV::eCoordinateProjected, {"50", "0"}, projected(20, 10),
         "Invalid crop geometry."},
        {"projected numbers that are no finite numbers", ORV::eCoordinateProjected, {"0", "0"}, {"inf", "nan"},
         "Cannot calculate pixel coordinate: check input values."},
        {"pixel numbers that are no finite numbers", ORV::eCoordinatePixel, {"nan", "0"}, {"10", "10"}, kGeometry},
        {"a geodetic text that is no angle", ORV::eCoordinateGeodetic, {"0", "0"}, {"east", "north"},
         "Conversion of DMS value failed, please check the input format."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        // Both modes are chosen before any text goes in, because switching a corner's mode empties
        // the fields whose text the new mode refuses.
        dialog.ulPixelRadioButton->setChecked(true);
        (c.lowerRightMode == ORV::eCoordinateProjected  ? dialog.lrProjectedRadioButton
         : c.lowerRightMode == ORV::eCoordinateGeodetic ? dialog.lrGeodeticRadioButton
                                                        : dialog.lrPixelRadioButton)
            ->setChecked(true);
        dialog.ulXLineEdit->setText(c.upperLeft.first);
        dialog.ulYLineEdit->setText(c.upperLeft.second);
        dialog.lrXLineEdit->setText(c.lowerRight.first);
        dialog.lrYLineEdit->setText(c.lowerRight.second);
        EXPECT_EQ(dialog.outputDimensionsTextLabel->text().toStdString(), c.status);
        // A status that starts with the dimensions is the one case in which the button is enabled;
        // in the others its tip must begin with the same reason.
        bool const usable = std::string(c.status).rfind("Dimensions:", 0) == 0;
        EXPECT_EQ(dialog.OKButton->isEnabled(), usable);
        // OK's tip says why it is off, and where a corner off the image falls.
        QString const tip = dialog.OKButton->toolTip();
        EXPECT_EQ(tip.isEmpty(), usable) << tip.toStdString();
        if (!usable)
        {
            EXPECT_TRUE(tip.startsWith(QString::fromUtf8(c.status))) << tip.toStdString();
        }
        // Only this case checks the whole sentence. Its lower-right corner converts to (400, 10),
        // and the tip names both corners beside the image's range of pixels.
        if (c.lowerRight == projected(400, 10))
        {
            EXPECT_TRUE(tip.contains("The corners fall at pixels (0, 0) and (400, 10); the image's pixels run from (0, 0) to (199, 99)."))
                << tip.toStdString();
        }
    }
}

// A corner switched to another kind of coordinates keeps only the texts the new kind can take.
TEST_F(GeoToolsTest, SwitchingACornersModeEmptiesOnlyTheFieldsTheNewModeRejects)
{
    OpenUtm("utm", 200, 150);
    CGeoCropDialog dialog(nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
    // The corner starts as projected so that 12.5 is a fitting text. Going back to pixels then has
    // one text to drop and one, the whole number 100, to keep.
    dialog.ulProjectedRadioButton->setChecked(true);
    dialog.ulXLineEdit->setText("12.5");
    dialog.ulYLineEdit->setText("100");
    dialog.ulPixelRadioButton->setChecked(true);
    EXPECT_TRUE(dialog.ulXLineEdit->text().isEmpty()) << "the pixel field takes no decimal point";
    EXPECT_EQ(dialog.ulYLineEdit->text(), "100");
    EXPECT_EQ(dialog.ulXUnitsTextLabel->text(), "pixels");
    // The field must also carry the validator of the new mode, or later typing would still be
    // judged by the old one.
    EXPECT_EQ(dialog.ulXLineEdit->validator(), dialog.GetValidator(ORV::eCoordinatePixel, CGeoCropDialog::eX));
    // The other corner is left alone.
    EXPECT_TRUE(dialog.lrPixelRadioButton->isChecked());
    EXPECT_TRUE(dialog.outputDimensionsTextLabel->text().isEmpty());
    EXPECT_FALSE(dialog.OKButton->isEnabled());
}

// A dialog opened over a record takes the record's modes and round option where nothing is stored,
// adjusted to what the georeference offers; the record's corners are not written into the fields.
TEST_F(GeoToolsTest, ARecordsModesAreTheDefaultsWhereNothingIsStored)
{
    // Both corners and the round option differ from the defaults of a fresh dialog, so a value
    // seen in the dialog must have come from the record.
    CGeoCropData record;
    record.SetUpperLeft(RezIvur::BPoint(500100, 4999900), ORV::eCoordinateProjected);
    record.SetLowerRight(RezIvur::BPoint(15, 45), ORV::eCoordinateGeodetic);
    record.SetPixelRoundOption(CGeoCropData::eRoundUp);
    struct Case
    {
        char const* name;
        std::optional<SWorld> world;
        char const* code; // null: no coordinate system
        ORV::ECoordinateSelectionMode upperLeft;
        ORV::ECoordinateSelectionMode lowerRight;
    };
    // On the document without a system the geodetic corner falls back to pixels while the
    // projected one stays. On the geodetic system the projected corner becomes geodetic, and the
    // plain document leaves just pixels.
    Case const cases[] = {
        {"utm", kUtm, "32633", ORV::eCoordinateProjected, ORV::eCoordinateGeodetic},
        {"nosystem", kUtm, nullptr, ORV::eCoordinateProjected, ORV::eCoordinatePixel},
        {"geodetic", SWorld{0.5, -10.0, 50.0}, "4326", ORV::eCoordinateGeodetic, ORV::eCoordinateGeodetic},
        {"plain", std::nullopt, nullptr, ORV::eCoordinatePixel, ORV::eCoordinatePixel},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.name, 200, 100, c.world);
        if (c.code != nullptr)
        {
            ASSERT_EQ(GiveSystem("EPSG", c.code), kPINoError);
        }
        // The dialogs here are not accepted, so no mode gets stored between the cases and the
        // record goes on supplying the defaults.
        CGeoCropDialog dialog(record, nullptr, nullptr, true, CGeoCropDialog::kWindowFlags);
        EXPECT_EQ(dialog.GetCoordinateSelectionMode(CGeoCropDialog::eUpperLeft), c.upperLeft);
        EXPECT_EQ(dialog.GetCoordinateSelectionMode(CGeoCropDialog::eLowerRight), c.lowerRight);
        EXPECT_TRUE(dialog.roundUpRadioButton->isChecked());
        for (QLineEdit const* field : {dialog.ulXLineEdit, dialog.ulYLineEdit, dialog.lrXLineEdit, dialog.lrYLineEdit})
            EXPECT_TRUE(field->text().isEmpty());
    }
}

// --- Geo-crop command ----------------------------------------------------------------------------

TEST_F(GeoToolsTest, AGeoCropIsOneHistoryStateThatMovesTheGeoreferenceAndUndoRestoresBoth)
{
    ORV::Core::CDocument* const document = OpenUtm("utm");
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const system = document->GetGeoreference()->GetCoordinateSystem();
    Host::CHostDocument* const host = engine.Documents().Find(document->GetID());
    // The content is held from before the crops, to be compared by value with the content after
    // undoing them. The count of states is taken at the same point because opening and assigning
    // the system have already added their own.
    auto const pixelsBefore = Host::CDocumentEvents::ContentOf(*host);
    std::size_t const statesBefore = HistoryNames(*document).size();

    // Projected corners: pixels (20, 10) to (120, 60).
    CResponder::Get().PushAction([](QDialog& dialog) {
        // This action is queued first and runs when the command opens its dialog. The cast to a
        // reference throws if another dialog should appear.
        auto& crop = dynamic_cast<CGeoCropDialog&>(dialog);
        crop.ulProjectedRadioButton->setChecked(true);
        crop.lrProjectedRadioButton->setChecked(true);
        crop.ulXLineEdit->setText(QString::number(kUtm.originX + 20 * kUtm.pixel, 'f', 1));
        crop.ulYLineEdit->setText(QString::number(kUtm.originY - 10 * kUtm.pixel, 'f', 1));
        crop.lrXLineEdit->setText(QString::number(kUtm.originX + 120 * kUtm.pixel, 'f', 1));
        crop.lrYLineEdit->setText(QString::number(kUtm.originY - 60 * kUtm.pixel, 'f', 1));
        ASSERT_EQ(crop.outputDimensionsTextLabel->text(), "Dimensions: 100 x 50 pixels");
        crop.OKButton->click();
    });
    // Runs the dialog and the crop to the end before returning, so the history and the geometry
    // can be read right away.
    ORV::CGeoCropPlugin::RunFromPalette(nullptr);
    EXPECT_TRUE(Boxes().isEmpty());
    std::vector<std::string> names = HistoryNames(*document);
    ASSERT_EQ(names.size(), statesBefore + 1);
    EXPECT_EQ(names.back(), "GeoCrop");
    EXPECT_EQ(Geometry(*document).width, 100);
    EXPECT_EQ(Geometry(*document).height, 50);
    EXPECT_NEAR(Origin(*document).GetX(), kUtm.originX + 20 * kUtm.pixel, 1e-6);
    EXPECT_NEAR(Origin(*document).GetY(), kUtm.originY - 10 * kUtm.pixel, 1e-6);

    // Geodetic corners in DMS: pixels (10, 5) to (60, 45) of the cropped image.
    auto const dmsOf = [&](double column, double row) {
        // Reads the georeference at the time of the call, so columns and rows are those of the
        // image as already cropped. Calling it before the first crop would give corners 20 columns
        // and 10 rows off.
        Common::CVertex<double> const world =
            document->GetGeoreference()->Page2World(Common::CVertex<double>(column, row));
        RezIvur::BPoint const geodetic = system->ConvertToGeodetic(RezIvur::BPoint(world.GetX(), world.GetY()));
        return std::pair{QString::fromStdString(Dms(geodetic.GetX(), 'E', 'W')),
                         QString::fromStdString(Dms(geodetic.GetY(), 'N', 'S'))};
    };
    auto const upperLeft = dmsOf(10, 5);
    auto const lowerRight = dmsOf(60, 45);
    CResponder::Get().PushAction([&](QDialog& dialog) {
        auto& crop = dynamic_cast<CGeoCropDialog&>(dialog);
        crop.ulGeodeticRadioButton->setChecked(true);
        crop.lrGeodeticRadioButton->setChecked(true);
        crop.ulXLineEdit->setText(upperLeft.first);
        crop.ulYLineEdit->setText(upperLeft.second);
        crop.lrXLineEdit->setText(lowerRight.first);
        crop.lrYLineEdit->setText(lowerRight.second);
        ASSERT_EQ(crop.outputDimensionsTextLabel->text(), "Dimensions: 50 x 40 pixels")
            << upperLeft.first.toStdString() << " " << upperLeft.second.toStdString();
        crop.OKButton->click();
    });
    ORV::CGeoCropPlugin::RunFromPalette(nullptr);
    EXPECT_TRUE(Boxes().isEmpty());
    names = HistoryNames(*document);
    ASSERT_EQ(names.size(), statesBefore + 2);
    EXPECT_EQ(names.back(), "GeoCrop");
    EXPECT_EQ(Geometry(*document).width, 50);
    EXPECT_EQ(Geometry(*document).height, 40);
    // The two crops add up: 20 + 10 columns and 10 + 5 rows from the first origin, which gives
    // (500300, 4999850).
    double const expectedX = kUtm.originX + 30 * kUtm.pixel;
    double const expectedY = kUtm.originY - 15 * kUtm.pixel;

    // GDAL reads the moved geotransform (the upper-left corner of the upper-left pixel).
    std::string const tiff = folder.File("cropped.tif");
    // The conversion is played silently with just a destination path. It writes the georeference
    // as it is now, which lets an independent reader confirm the sum of both crops.
    Host::CDescriptor convert;
    convert.Put('DFPh', Host::CValue::Text(tiff));
    ASSERT_EQ(engine.Play('ACGT', &convert, kPIDialogSilent), kPINoError) << Boxes().join('\n').toStdString();
    std::array<double, 6> const transform = GeoTransformOf(tiff);
    EXPECT_NEAR(transform[0], expectedX, 1e-6);
    EXPECT_NEAR(transform[3], expectedY, 1e-6);
    EXPECT_DOUBLE_EQ(transform[1], kUtm.pixel);
    EXPECT_DOUBLE_EQ(transform[5], -kUtm.pixel);
    EXPECT_TRUE(IsEpsg(ProjectionOf(tiff), 32633)) << ProjectionOf(tiff);

    // Undoing both crops gives the pixels and the georeference back.
    for (int step = 0; step < 2; ++step)
    {
        // Selects the previous history state, as the editor's step backward does. Two steps lead
        // back to the state before both crops; the conversion in between has added none.
        Host::CDescriptor back;
        Host::CReference previous;
        previous.Append(Host::CReference::Part::Enumerated('HstS', 'Ordn', 'Prvs'));
        back.Put('null', Host::CValue::Reference(previous));
        ASSERT_EQ(engine.Play('slct', &back, kPIDialogSilent), kPINoError);
    }
    EXPECT_EQ(Geometry(*document).width, 200);
    // Compares the pixels, not the two pointers, so it holds even if undoing gives the document
    // another content object with the same pixels.
    EXPECT_TRUE(*Host::CDocumentEvents::ContentOf(*host) == *pixelsBefore);
    EXPECT_NEAR(Origin(*document).GetX(), kUtm.originX, 1e-6);
    EXPECT_NEAR(Origin(*document).GetY(), kUtm.originY, 1e-6);
}

// The crop moves the georeference by its upper-left pixel, whatever kind of corners gave it: not at
// all from (0, 0); on a geodetic system the geodetic corners are the world coordinates themselves.
TEST_F(GeoToolsTest, TheCropsUpperLeftPixelBecomesTheNewOrigin)
{
    SWorld const degrees{0.5, -10.0, 50.0};
    struct SCorner
    {
        ORV::ECoordinateSelectionMode mode;
        RezIvur::BPoint point;
    };
    struct Case
    {
        char const* name;
        SWorld world;
        char const* code;
        SCorner upperLeft;
        SCorner lowerRight;
        int width;
        int height;
        Common::CVertex<double> origin;
    };
    // In the second case -5 lies 5 / 0.5 = 10 columns from -10 and 47.5 lies 5 rows below 50. The
    // lower-right corner is column 40 and row 20, so the crop is 30 x 15. In the third, the
    // projected corner is pixel (30, 20), which together with (130, 70) gives 100 x 50.
    Case const cases[] = {
        {"from the upper-left pixel", kUtm, "32633", {ORV::eCoordinatePixel, {0, 0}},
         {ORV::eCoordinatePixel, {100, 50}}, 100, 50, {kUtm.originX, kUtm.originY}},
        {"geodetic corners of a geodetic system", degrees, "4326", {ORV::eCoordinateGeodetic, {-5.0, 47.5}},
         {ORV::eCoordinateGeodetic, {10.0, 40.0}}, 30, 15, {-5.0, 47.5}},
        {"projected and pixel corners", kUtm, "32633",
         {ORV::eCoordinateProjected, {kUtm.originX + 30 * kUtm.pixel, kUtm.originY - 20 * kUtm.pixel}},
         {ORV::eCoordinatePixel, {130, 70}}, 100, 50,
         {kUtm.originX + 30 * kUtm.pixel, kUtm.originY - 20 * kUtm.pixel}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ORV::Core::CDocument* const document = Open(c.name, 200, 100, c.world);
        ASSERT_EQ(GiveSystem("EPSG", c.code), kPINoError) << Boxes().join('\n').toStdString();
        CGeoCropData data;
        data.SetUpperLeft(c.upperLeft.point, c.upperLeft.mode);
        data.SetLowerRight(c.lowerRight.point, c.lowerRight.mode);
        ASSERT_NO_THROW(data.Validate());
        // The request goes straight to the dispatcher, past the dialog that would have checked the
        // corners, which is why the record is validated first.
        Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CGeoCropRequestEvent(data));
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(HistoryNames(*document).back(), "GeoCrop");
        EXPECT_EQ(Geometry(*document).width, c.width);
        EXPECT_EQ(Geometry(*document).height, c.height);
        EXPECT_NEAR(Origin(*document).GetX(), c.origin.GetX(), 1e-9);
        EXPECT_NEAR(Origin(*document).GetY(), c.origin.GetY(), 1e-9);
        // The crop changes the origin of the georeference; losing the coordinate system on the way
        // would leave the coordinates right but without a meaning.
        EXPECT_TRUE(document->HasCoordinateSystem()) << "the system stays";
    }
}

// The palette's GeoCrop item: without a document it says so; a cancelled dialog changes nothing; an
// accepted one crops as one "GeoCrop" state.
TEST_F(GeoToolsTest, ThePalettesGeoCropItemRunsTheDialogAndCropsOnOK)
{
    // Run before any document is opened. No answer is queued, because the command has to stop at
    // its message without opening the crop dialog.
    PickFromThePalette('HllL');
    QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("You must have at least one open document.")) << boxes.front().toStdString();

    ORV::Core::CDocument* const document = OpenUtm("utm");
    std::size_t const states = HistoryNames(*document).size();
    // Cancel comes first, on the same document, so the second round starts from a state the first
    // one has shown to be unchanged.
    for (bool const accept : {false, true})
    {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        CResponder::Get().PushAction([accept](QDialog& dialog) {
            auto& crop = dynamic_cast<CGeoCropDialog&>(dialog);
            crop.ulXLineEdit->setText("20");
            crop.ulYLineEdit->setText("10");
            crop.lrXLineEdit->setText("120");
            crop.lrYLineEdit->setText("60");
            (accept ? crop.OKButton : crop.CancelButton)->click();
        });
        PickFromThePalette('HllL');
        // The queued action is gone only if a dialog took it. Without this check a pick that
        // opened nothing would look the same as a cancelled one.
        EXPECT_FALSE(CResponder::Get().HasPendingAnswers()) << "the dialog ran";
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(HistoryNames(*document).size(), states + (accept ? 1 : 0));
        EXPECT_EQ(Geometry(*document).width, accept ? 100 : 200);
    }
    EXPECT_EQ(HistoryNames(*document).back(), "GeoCrop");
    EXPECT_NEAR(Origin(*document).GetX(), kUtm.originX + 20 * kUtm.pixel, 1e-6);
    EXPECT_NEAR(Origin(*document).GetY(), kUtm.originY - 10 * kUtm.pixel, 1e-6);
}

TEST_F(GeoToolsTest, AGeoCropIsNotReplayedAndACancelChangesNothing)
{
    ORV::Core::CDocument* const document = Open("plain", 200, 100, std::nullopt);
    // A crop is not offered as a scripted step, so the plugin returns no event for script data.
    // Here that is tried with data made from no descriptor.
    EXPECT_EQ(ORV::CGeoCropPlugin::Create()->CreateEventFromScript(ORV::Core::CScriptData(nullptr)), nullptr);
    std::size_t const states = HistoryNames(*document).size();
    CResponder::Get().PushResult(QDialog::Rejected);
    ORV::CGeoCropPlugin::RunFromPalette(nullptr);
    EXPECT_EQ(HistoryNames(*document).size(), states);

    // Pixel corners crop a plain document, which stays without a georeference.
    CGeoCropData data;
    // The corners start at (0, 0), so the width and height of the result equal the lower-right
    // corner.
    data.SetUpperLeft(RezIvur::BPoint(0, 0), ORV::eCoordinatePixel);
    data.SetLowerRight(RezIvur::BPoint(150, 80), ORV::eCoordinatePixel);
    Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CGeoCropRequestEvent(data));
    EXPECT_EQ(HistoryNames(*document).back(), "GeoCrop");
    EXPECT_EQ(Host::CDocumentEvents::ContentOf(*engine.Documents().Find(document->GetID()))->Width(), 150);
    EXPECT_FALSE(document->IsGeoreferenced());
}

// --- Specify Coordinate System --------------------------------------------------------------------

TEST_F(GeoToolsTest, TheCoordinateSystemDialogOpensOnTheDocumentsChoice)
{
    using ORV::CSpecifyCoordinateSystemDialog;
    // No system: Unknown, OK disabled, Select without browsing keeps it disabled.
    Open("first", 50, 50, kUtm);
    {
        // The grid has a world file but no system, so the dialog opens on Unknown. OK stays
        // disabled as long as the choice equals what the document already has.
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        EXPECT_TRUE(dialog.unknownCSRadio->isChecked());
        EXPECT_EQ(dialog.selectedCSLabel->text(), "No Coordinate System Specified");
        EXPECT_FALSE(dialog.okButton->isEnabled());
        EXPECT_FALSE(dialog.sameAsCSRadio->isEnabled()) << "no other document with a system";
        dialog.selectCSRadio->setChecked(true);
        EXPECT_FALSE(dialog.okButton->isEnabled());
    }
    // A given system: Select with its name, OK until something else is chosen.
    ORV::Core::CDocument* const reference = Open("reference", 50, 50, kUtm);
    ASSERT_EQ(GiveSystem("EPSG", "32633"), kPINoError);
    {
        // The state to compare with is now EPSG:32633. Going to Unknown would remove it, which is
        // a change, so OK becomes available.
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        EXPECT_TRUE(dialog.selectCSRadio->isChecked());
        EXPECT_TRUE(dialog.selectedCSLabel->text().contains("UTM zone 33N")) << dialog.selectedCSLabel->text().toStdString();
        EXPECT_FALSE(dialog.okButton->isEnabled());
        dialog.unknownCSRadio->setChecked(true);
        EXPECT_TRUE(dialog.okButton->isEnabled());
    }
    // Opened on a replayed record of another system: preselected, OK at once; on the same one, not.
    for (auto const& [code, enabled] : {std::pair{L"32634", true}, std::pair{L"32633", false}})
    {
        // The record's system is preselected in both rounds. OK follows the comparison with the
        // document's own system: 32634 differs from 32633 and enables it at once, while the same
        // code does not.
        ORV::CSpecifyCoordinateSystemData const record(RezIvur::BSharedPtr<RezIvur::BCoordSys>(
            RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", code))));
        CSpecifyCoordinateSystemDialog dialog(nullptr, &record);
        EXPECT_TRUE(dialog.selectCSRadio->isChecked());
        EXPECT_EQ(dialog.okButton->isEnabled(), enabled);
        EXPECT_EQ(dialog.selectedCSLabel->text().contains(enabled ? "34N" : "33N"), true)
            << dialog.selectedCSLabel->text().toStdString();
    }
    // Same as the reference document, which is still open with an equal system.
    ORV::Core::CDocument* const follower = Open("follower", 50, 50, kUtm);
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        ASSERT_TRUE(dialog.sameAsCSRadio->isEnabled());
        // One entry is the placeholder and one the reference document. The first document is
        // missing from the list because it has no system to lend.
        ASSERT_EQ(dialog.sameAsCombobox->count(), 2);
        EXPECT_EQ(dialog.sameAsCombobox->itemText(0), "select document");
        // The index is set and the slot then called by hand, which stands for a user's choice in
        // the list. Index 0 is the placeholder, so going back to it withdraws the choice and
        // disables OK.
        dialog.sameAsCombobox->setCurrentIndex(1);
        dialog.OnSameAsCSChanged(1);
        EXPECT_TRUE(dialog.sameAsCSRadio->isChecked());
        EXPECT_TRUE(dialog.okButton->isEnabled());
        dialog.sameAsCombobox->setCurrentIndex(0);
        dialog.OnSameAsCSChanged(0);
        EXPECT_EQ(dialog.selectedCSLabel->text(), "No Coordinate System Specified");
        EXPECT_FALSE(dialog.okButton->isEnabled());
        dialog.sameAsCombobox->setCurrentIndex(1);
        dialog.OnSameAsCSChanged(1);
        // OK only settles the dialog's choice; the request sent next is what assigns it to the
        // document. The information taken from the dialog keeps the link to the reference
        // document, as the reopened dialog shows.
        dialog.OnOKButton();
        Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CSpecifyCoordinateSystemRequestEvent(
            ORV::CSpecifyCoordinateSystemData(dialog.GetGeoreferenceInfo())));
    }
    ASSERT_TRUE(follower->HasCoordinateSystem());
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        EXPECT_TRUE(dialog.sameAsCSRadio->isChecked());
        EXPECT_EQ(dialog.sameAsCombobox->currentIndex(), 1);
        EXPECT_FALSE(dialog.okButton->isEnabled());
    }
    // The reference document changes its system, then closes: the warning, then Select.
    auto const makeCurrent = [&](ORV::Core::CDocument* document) {
        // The editor and the product's list each have a current document, and a command played by
        // the editor needs both to name the same one.
        ASSERT_TRUE(engine.Documents().Activate(document->GetID()));
        ORV::Core::CDocumentList::Get()->SetCurrentDocument(document);
    };
    makeCurrent(reference);
    // The reference document moves to another zone while the follower keeps its 33N. The link no
    // longer holds, so the next dialog has to warn and show the follower's own system under
    // Select.
    ASSERT_EQ(GiveSystem("EPSG", "32634"), kPINoError);
    makeCurrent(follower);
    CResponder::Get().TakeLog();
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        EXPECT_TRUE(dialog.selectCSRadio->isChecked());
        EXPECT_TRUE(dialog.selectedCSLabel->text().contains("33N"));
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains("The reference document's coordinate system has been changed."));
    }
    // The identifier is read while the document object still exists. The document is closed in the
    // editor and then deleted from the product's list, so the link finds no document at all.
    int const referenceID = reference->GetID();
    Host::CDocumentEvents::ClearLastError();
    ASSERT_TRUE(engine.Documents().Close(referenceID));
    ORV::Core::CDocument* closed = reference;
    ORV::Core::CDocumentList::Get()->DeleteDocument(closed);
    makeCurrent(follower);
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains("The reference document has been closed."));
        EXPECT_TRUE(dialog.selectCSRadio->isChecked());
    }
    // The warning is silenced by the editor's don't-show key 21, not by the common key 21.
    using Common::GUI::CShowPreferenceStore;
    CString const& dontShow = CShowPreferenceStore::kDontShowPreferenceGroup();
    // Two kinds of keys can share the number 21. Setting the common one first must leave the
    // warning in place; only then does setting the editor's own key show which of the two is
    // consulted.
    CShowPreferenceStore::Get().SetBoolean(CShowPreferenceStore::EKeyKind::eCommon, 21, true, dontShow);
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        EXPECT_EQ(Boxes().size(), 1);
    }
    CShowPreferenceStore::Get().SetBoolean(CShowPreferenceStore::EKeyKind::eHost, 21, true, dontShow);
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_TRUE(dialog.selectCSRadio->isChecked());
    }
    // The stored don't-show answers would silence warnings in later tests, so the group is emptied
    // again.
    CShowPreferenceStore::Get().Purge(dontShow);
}

// Choosing in the Same As list, or coming back to Same As, puts the arrow back over a busy cursor.
TEST_F(GeoToolsTest, TheSameAsChoiceResetsTheCursor)
{
    using ORV::CSpecifyCoordinateSystemDialog;
    Open("reference", 50, 50, kUtm);
    ASSERT_EQ(GiveSystem("EPSG", "32633"), kPINoError);
    Open("follower", 50, 50, kUtm);
    CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
    ASSERT_EQ(dialog.sameAsCombobox->count(), 2);
    auto const busy = [] {
        // Two override cursors are stacked on purpose. Restoring just one would bring back the
        // wait cursor, so the dialog has to unwind the whole stack.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    };
    struct Choice
    {
        char const* what;
        std::function<void()> make;
    };
    // The third choice leaves Same As for Unknown and returns, so it is the change of the radio
    // button that has to reset the cursor, without a new choice in the list.
    Choice const choices[] = {
        {"a document", [&] { dialog.OnSameAsCSChanged(1); }},
        {"the placeholder", [&] { dialog.OnSameAsCSChanged(0); }},
        {"Same As again after Unknown", [&] {
             dialog.unknownCSRadio->setChecked(true);
             dialog.sameAsCSRadio->setChecked(true);
         }},
    };
    for (Choice const& choice : choices)
    {
        busy();
        choice.make();
        // Qt returns null when no override is left, which means that the widgets' own cursors
        // apply again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << choice.what;
    }
}

// Moving between the choices: "Same As:" shows the reference document's system again after
// "Select"; accepting the present system again in the picker changes nothing but the buttons.
TEST_F(GeoToolsTest, TheCoordinateSystemDialogsChoicesShowTheirSystemsAgain)
{
    using ORV::CSpecifyCoordinateSystemDialog;
    Open("reference", 50, 50, kUtm);
    ASSERT_EQ(GiveSystem("EPSG", "32633"), kPINoError);
    {
        // The runner is set before the browse button is clicked, because the click opens the
        // picker and waits for its answer.
        AnswerThePickerWith("EPSG:32633)");
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        QString const name = dialog.selectedCSLabel->text();
        ASSERT_TRUE(name.contains("33N")) << name.toStdString();
        // The picker returns the system the document already has. The choice is still compared
        // with the document's system, so the label stays and OK remains disabled.
        dialog.browseCSButton->click();
        EXPECT_TRUE(dialog.selectCSRadio->isChecked());
        EXPECT_EQ(dialog.selectedCSLabel->text(), name);
        EXPECT_FALSE(dialog.okButton->isEnabled()) << "the same system again is no change";
        AnswerThePickerWith("EPSG:32634)");
        dialog.browseCSButton->click();
        EXPECT_TRUE(dialog.selectedCSLabel->text().contains("34N")) << dialog.selectedCSLabel->text().toStdString();
        EXPECT_TRUE(dialog.okButton->isEnabled());
    }
    Kozavir::QtDialogs::CDialogRunner::SetRunner({});

    Open("follower", 50, 50, kUtm);
    {
        CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
        dialog.sameAsCombobox->setCurrentIndex(1);
        dialog.OnSameAsCSChanged(1);
        dialog.OnOKButton();
        Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CSpecifyCoordinateSystemRequestEvent(
            ORV::CSpecifyCoordinateSystemData(dialog.GetGeoreferenceInfo())));
    }
    CSpecifyCoordinateSystemDialog dialog(nullptr, nullptr);
    ASSERT_TRUE(dialog.sameAsCSRadio->isChecked());
    QString const referenceName = dialog.selectedCSLabel->text();
    EXPECT_TRUE(referenceName.contains("33N")) << referenceName.toStdString();
    // The follower's system came from the reference document, not from a pick of its own, so
    // Select starts out empty. Returning to Same As has to bring the name back, and since that
    // equals the document's state, OK stays disabled.
    dialog.selectCSRadio->setChecked(true);
    EXPECT_EQ(dialog.selectedCSLabel->text(), "No Coordinate System Specified") << "nothing was selected";
    EXPECT_FALSE(dialog.okButton->isEnabled());
    dialog.sameAsCSRadio->setChecked(true);
    EXPECT_EQ(dialog.selectedCSLabel->text(), referenceName);
    EXPECT_FALSE(dialog.okButton->isEnabled());
    dialog.unknownCSRadio->setChecked(true);
    EXPECT_TRUE(dialog.okButton->isEnabled());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(GeoToolsTest, TheCoordinateSystemCommandsPaths)
{
    auto const doIt = [&](PIActionParameters& parameters) {
        return DoIt<ORV::CSpecifyCoordinateSystemPlugin>(parameters);
    };
    // No document; no georeference.
    PIActionParameters parameters{1, 3, nullptr};
    // The result -128 is the platform's code for a cancelled command. The message has been shown
    // by then, so the editor has nothing to add.
    EXPECT_EQ(doIt(parameters), -128);
    QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("You must have at least one open document.")) << boxes.front().toStdString();
    Open("plain", 20, 20, std::nullopt);
    EXPECT_EQ(doIt(parameters), -128);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("The document has to be georeferenced.")) << boxes.front().toStdString();

    // A silent replay of EPSG:32633 is one History state and hands its step back.
    ORV::Core::CDocument* const document = Open("utm", 20, 20, kUtm);
    std::size_t const states = HistoryNames(*document).size();
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(GiveSystem("EPSG", "32633", &recorded), kPINoError) << Boxes().join('\n').toStdString();
    ASSERT_TRUE(document->HasCoordinateSystem());
    EXPECT_EQ(HistoryNames(*document).size(), states + 1);
    EXPECT_EQ(HistoryNames(*document).back(), "Specify Coordinate System");
    ASSERT_TRUE(recorded.has_value());
    ASSERT_NE(recorded->Find('CSNm'), nullptr);
    EXPECT_NE(recorded->Find('CSNm')->GetText().find("UTM zone 33N"), std::string::npos);
    // The step handed back names the system under the issuer "GC" and replays to the same system.
    EXPECT_EQ(recorded->Find('CSIs')->GetText(), "GC");
    ASSERT_FALSE(recorded->Find('CSCo')->GetText().empty());
    // The recorded step goes back in unchanged. It makes another history state even though the
    // system stays the same, which is why the count rises to two.
    ASSERT_EQ(engine.Play('ASCS', &*recorded, kPIDialogSilent), kPINoError) << Boxes().join('\n').toStdString();
    EXPECT_EQ(document->GetGeoreference()->GetCoordinateSystem()->GetIdentifier(RezIvur::BString(L"EPSG")).GetCode(),
              RezIvur::BString(L"32633"));
    EXPECT_EQ(HistoryNames(*document).size(), states + 2);

    // From the menu on a document with a system: No to the question ends silently, nothing opens.
    CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    EXPECT_EQ(doIt(parameters), -128);
    QStringList const log = CResponder::Get().TakeLog();
    EXPECT_TRUE(log.filter("Specify Coordinate System").filter("dialog").isEmpty()) << log.join('\n').toStdString();
    EXPECT_EQ(HistoryNames(*document).size(), states + 2);

    // "Unknown"/"Unknown" removes the system without any question.
    std::optional<Host::CDescriptor> none;
    // The word Unknown as both issuer and code is the recorded form of having no system. The
    // document loses its system without a question and gains a history state like any other
    // change.
    ASSERT_EQ(GiveSystem("Unknown", "Unknown", &none), kPINoError);
    EXPECT_FALSE(document->HasCoordinateSystem());
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(HistoryNames(*document).size(), states + 3);
}

// The Transform command's detour: a georeferenced document without a system cannot be transformed
// (the menu's check says so), and from the palette the Specify Coordinate System dialog runs instead.
TEST_F(GeoToolsTest, TheDialogRunPicksASystemAndSendsItsRequest)
{
    ORV::Core::CDocument* const document = Open("utm", 20, 20, kUtm);
    ASSERT_FALSE(document->HasCoordinateSystem());
    try
    {
        // The argument asks for an exception rather than a plain false, and its text is the one
        // the menu command shows in its message.
        document->IsTransformationEnabled(true);
        ADD_FAILURE() << "no error";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(error.GetString().toStdString(), "The document has to have a coordinate system.");
    }
    // The platform's chooser answers with UTM zone 33N; then OK.
    AnswerThePickerWith("EPSG:32633)");
    // Two dialogs run inside each other here. The responder answers the outer one, and the click
    // on its browse button opens the picker, which the runner installed above answers.
    CResponder::Get().PushAction([](QDialog& dialog) {
        auto& chooser = dynamic_cast<ORV::CSpecifyCoordinateSystemDialog&>(dialog);
        ASSERT_TRUE(chooser.unknownCSRadio->isChecked());
        chooser.browseCSButton->click();
        ASSERT_TRUE(chooser.selectCSRadio->isChecked());
        ASSERT_TRUE(chooser.okButton->isEnabled());
        chooser.okButton->click();
    });
    // This is the call the palette's detour ends in: it runs the dialog and sends the request
    // itself, so the document has its system on return.
    ORV::CSpecifyCoordinateSystemPlugin::RunDialogAndSend(nullptr);
    ASSERT_TRUE(document->HasCoordinateSystem());
    EXPECT_EQ(document->GetGeoreference()->GetCoordinateSystem()->GetIdentifier(RezIvur::BString(L"EPSG")).GetCode(),
              RezIvur::BString(L"32633"));
    EXPECT_EQ(HistoryNames(*document).back(), "Specify Coordinate System");
}

// The Transform command on a georeferenced document without a coordinate system: from the menu its
// check refuses it; from the palette the Specify Coordinate System dialog opens in place of its own,
// and the run ends without a transform either way.
TEST_F(GeoToolsTest, TransformWithoutASystemFailsFromTheMenuAndSpecifiesOneFromThePalette)
{
    // Only this test needs the Transform command, so it is added here and not in SetUp.
    Host::CPluginCalls::AddAutomationPlugin(engine, "Transform", kBundle, 'ATr ', &Entry<ORV::CTransformPlugin>);
    ORV::Core::CDocument* const document = Open("utm", 20, 20, kUtm);
    std::size_t const states = HistoryNames(*document).size();

    // From the menu the check fails before any dialog opens. The descriptor stays null and the
    // history keeps its length, so the aborted command leaves nothing that could be replayed.
    PIActionParameters parameters{1, 3, nullptr};
    EXPECT_EQ(DoIt<ORV::CTransformPlugin>(parameters), -128);
    QStringList const boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("Failed to execute command. The document has to have a coordinate system. "
                                       "The command Transform has been aborted."))
        << boxes.front().toStdString();
    EXPECT_EQ(parameters.descriptor, nullptr) << "nothing recorded";
    EXPECT_EQ(HistoryNames(*document).size(), states);

    AnswerThePickerWith("EPSG:32633)");
    struct Case
    {
        char const* name;
        bool choose;
    };
    // The cancelled round comes first because it must leave the document without a system; after a
    // system is chosen the detour would no longer be taken.
    for (Case const c : {Case{"cancelled", false}, Case{"a system chosen", true}})
    {
        SCOPED_TRACE(c.name);
        bool opened = false;
        // The action captures the local flag and the case by reference. That works because the
        // pick below runs it within the same round of the loop.
        CResponder::Get().PushAction([&](QDialog& dialog) {
            auto* const chooser = dynamic_cast<ORV::CSpecifyCoordinateSystemDialog*>(&dialog);
            ASSERT_NE(chooser, nullptr) << "the Transform dialog opened";
            opened = true;
            EXPECT_TRUE(chooser->unknownCSRadio->isChecked());
            if (!c.choose)
            {
                chooser->cancelButton->click();
                return;
            }
            chooser->browseCSButton->click();
            ASSERT_TRUE(chooser->okButton->isEnabled());
            chooser->okButton->click();
        });
        PickFromThePalette('HllN');
        // Shows that the dialog really appeared. The checks inside the action would otherwise be
        // skipped without a trace.
        EXPECT_TRUE(opened);
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(document->HasCoordinateSystem(), c.choose);
        std::vector<std::string> const names = HistoryNames(*document);
        ASSERT_EQ(names.size(), states + (c.choose ? 1 : 0));
        if (c.choose)
        {
            EXPECT_EQ(names.back(), "Specify Coordinate System");
        }
    }
}

// A recorded step played with its dialog: on a document with a system the overwrite question comes
// first; Yes opens the dialog on the recorded system, whose OK assigns it and hands the step back.
TEST_F(GeoToolsTest, ACoordinateSystemStepPlayedWithItsDialogAsksFirstThenOpensOnTheRecordedSystem)
{
    ORV::Core::CDocument* const document = OpenUtm("utm", 20, 20);
    std::size_t const states = HistoryNames(*document).size();
    Host::CDescriptor step;
    step.Put('CSIs', Host::CValue::Text("EPSG"));
    step.Put('CSCo', Host::CValue::Text("32634"));
    struct Case
    {
        char const* name;
        int answer;
        PIResult result;
        char const* zone;
    };
    // The order matters: No leaves the document in zone 33N, which is also where the second case
    // has to start. Yes then moves it to 34N.
    Case const cases[] = {
        {"No to the question", Common::GUI::CMessageBox::No, -128, "33N"},
        {"Yes, then OK", Common::GUI::CMessageBox::Yes, kPINoError, "34N"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool opened = false;
        // Two answers are queued, the first for the question and the second for the dialog. After
        // No the dialog does not open, so its action is left waiting.
        CResponder::Get().PushResult(c.answer);
        CResponder::Get().PushAction([&](QDialog& dialog) {
            auto& chooser = dynamic_cast<ORV::CSpecifyCoordinateSystemDialog&>(dialog);
            opened = true;
            EXPECT_TRUE(chooser.selectCSRadio->isChecked());
            EXPECT_TRUE(chooser.selectedCSLabel->text().contains("34N")) << chooser.selectedCSLabel->text().toStdString();
            ASSERT_TRUE(chooser.okButton->isEnabled());
            chooser.okButton->click();
        });
        std::optional<Host::CDescriptor> recorded;
        EXPECT_EQ(engine.Play('ASCS', &step, kPIDialogDisplay, &recorded), c.result);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes.front().contains("This image already has a coordinate system.")) << boxes.front().toStdString();
        bool const accepted = c.result == kPINoError;
        EXPECT_EQ(opened, accepted);
        // Removes the action the first case did not use. It would otherwise answer the next dialog
        // with a reference to a flag that no longer exists.
        CResponder::Get().ClearScript();
        EXPECT_TRUE(Common::CString(document->GetGeoreference()->GetCoordinateSystem()->GetName()).contains(c.zone));
        EXPECT_EQ(HistoryNames(*document).size(), states + (accepted ? 1 : 0));
        ASSERT_EQ(recorded.has_value(), accepted);
        if (accepted)
        {
            EXPECT_NE(recorded->Find('CSNm')->GetText().find("UTM zone 34N"), std::string::npos);
        }
    }
}

// --- Specify Reference File ------------------------------------------------------------------------

TEST_F(GeoToolsTest, AReferenceFileFromOutsideMustBeAFileOfItsFormat)
{
    // A small set of files to judge a path by: a world file, a text, a folder with a world file's
    // name, a name in capitals, a name with more after the extension, and links to a world file
    // and to the text.
    std::string const world = folder.File("area.tfw");
    std::ofstream(world) << "1\n0\n0\n-1\n0.5\n0.5\n";
    std::string const text = folder.File("notes.txt");
    std::ofstream(text) << "x";
    QDir().mkpath(QString::fromStdString(folder.File("folder.tfw")));
    std::string const upperWorld = folder.File("AREA.JGW");
    std::ofstream(upperWorld) << "1\n0\n0\n-1\n0.5\n0.5\n";
    std::string const backup = folder.File("area.tfw.bak");
    std::ofstream(backup) << "1\n0\n0\n-1\n0.5\n0.5\n";
    std::string const linkToWorld = folder.File("link.tfw");
    std::string const linkToText = folder.File("disguised.tfw");
    ASSERT_TRUE(QFile::link(QString::fromStdString(world), QString::fromStdString(linkToWorld)));
    ASSERT_TRUE(QFile::link(QString::fromStdString(text), QString::fromStdString(linkToText)));
    struct Case
    {
        char const* name;
        std::optional<std::string> path;
        std::optional<uint32_t> code;
        char const* error; // null: valid
    };
    // A link is judged by the file it leads to, so the disguised text is refused and the link to
    // the world file passes. An existing folder is refused for its kind, not for being absent.
    // Codes outside the map, and the one for none, count as no format given.
    Case const cases[] = {
        {"a world file", world, 'tfw ', nullptr},
        {"no path", std::nullopt, 'tfw ', "No reference file path was specified."},
        {"no file", folder.File("gone.tfw"), 'tfw ', "Specified reference file does not exist."},
        {"no format", world, std::nullopt, "No reference file format was specified."},
        {"a code not in the map", world, 'xyz ', "No reference file format was specified."},
        {"none", world, 'non ', "No reference file format was specified."},
        {"another format's file", world, 'tab ', "The reference file does not match the specified format."},
        {"any other file", text, 'tfw ', "The reference file does not match the specified format."},
        {"a folder", folder.File("folder.tfw"), 'tfw ', "The reference file does not match the specified format."},
        {"another world-file extension, in capitals", upperWorld, 'tfw ', nullptr},
        {"a world file's name with more after it", backup, 'tfw ',
         "The reference file does not match the specified format."},
        {"a link to a world file", linkToWorld, 'tfw ', nullptr},
        {"a world file's name on a link to another file", linkToText, 'tfw ',
         "The reference file does not match the specified format."},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host::CDescriptor descriptor;
        // A missing key is left out of the descriptor altogether, which is a different input from
        // a key with an empty text.
        if (c.path)
            descriptor.Put('RFPh', Host::CValue::Text(*c.path));
        if (c.code)
            descriptor.Put('RFFm', Host::CValue::Enumerated('RFTp', *c.code));
        _ADsc* const handle = engine.NewDescriptor(descriptor);
        try
        {
            ORV::CSpecifyReferenceFileData const data(handle);
            EXPECT_EQ(c.error, nullptr) << "no error";
            _ADsc* const written = data.CreateActionDescriptor();
            // A valid record must write back the descriptor it was read from, key for key, or a
            // recorded step would change each time it is replayed. The written descriptor is a new
            // one and is freed separately.
            EXPECT_EQ(engine.FindDescriptor(written)->ToText(), descriptor.ToText());
            engine.FreeDescriptor(written);
        }
        catch (Common::CException const& error)
        {
            ASSERT_NE(c.error, nullptr) << error.GetString().toStdString();
            EXPECT_EQ(error.GetString().toStdString(), c.error);
        }
        engine.FreeDescriptor(handle);
    }
    // The chooser's own records keep the rule of existence: a folder still passes there.
    EXPECT_NO_THROW(ORV::CSpecifyReferenceFileData(CString(QString::fromStdString(folder.File("folder.tfw"))),
                                                   Common::Geo::eGeoreferenceFormatWorldFile));
    // The lookup between formats and four-character codes is tried in both directions, with
    // formats the cases above do not use.
    EXPECT_EQ(ORV::CSpecifyReferenceFileData::FindFormat(Common::Geo::eGeoreferenceFormatRSF), uint32_t('rsf '));
    EXPECT_EQ(ORV::CSpecifyReferenceFileData::FindFormat(uint32_t('ers ')),
              Common::Geo::eGeoreferenceFormatERMapperERS);
}

TEST_F(GeoToolsTest, SynchronizeAsksToSaveAModifiedDocumentAndNothingOfASynchronisedOne)
{
    ORV::Core::CDocument* const document = Open("area", 40, 20, kUtm);
    // The georeference was just read from the world file, so the two agree and there is nothing to
    // ask.
    ASSERT_TRUE(document->GetGeoreference()->IsSynchronized());
    EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Synchronize(), 0);
    EXPECT_TRUE(Boxes().isEmpty()) << "a synchronised document is asked nothing";

    // A new georeference not yet written, and edited pixels.
    ASSERT_EQ(GiveSystem("EPSG", "32633"), kPINoError);
    Boxes();
    ASSERT_FALSE(document->GetGeoreference()->IsSynchronized());
    // The pixels are marked as edited by hand, since assigning a system alone need not do that.
    // Both conditions together lead to the question about saving.
    engine.Documents().Find(document->GetID())->dirty = true;
    ASSERT_TRUE(document->IsModified());
    struct Case
    {
        char const* name;
        PIResult saveAnswer;
        int32_t result;
        int boxes;
    };
    // A cancelled save gives 0, so the command that asked may go on. A failed save shows a second
    // box with the error and gives -128, which ends that command.
    Case const cases[] = {{"save cancelled", kPIUserCanceled, 0, 1}, {"save failed", -108, -128, 2}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The editor's answer to the save is queued before the user's Yes, because the save
        // follows directly on the answer to the question.
        engine.Documents().QueueSaveAnswer(c.saveAnswer);
        CResponder::Get().PushResult(Common::GUI::CMessageBox::Yes);
        EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Synchronize(), c.result);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.boxes) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes.front().contains("The current document and its georeferencing has been modified.")) << boxes.front().toStdString();
    }
    // No: the command goes on without saving.
    CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Synchronize(), 0);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(GeoToolsTest, AChosenWorldFileIsLoadedAndGdalReadsTheSameGeotransform)
{
    ORV::Core::CDocument* const document = Open("plain", 40, 20, std::nullopt);
    // The image beside its world file, both of our own, for GDAL.
    std::string const image = folder.File("beside.png");
    {
        GDALAllRegister();
        // The PNG driver can only copy an existing dataset, so a blank image is first made in
        // memory. Closing the copy completes the file on disk.
        GDALDriver* const driver = GetGDALDriverManager()->GetDriverByName("MEM");
        GDALDataset* const memory = driver->Create("", 40, 20, 1, GDT_Byte, nullptr);
        GDALDriver* const png = GetGDALDriverManager()->GetDriverByName("PNG");
        GDALClose(png->CreateCopy(image.c_str(), memory, FALSE, nullptr, nullptr, nullptr));
        GDALClose(memory);
    }
    std::string const world = folder.File("beside.pgw");
    // The lines name the centre of the upper-left pixel. Half of the 10 m pixel away lies the
    // corner (500000, 5000000), which both readers must report.
    std::ofstream(world) << "10\n0\n0\n-10\n500005\n4999995\n";
    std::string const chosen = folder.File("chosen.tfw");
    // The same world file under a second name: the document is given the copy, and GDAL finds the
    // original by the image's name. Neither reader sees the other's result.
    QFile::copy(QString::fromStdString(world), QString::fromStdString(chosen));

    // Answers the file chooser that the command opens when called from the menu.
    CResponder::Get().PushFileName(QString::fromStdString(chosen));
    PIActionParameters parameters{1, 3, nullptr};
    PSActionsPlugInMessage message{{0, listener, nullptr, engine.BasicSuite()}, &parameters};
    ASSERT_EQ((Entry<ORV::CSpecifyReferenceFilePlugin>(kPSPhotoshopCaller, kPSDoItSelector, &message)), 0)
        << Boxes().join('\n').toStdString();
    ASSERT_NE(parameters.descriptor, nullptr);
    Host::CDescriptor const* handedBack = engine.FindDescriptor(parameters.descriptor);
    ASSERT_NE(handedBack, nullptr);
    EXPECT_EQ(handedBack->Find('RFPh')->GetText(), chosen);
    // The descriptor handed back belongs to the caller, and it is freed after its path has been
    // compared.
    engine.FreeDescriptor(parameters.descriptor);
    ASSERT_TRUE(document->IsGeoreferenced());
    EXPECT_EQ(document->GetGeoreference()->GetPath().toStdString(), chosen);
    std::array<double, 6> const read = GeoTransformOf(image);
    EXPECT_DOUBLE_EQ(read[0], 500000.0);
    EXPECT_DOUBLE_EQ(read[3], 5000000.0);
    Common::CVertex<double> const origin = document->GetGeoreference()->Page2World(Common::CVertex<double>(0, 0));
    EXPECT_DOUBLE_EQ(origin.GetX(), read[0]);
    EXPECT_DOUBLE_EQ(origin.GetY(), read[3]);
}

// Yes to the save question saves the document; an unmodified document whose georeference is not in
// its reference file yet is asked to synchronise it, and Yes writes it there.
TEST_F(GeoToolsTest, SynchronizeSavesTheDocumentOrWritesItsReferenceFileOnYes)
{
    ORV::Core::CDocument* const document = Open("area", 40, 20, kUtm);
    Host::CHostDocument* const host = engine.Documents().Find(document->GetID());
    CGeoCropData data;
    // The crop both edits the pixels and moves the georeference, which gives the document unsaved
    // changes of both kinds in one step.
    data.SetUpperLeft(RezIvur::BPoint(10, 5), ORV::eCoordinatePixel);
    data.SetLowerRight(RezIvur::BPoint(30, 15), ORV::eCoordinatePixel);
    Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CGeoCropRequestEvent(data));
    ASSERT_FALSE(document->GetGeoreference()->IsSynchronized());
    ASSERT_TRUE(document->IsModified());
    Boxes();

    CResponder::Get().PushResult(Common::GUI::CMessageBox::Yes);
    EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Synchronize(), 0);
    QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("Would you like to save them before proceeding?"));
    EXPECT_FALSE(host->dirty) << "saved";
    // Saving wrote the georeference beside the image: the world file holds the centre of pixel
    // (10, 5) of the old grid.
    std::string const world = folder.File("area.jgw");
    // Reads the file anew at each call, so it shows what is on disk now. The fifth and sixth lines
    // are the centre of the upper-left pixel.
    auto const worldOrigin = [&] {
        std::ifstream in(world);
        std::array<double, 6> lines{};
        for (double& value : lines)
            in >> value;
        return std::pair{lines[4], lines[5]};
    };
    EXPECT_TRUE(document->GetGeoreference()->IsSynchronized());
    // The centre of pixel (10, 5) is (500000 + 105, 5000000 - 55), that is (500105, 4999945).
    EXPECT_DOUBLE_EQ(worldOrigin().first, kUtm.originX + 10.5 * kUtm.pixel);
    EXPECT_DOUBLE_EQ(worldOrigin().second, kUtm.originY - 5.5 * kUtm.pixel);

    // A second crop by (5, 5), its pixels taken as saved: only the georeference is to be written.
    data.SetUpperLeft(RezIvur::BPoint(5, 5), ORV::eCoordinatePixel);
    data.SetLowerRight(RezIvur::BPoint(15, 10), ORV::eCoordinatePixel);
    Common::Events::CEventDispatcher::SendEvent(new ORV::Core::Events::CGeoCropRequestEvent(data));
    // Clearing the editor's mark leaves the georeference as the one unsaved part, and that leads
    // to the other question, about synchronising.
    host->dirty = false;
    ASSERT_FALSE(document->GetGeoreference()->IsSynchronized());
    Boxes();
    struct Case
    {
        int answer;
        double column; // of the world file's origin, in the first grid
        double row;
    };
    // No comes first and must leave the file at (10.5, 5.5). Yes then writes the second crop,
    // whose corner (5, 5) is counted in the cropped image and so lands on (15.5, 10.5) in the
    // first grid.
    for (Case const c : {Case{Common::GUI::CMessageBox::No, 10.5, 5.5}, Case{Common::GUI::CMessageBox::Yes, 15.5, 10.5}})
    {
        SCOPED_TRACE(c.answer);
        CResponder::Get().PushResult(c.answer);
        EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Synchronize(), 0);
        boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
        EXPECT_TRUE(boxes.front().contains("Would you like to synchronize it before proceeding?"));
        EXPECT_DOUBLE_EQ(worldOrigin().first, kUtm.originX + c.column * kUtm.pixel);
        EXPECT_DOUBLE_EQ(worldOrigin().second, kUtm.originY - c.row * kUtm.pixel);
    }
    EXPECT_TRUE(document->GetGeoreference()->IsSynchronized());
    EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Synchronize(), 0);
    EXPECT_TRUE(Boxes().isEmpty());
}

// A recorded step played with its dialog opens the chooser on the recorded file and loads the one
// chosen; a recorded file that has gone ends the step before any chooser opens.
TEST_F(GeoToolsTest, AReferenceFileStepPlayedWithItsDialogOpensTheChooserOnTheRecordedFile)
{
    ORV::Core::CDocument* const document = Open("plain", 40, 20, std::nullopt);
    std::string const recordedWorld = folder.File("recorded.tfw");
    std::ofstream(recordedWorld) << "10\n0\n0\n-10\n500005\n4999995\n";
    std::string const chosen = folder.File("chosen.tfw");
    std::ofstream(chosen) << "20\n0\n0\n-20\n600010\n5999990\n";
    // Makes a recorded step as the command writes it, with the path and the code of the world-file
    // format. The three world files of this test differ in name or content, so each result can be
    // traced to its file.
    auto const step = [](std::string const& path) {
        Host::CDescriptor descriptor;
        descriptor.Put('RFPh', Host::CValue::Text(path));
        descriptor.Put('RFFm', Host::CValue::Enumerated('RFTp', 'tfw '));
        return descriptor;
    };

    // The recorded path is checked before the chooser opens. No file name is queued, since none
    // should be asked for.
    Host::CDescriptor const gone = step(folder.File("gone.tfw"));
    EXPECT_EQ(engine.Play('ASRF', &gone, kPIDialogDisplay), -128);
    QStringList log = CResponder::Get().TakeLog();
    EXPECT_TRUE(log.filter(QString::fromStdString(folder.File("gone.tfw"))).isEmpty()) << "no chooser opened";
    // The log has already been taken to look for a chooser, so the boxes are filtered from it here
    // instead of through the helper.
    QStringList const boxes = log.filter(QRegularExpression(QStringLiteral("^box \"[^\"]*\": ")));
    ASSERT_EQ(boxes.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(QString(boxes.front()).replace('\n', ' ').contains(
        "Specified reference file does not exist. The command Specify Reference File has been aborted."))
        << boxes.front().toStdString();
    EXPECT_FALSE(document->IsGeoreferenced());

    // The file chosen differs from the one recorded. Where the chooser opened is seen in the log,
    // and what was loaded is seen in the document.
    CResponder::Get().PushFileName(QString::fromStdString(chosen));
    Host::CDescriptor const played = step(recordedWorld);
    std::optional<Host::CDescriptor> recorded;
    ASSERT_EQ(engine.Play('ASRF', &played, kPIDialogDisplay, &recorded), kPINoError)
        << Boxes().join('\n').toStdString();
    log = CResponder::Get().TakeLog();
    EXPECT_FALSE(log.filter(QString::fromStdString(recordedWorld)).isEmpty()) << log.join('\n').toStdString();
    ASSERT_TRUE(document->IsGeoreferenced());
    EXPECT_EQ(document->GetGeoreference()->GetPath().toStdString(), chosen);
    // The chosen world file gives the centre 600010 with 20 m pixels, so the outer corner lies 10
    // m to the left. The recorded file would have given 500000.
    EXPECT_DOUBLE_EQ(Origin(*document).GetX(), 600000.0);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->Find('RFPh')->GetText(), chosen);
}

// --- Convert to GeoTIFF -----------------------------------------------------------------------------

// The script listener's road: each command from its script data, checked, without a dialog.
TEST_F(GeoToolsTest, ScriptCommandsSendTheirRequestsAndRefuseWhatAReplayMayNot)
{
    ORV::Core::CDocument* const document = Open("area", 40, 20, kUtm);
    auto const scriptData = [&](Host::CDescriptor const& descriptor) {
        // The handle is freed before the data is used, so the script data must not depend on the
        // descriptor it was made from.
        _ADsc* const handle = engine.NewDescriptor(descriptor);
        ORV::Core::CScriptData data(handle);
        engine.FreeDescriptor(handle);
        return data;
    };
    Host::CDescriptor system;
    system.Put('CSIs', Host::CValue::Text("EPSG"));
    system.Put('CSCo', Host::CValue::Text("32633"));
    EXPECT_TRUE(ORV::CSpecifyCoordinateSystemPlugin::Create()->SendScriptRequest(scriptData(system)));
    EXPECT_TRUE(document->HasCoordinateSystem());

    std::string const notes = folder.File("notes.txt");
    std::ofstream(notes) << "keep me";
    Host::CDescriptor overNotes;
    overNotes.Put('DFPh', Host::CValue::Text(notes));
    // A script gets no replace question, so a destination that is an existing file of another kind
    // has to be refused outright.
    EXPECT_THROW(ORV::CConvertToGeoTiffPlugin::Create()->SendScriptRequest(scriptData(overNotes)), Common::CException);
    std::string const tiff = folder.File("script.tif");
    Host::CDescriptor destination;
    destination.Put('DFPh', Host::CValue::Text(tiff));
    EXPECT_TRUE(ORV::CConvertToGeoTiffPlugin::Create()->SendScriptRequest(scriptData(destination)));
    EXPECT_TRUE(IsEpsg(ProjectionOf(tiff), 32633));

    // A world file named by a script: loaded; the GeoTIFF's own file is no world file.
    std::string const world = folder.File("other.tfw");
    std::ofstream(world) << "20\n0\n0\n-20\n600010\n5999990\n";
    Host::CDescriptor notAWorldFile;
    // The GeoTIFF written just before is named as a world file. It exists, so the refusal comes
    // from its kind not fitting the format.
    notAWorldFile.Put('RFPh', Host::CValue::Text(tiff));
    notAWorldFile.Put('RFFm', Host::CValue::Enumerated('RFTp', 'tfw '));
    EXPECT_THROW(ORV::CSpecifyReferenceFilePlugin::Create()->SendScriptRequest(scriptData(notAWorldFile)),
                 Common::CException);
    Host::CDescriptor reference;
    reference.Put('RFPh', Host::CValue::Text(world));
    reference.Put('RFFm', Host::CValue::Enumerated('RFTp', 'tfw '));
    EXPECT_TRUE(ORV::CSpecifyReferenceFilePlugin::Create()->SendScriptRequest(scriptData(reference)));
    // The path shows that the georeference now comes from the script's file, and the origin that
    // its numbers were read: 600010 less half of a 20 m pixel.
    EXPECT_EQ(document->GetGeoreference()->GetPath().toStdString(), world);
    EXPECT_DOUBLE_EQ(Origin(*document).GetX(), 600000.0);
    EXPECT_TRUE(Boxes().isEmpty());
}

// A script replaces or removes a document's system without the overwrite question, one History
// state each; a system the data source does not know changes nothing.
TEST_F(GeoToolsTest, AScriptReplacesOrRemovesTheSystemWithoutAQuestion)
{
    ORV::Core::CDocument* const document = OpenUtm("utm", 20, 20);
    std::size_t const states = HistoryNames(*document).size();
    struct Case
    {
        char const* issuer;
        char const* code;
        bool sent;
        char const* zone; // null: no system afterwards
    };
    // The cases build on each other. The unknown code is refused while 34N from the first case is
    // in place, and that is the system which has to survive it.
    Case const cases[] = {
        {"EPSG", "32634", true, "34N"},
        {"EPSG", "999999", false, "34N"},
        {"Unknown", "Unknown", true, nullptr},
    };
    // Counts the requests that went through, so the expected history grows by one for each of them
    // and stays put for the refused one.
    std::size_t sent = 0;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.code);
        Host::CDescriptor script;
        script.Put('CSIs', Host::CValue::Text(c.issuer));
        script.Put('CSCo', Host::CValue::Text(c.code));
        _ADsc* const handle = engine.NewDescriptor(script);
        ORV::Core::CScriptData const data(handle);
        engine.FreeDescriptor(handle);
        if (c.sent)
            EXPECT_TRUE(ORV::CSpecifyCoordinateSystemPlugin::Create()->SendScriptRequest(data));
        else
            EXPECT_THROW(ORV::CSpecifyCoordinateSystemPlugin::Create()->SendScriptRequest(data), Common::CException);
        sent += c.sent ? 1 : 0;
        EXPECT_TRUE(Boxes().isEmpty()) << "no question";
        EXPECT_EQ(HistoryNames(*document).size(), states + sent);
        ASSERT_EQ(document->HasCoordinateSystem(), c.zone != nullptr);
        if (c.zone != nullptr)
        {
            EXPECT_TRUE(Common::CString(document->GetGeoreference()->GetCoordinateSystem()->GetName()).contains(c.zone));
        }
    }
}

TEST_F(GeoToolsTest, AGeoTiffDestinationFromOutsideMayReplaceOnlyATiff)
{
    // The extension is in capitals to check that its case does not matter. The content is no real
    // TIFF, so the path is judged by its name and kind, not by its bytes.
    std::string const existingTiff = folder.File("old.TIFF");
    std::ofstream(existingTiff) << "old";
    std::string const notes = folder.File("notes.txt");
    std::ofstream(notes) << "keep me";
    QDir().mkpath(QString::fromStdString(folder.File("folder")));
    QDir().mkpath(QString::fromStdString(folder.File("folder.tif")));
    std::string const linkToTiff = folder.File("link.tif");
    std::string const linkToNotes = folder.File("disguised.tif");
    ASSERT_TRUE(QFile::link(QString::fromStdString(existingTiff), QString::fromStdString(linkToTiff)));
    ASSERT_TRUE(QFile::link(QString::fromStdString(notes), QString::fromStdString(linkToNotes)));
    std::string const dangling = folder.File("dangling.tif");
    // The link's own name ends in .tif but its target does not exist. It is refused rather than
    // taken for a new file, because writing through it would create a file somewhere else.
    ASSERT_TRUE(QFile::link(QString::fromStdString(folder.File("nowhere.tif")), QString::fromStdString(dangling)));
    char const* const kMustBeTiff = "The destination must be a TIFF file (.tif or .tiff).";
    struct Case
    {
        char const* name;
        std::string path;
        char const* error; // null: valid
    };
    // A new file needs an existing folder, and that is reported before the extension is
    // considered. What already exists must be a TIFF file after links are followed, so folders and
    // disguised files are refused.
    Case const cases[] = {
        {"a new file", folder.File("new.tif"), nullptr},
        {"an existing TIFF", existingTiff, nullptr},
        {"empty", "", "No file path was specified."},
        {"a missing folder", folder.File("gone/out.tif"), "Destination path does not exist."},
        {"no extension, no folder", folder.File("nothing"), "Destination path does not exist."},
        {"an existing other file", notes, kMustBeTiff},
        {"an existing folder", folder.File("folder"), kMustBeTiff},
        {"a folder named like a TIFF", folder.File("folder.tif"), kMustBeTiff},
        {"a link to a TIFF", linkToTiff, nullptr},
        {"a TIFF's name on a link to another file", linkToNotes, kMustBeTiff},
        {"a link that leads nowhere", dangling, kMustBeTiff},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Host::CDescriptor descriptor;
        descriptor.Put('DFPh', Host::CValue::Text(c.path));
        _ADsc* const handle = engine.NewDescriptor(descriptor);
        try
        {
            ORV::CConvertToGeoTiffData const data(handle);
            // Reached only when the record was accepted, so a case with an expected error fails
            // here. The handle is freed after the block on both paths because the exception ends
            // in the handler.
            EXPECT_EQ(c.error, nullptr) << "no error";
        }
        catch (Common::CException const& error)
        {
            ASSERT_NE(c.error, nullptr) << error.GetString().toStdString();
            EXPECT_EQ(error.GetString().toStdString(), c.error);
        }
        engine.FreeDescriptor(handle);
    }
    // The dialog asks before replacing, so its records may name any existing file.
    EXPECT_NO_THROW(ORV::CConvertToGeoTiffData(CString(QString::fromStdString(notes))));

    // A replay over the other file or the folder writes nothing.
    Open("area", 20, 10, kUtm);
    // The same refusals are tried through the whole command, on a document that could be written.
    // Three targets are enough: a file, a folder and a link to the file.
    for (std::string const& target : {notes, folder.File("folder"), linkToNotes})
    {
        Host::CDescriptor step;
        step.Put('DFPh', Host::CValue::Text(target));
        EXPECT_EQ(engine.Play('ACGT', &step, kPIDialogSilent), -128);
        QStringList const boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front().contains(kMustBeTiff)) << boxes.front().toStdString();
    }
    // The text file is the target of two of the three replays, directly and through the link, so
    // its unchanged content covers both.
    std::ifstream kept(notes);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "keep me");
    EXPECT_TRUE(QDir(QString::fromStdString(folder.File("folder"))).isEmpty());
}

// Each kind of georeference written as GeoTIFF: GDAL reads the same geotransform and a system
// equivalent to the document's (none when the document has none).
TEST_F(GeoToolsTest, GdalReadsTheGeoTiffsSystemAndGeotransformForEachKindOfSystem)
{
    struct Case
    {
        char const* name;
        SWorld world;
        int epsg; // 0: no coordinate system
    };
    // The kinds differ in units and size: metres, degrees, a second projection with coarser
    // pixels, and plain numbers without a system. The quarter-degree image keeps its 30 x 20
    // pixels well inside the valid range.
    Case const cases[] = {
        {"projected", kUtm, 32633},
        {"geodetic", SWorld{0.25, -10.0, 50.0}, 4326},
        {"another datum and projection", SWorld{100.0, 4000000.0, 3000000.0}, 3035},
        {"no system", SWorld{2.0, 1000.0, 5000.0}, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ORV::Core::CDocument* const document = Open(c.name, 30, 20, c.world);
        if (c.epsg != 0)
        {
            ASSERT_EQ(GiveSystem("EPSG", std::to_string(c.epsg)), kPINoError) << Boxes().join('\n').toStdString();
        }
        std::string const tiff = folder.File(std::string(c.name) + ".tif");
        Host::CDescriptor step;
        step.Put('DFPh', Host::CValue::Text(tiff));
        ASSERT_EQ(engine.Play('ACGT', &step, kPIDialogSilent), kPINoError) << Boxes().join('\n').toStdString();
        std::array<double, 6> const transform = GeoTransformOf(tiff);
        // The tolerance is relative to the size of the coordinate, with a small constant for
        // coordinates near zero. A northing of 5 million may differ by about 0.005, far less than
        // a pixel.
        EXPECT_NEAR(transform[0], c.world.originX, 1e-9 * std::fabs(c.world.originX) + 1e-9);
        EXPECT_NEAR(transform[3], c.world.originY, 1e-9 * std::fabs(c.world.originY) + 1e-9);
        EXPECT_DOUBLE_EQ(transform[1], c.world.pixel);
        EXPECT_DOUBLE_EQ(transform[5], -c.world.pixel);
        EXPECT_DOUBLE_EQ(transform[2], 0.0);
        EXPECT_DOUBLE_EQ(transform[4], 0.0);
        std::string const wkt = ProjectionOf(tiff);
        if (c.epsg == 0)
            EXPECT_TRUE(wkt.empty()) << wkt;
        else
            EXPECT_TRUE(IsEpsg(wkt, c.epsg)) << wkt;
        // After the conversion the new file is the document's reference file, so later
        // synchronising would go there and no longer to the world file.
        EXPECT_EQ(document->GetGeoreference()->GetFormat(), Common::Geo::eGeoreferenceFormatGeoTIFF);
        EXPECT_EQ(document->GetGeoreference()->GetPath().toStdString(), tiff);
    }
}

TEST_F(GeoToolsTest, TheSaveDialogProposesAPathAndAsksBeforeReplacing)
{
    // A never-saved document: its title and ".tif".
    Host::CHostDocument record;
    // No path is set, which marks the document as never saved. The proposal can then come from
    // nothing but the title.
    record.title = "Untitled-1";
    record.format = "";
    int32_t const id = Host::CDocumentEvents::OpenDocument(
        engine, record, Host::CDocumentContent::Blank(20, 10, 72, Host::CHostDocument::kModeRGB, 8), "New");
    ORV::Core::CDocumentList::Get()->SetCurrentDocument(ORV::Core::CDocumentList::Get()->AddDocument(id));
    // An empty file name stands for a cancelled chooser. The command then gives no event, and the
    // proposed name can still be read from the log.
    CResponder::Get().PushFileName(QString());
    EXPECT_EQ(ORV::CConvertToGeoTiffPlugin::Create()->CreateEventFromGUI(nullptr, nullptr), nullptr);
    EXPECT_TRUE(CResponder::Get().TakeLog().join('\n').contains("Untitled-1.tif"));

    // A TIFF document: its own path, and accepting it asks the replace question.
    std::string const tiff = folder.File("own.tif");
    std::ofstream(tiff) << "x";
    Host::CHostDocument saved;
    saved.title = "own.tif";
    saved.path = tiff;
    saved.format = "TIFF";
    int32_t const savedID = Host::CDocumentEvents::OpenDocument(
        engine, saved, Host::CDocumentContent::Blank(20, 10, 72, Host::CHostDocument::kModeRGB, 8), "Open");
    ORV::Core::CDocumentList::Get()->SetCurrentDocument(ORV::Core::CDocumentList::Get()->AddDocument(savedID));
    CResponder::Get().TakeLog();
    CResponder::Get().PushFileName(QString::fromStdString(tiff));
    // The chooser accepts the document's own file, and the question about replacing it is
    // declined. That has to end like a cancelled chooser, with no event, while the log shows the
    // path and the question.
    CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    EXPECT_EQ(ORV::CConvertToGeoTiffPlugin::Create()->CreateEventFromGUI(nullptr, nullptr), nullptr);
    QStringList const log = CResponder::Get().TakeLog();
    EXPECT_TRUE(log.join('\n').contains(QString::fromStdString(tiff)));
    EXPECT_TRUE(log.join('\n').contains("The specified file already exists, do you want to replace it?"))
        << log.join('\n').toStdString();
}

// The save dialog's proposal for each kind of document: a TIFF keeps its own path, a never-saved
// document gets its title and ".tif", any other gets its path with ".tif" for its extension; a name
// without an extension keeps its whole path, even below a folder whose name has a dot.
TEST_F(GeoToolsTest, TheSaveDialogProposesTheDocumentsPathAsATiff)
{
    struct Case
    {
        char const* name;
        char const* title;
        std::string path;
        char const* format;
        std::string proposed;
    };
    // The folder's name contains a dot. Taking everything after the last dot of the whole path for
    // the extension would turn v1.2/scan into v1.tif.
    std::string const dotted = folder.File("v1.2");
    QDir().mkpath(QString::fromStdString(dotted));
    // Only the last extension is exchanged, so area.tar.png becomes area.tar.tif. The never-saved
    // document has an empty path and is the one case for which no file is created.
    Case const cases[] = {
        {"a TIFF", "own.tif", folder.File("own.tif"), "TIFF", folder.File("own.tif")},
        {"never saved", "Untitled-2", "", "", "Untitled-2.tif"},
        {"a JPEG", "area.jpg", folder.File("area.jpg"), "JPEG", folder.File("area.tif")},
        {"two extensions", "area.tar.png", folder.File("area.tar.png"), "PNG", folder.File("area.tar.tif")},
        {"no extension below a dotted folder", "scan", dotted + "/scan", "PNG", dotted + "/scan.tif"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.path.empty())
            std::ofstream(c.path) << "x";
        Host::CHostDocument record;
        record.title = c.title;
        record.path = c.path;
        record.format = c.format;
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(20, 10, 72, Host::CHostDocument::kModeRGB, 8), "Open");
        ORV::Core::CDocumentList::Get()->SetCurrentDocument(ORV::Core::CDocumentList::Get()->AddDocument(id));
        CResponder::Get().TakeLog();
        CResponder::Get().PushFileName(QString());
        EXPECT_EQ(ORV::CConvertToGeoTiffPlugin::Create()->CreateEventFromGUI(nullptr, nullptr), nullptr);
        QStringList const log = CResponder::Get().TakeLog();
        // The quote and colon before the path and the bar after it belong to the log line, so the
        // match covers the whole proposed path and not just the end of a longer one.
        QStringList const asked = log.filter(QString::fromStdString("\": " + c.proposed + " | "));
        EXPECT_EQ(asked.size(), 1) << "proposed: " << c.proposed << "\n" << log.join('\n').toStdString();
    }
}

// The reference-file chooser opens on the present reference file and its format, or on the
// document's own file when it has no georeference; GeoTIFF is offered to a georeferenced TIFF only.
TEST_F(GeoToolsTest, TheReferenceFileChooserOpensOnThePresentReferenceFile)
{
    struct Case
    {
        char const* name;
        char const* extension;
        char const* format;
        char const* world; // the world file's extension; null: not georeferenced
        char const* start; // the name of the file the chooser opens on
        char const* selected; // the start of the selected filter; null: not checked
        bool offersGeoTiff;
    };
    // The start file tells the two situations apart: the world file when there is one, otherwise
    // the image itself. The plain TIFF shows that being a TIFF is not enough to be offered
    // GeoTIFF.
    Case const cases[] = {
        {"georeferenced", "jpg", "JPEG", "jgw", "georeferenced.jgw", "World files", false},
        {"plain", "jpg", "JPEG", nullptr, "plain.jpg", nullptr, false},
        {"a plain TIFF", "tif", "TIFF", nullptr, "a plain TIFF.tif", nullptr, false},
        {"a georeferenced TIFF", "tif", "TIFF", "tfw", "a georeferenced TIFF.tfw", "World files", true},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string const image = folder.File(std::string(c.name) + "." + c.extension);
        std::ofstream(image) << "x";
        if (c.world != nullptr)
            std::ofstream(folder.File(std::string(c.name) + "." + c.world)) << "10\n0\n0\n-10\n500005\n4999995\n";
        Host::CHostDocument record;
        record.title = std::string(c.name) + "." + c.extension;
        record.path = image;
        record.format = c.format;
        int32_t const id = Host::CDocumentEvents::OpenDocument(
            engine, record, Host::CDocumentContent::Blank(20, 10, 72, Host::CHostDocument::kModeRGB, 8), "Open");
        ORV::Core::CDocument* const document = ORV::Core::CDocumentList::Get()->AddDocument(id);
        ORV::Core::CDocumentList::Get()->SetCurrentDocument(document);
        if (c.world != nullptr)
        {
            // The world file lies beside the image already, and this call loads it. Without it the
            // document would count as not georeferenced despite the file.
            ASSERT_TRUE(document->LocateGeoreferencing());
        }
        CResponder::Get().TakeLog();
        // The chooser is cancelled, since only its opening state matters here. No event may come
        // of it, and no message box either.
        CResponder::Get().PushFileName(QString());
        EXPECT_EQ(ORV::CSpecifyReferenceFilePlugin::Create()->CreateEventFromGUI(nullptr, nullptr), nullptr);
        QStringList const log = CResponder::Get().TakeLog();
        // Finds the chooser's log line by its full starting path. The same line also lists the
        // filters and the selected one, which the checks below read.
        QStringList const opened = log.filter(QString::fromStdString("\": " + folder.File(c.start) + " | "));
        ASSERT_EQ(opened.size(), 1) << log.join('\n').toStdString();
        QString const line = opened.front();
        EXPECT_EQ(line.contains("GeoTIFF"), c.offersGeoTiff) << line.toStdString();
        if (c.selected != nullptr)
        {
            EXPECT_TRUE(line.contains(QStringLiteral("| selected: ") + c.selected)) << line.toStdString();
        }
        EXPECT_TRUE(Boxes().isEmpty());
    }
}

} // namespace
