/*
 * Exercises one document object against a simulated editor: its name, path, format, georeference,
 * states and the tools it offers. A test opens a document in the editor, gets an ID back, and
 * Adopt turns that ID into the CDocument under test. Changes on the editor's side go through
 * engine, so a test can tell whether an answer came from the editor or from what the document
 * recorded earlier. The document list, the host version and the current plug-in are shared by the
 * whole process, so tests that change them in a loop reset them between cases.
 */
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CHostVersion.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Common/Code/Utilities/CFileUtils.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/CPSAutoPlugin.h"
#include "Core/General/CPSFilterPlugin.h"
#include "Core/Geo/CExceptionInformationRetrievalFailed.h"
#include "DocumentFixture.h"
#include "Host/Documents/CHostApplication.h"
#include "Platform/Photoshop/PICodes.h"

namespace
{

using Common::CString;
using ORV::Core::CDocument;
using ORV::Core::Geo::CGeoreferenceInfo;

class DocumentTest : public DocumentFixture
{
};

TEST_F(DocumentTest, ASecondDocumentForAnIDIsRefused)
{
    int32_t const id = OpenInEditor(folder.File("a.tif"), "TIFF");
    Adopt(id);
    // The braces make this a temporary built from id; with parentheses the statement would declare
    // a new variable called id. The count below shows that the refused constructor leaves no
    // second entry in the list.
    EXPECT_THROW(CDocument{id}, Common::CException);
    EXPECT_EQ(ORV::Core::CDocumentList::Get()->GetDocumentCount(ORV::Core::eDocumentSearchAll), 1);
}

TEST_F(DocumentTest, ClosingRecordsTheSavedFormatAndPathOfAGeoreferencedDocumentOnly)
{
    // Both passes call SetClosed with the same new format and path, so the georeference alone
    // decides whether they are kept.
    for (bool const georeferenced : {true, false})
    {
        SCOPED_TRACE(georeferenced ? "georeferenced" : "plain");
        std::string const old = Write("old.jpg", "x");
        int32_t const id = OpenInEditor(old, "JPEG");
        CDocument* const document = Adopt(id);
        if (georeferenced)
            document->SetGeoreference(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)));
        // The editor forgets the document first, so the answers below can only come from recorded
        // values.
        engine.Documents().Close(id);
        document->SetClosed("TIFF", "/maps/new.tif");
        EXPECT_TRUE(document->IsClosed());
        EXPECT_EQ(document->GetFileFormat(), CString(georeferenced ? "TIFF" : "JPEG"));
        EXPECT_EQ(document->GetFilePath(),
                  CString(georeferenced ? QStringLiteral("/maps/new.tif") : QString::fromStdString(old)));
        // The recorded name stays old.jpg even in the pass where the path moves to /maps/new.tif.
        EXPECT_EQ(document->GetName(), CString("old.jpg"));
        if (georeferenced)
        {
            // The reference file follows the image: /maps/new.tif gives /maps/new.tfw. Nothing was
            // written there, so the georeference counts as not synchronized.
            EXPECT_EQ(document->GetGeoreference()->GetPath(), CString("/maps/new.tfw"));
            EXPECT_FALSE(document->GetGeoreference()->IsSynchronized());
        }
        // Geometry and colour of a closed document come from its current state.
        EXPECT_EQ(document->GetGeometry().width, 100);
        EXPECT_EQ(document->GetColorInfo().mode, static_cast<int>('RGBC'));
        // Clears the shared list so that the next pass starts without this document.
        ORV::Core::CDocumentList::Destroy();
    }
}

TEST_F(DocumentTest, TheRecordedTitleAnswersOnceTheEditorNoLongerKnowsTheDocument)
{
    int32_t const id = OpenInEditor(Write("area.jpg", "x"), "JPEG");
    CDocument* const document = Adopt(id);
    // Only the editor's title changes. The document reports it while the editor knows the ID, but
    // does not record it, so after the close the title from adoption comes back.
    engine.Documents().Find(id)->title = "renamed.jpg";
    EXPECT_EQ(document->GetName(), CString("renamed.jpg"));
    engine.Documents().Close(id);
    EXPECT_EQ(document->GetName(), CString("area.jpg")) << "code -25922 gives the recorded title";
    EXPECT_EQ(document->GetFilePath(), CString(QString::fromStdString(folder.File("area.jpg"))));
    EXPECT_EQ(document->GetFileFormat(), CString("JPEG"));
}

TEST_F(DocumentTest, ANeverSavedDocumentHasNoTimesToCompare)
{
    CDocument* const document = Adopt(OpenInEditor("", ""));
    EXPECT_TRUE(document->GetFilePath().isEmpty());
    // The update reports a missing file by returning false, while the two calls below throw,
    // because they have no value to return.
    EXPECT_FALSE(document->UpdateLastRecordedTimeData());
    EXPECT_THROW(document->GetLastRecordedTimeData(), ORV::Core::CExceptionInformationRetrievalFailed);
    EXPECT_THROW(document->WasModified(), ORV::Core::CExceptionInformationRetrievalFailed);
}

TEST_F(DocumentTest, WasModifiedComparesTheFilesModificationTimeWithTheRecordedOne)
{
    std::string const path = Write("area.jpg", "x");
    CDocument* const document = Adopt(OpenInEditor(path, "JPEG"));
    EXPECT_FALSE(document->WasModified());
    SFileTimeData later = document->GetLastRecordedTimeData();
    // One microsecond is enough: the comparison is exact and has no tolerance. Starting from the
    // recorded data leaves the other times as they were.
    later.modificationMicroseconds += 1;
    ASSERT_TRUE(Common::Utilities::CFileUtils::SetTimeInfo(CString(QString::fromStdString(path)), later));
    EXPECT_TRUE(document->WasModified());
}

TEST_F(DocumentTest, ReprojectionOfEachColourModeAndDepthByEditorRelease)
{
    struct SCase
    {
        PIFourCC mode;
        int32_t depth;
        int32_t release;
        bool reprojection, gcp, mosaic;
    };
    // The first pair differs only in the release: 32-bit 'RGBC' gains reprojection at 10. 'ECMY'
    // at that depth does not gain it, and 'LbCl' at 16 bits has it at 9 already. 'Dtn ' keeps the
    // mosaic alone, and the last two modes have no tool of the three.
    SCase const cases[] = {
        {'RGBC', 32, 9, false, true, true},   {'RGBC', 32, 10, true, true, true},
        {'ECMY', 32, 9, false, true, true},   {'ECMY', 32, 10, false, true, true},
        {'LbCl', 16, 9, true, true, true},    {'Dtn ', 8, 10, false, false, true},
        {'Indx', 8, 10, false, false, false}, {'Btmp', 1, 10, false, false, false},
    };
    for (SCase const& c : cases)
    {
        // The four bytes are copied as they lie in memory, so a little-endian machine shows 'RGBC'
        // as CBGR in the trace.
        SCOPED_TRACE(std::string(reinterpret_cast<char const*>(&c.mode), 4) + " " + std::to_string(c.depth) +
                     " on " + std::to_string(c.release));
        engine.Application().SetVersion(c.release, 0);
        // The host version is kept once made. It has to go after SetVersion and before the
        // document is asked, or the second case would still be judged by release 9.
        Common::CHostVersion::Destroy();
        CDocument* const document = Adopt(OpenInEditor(folder.File("a.tif"), "TIFF", c.mode, c.depth));
        EXPECT_EQ(document->SupportsReprojection(), c.reprojection);
        EXPECT_EQ(document->SupportsGCP(), c.gcp);
        EXPECT_EQ(document->SupportsMosaic(), c.mosaic);
        ORV::Core::CDocumentList::Destroy();
    }
    // Drops the version kept for the last case, so that a later test does not inherit release 10.
    Common::CHostVersion::Destroy();
}

// The first round needs a process in which no earlier test georeferenced a document of these three
// kinds, since each tip would then be used up.
TEST_F(DocumentTest, TheColourModeTipsAreShownOncePerProcess)
{
    struct SCase
    {
        PIFourCC mode;
        int32_t depth;
        QString const& tip;
    };
    SCase const cases[] = {{'Dtn ', 8, ORV::Core::kWarningUnsupported2()},
                           {'Indx', 8, ORV::Core::kWarningUnsupported1()},
                           {'ECMY', 32, ORV::Core::kWarningUnsupported3()}};
    for (int round = 0; round < 2; ++round)
        for (SCase const& c : cases)
        {
            CDocument* const document = Adopt(OpenInEditor(folder.File("a.tif"), "TIFF", c.mode, c.depth));
            // Georeferencing is what brings up the tip; the log taken next is searched for its
            // box.
            document->SetGeoreference(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)));
            QStringList const boxes = BoxesShown(TakeLog());
            if (round == 0)
            {
                // This must stop the test on failure, because front() needs a non-empty list.
                ASSERT_EQ(boxes.size(), 1);
                // Both texts have their white space collapsed, so line breaks in the box do not
                // matter.
                EXPECT_TRUE(boxes.front().simplified().contains(c.tip.simplified()))
                    << boxes.front().toStdString();
                EXPECT_TRUE(boxes.front().contains("Don't show this tip again"));
            }
            else
            {
                EXPECT_TRUE(boxes.isEmpty()) << "a tip comes once in a process";
            }
            ORV::Core::CDocumentList::Destroy();
        }
    // An RGB document has every tool: no tip.
    CDocument* const rgb = Adopt(OpenInEditor(folder.File("b.tif"), "TIFF"));
    rgb->SetGeoreference(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)));
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());
}

// With true, a check that fails throws an exception that carries the reason; with false it just
// returns false. The line after each throwing call is reached only if no exception came.
TEST_F(DocumentTest, TheAvailabilityChecksSayWhy)
{
    CDocument* const lab = Adopt(OpenInEditor(folder.File("lab.tif"), "TIFF", 'LbCl', 8));
    try
    {
        lab->IsTransformationEnabled(true);
        ADD_FAILURE() << "no reason given";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(error.GetString(), CString("The document has to be georeferenced."));
    }
    EXPECT_FALSE(lab->IsTransformationEnabled(false));
    EXPECT_FALSE(lab->IsSpecifyCoordinateSystemEnabled(false));
    // Naming a reference file is allowed without a georeference, unlike the two checks above.
    EXPECT_TRUE(lab->IsSpecifyReferenceFileEnabled(true));
    CDocument* const bitmap = Adopt(OpenInEditor(folder.File("bitmap.tif"), "TIFF", 'Btmp', 1));
    // The document is georeferenced so that the check gets past that condition and the color mode
    // is the reason given.
    bitmap->SetGeoreference(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)));
    TakeLog();
    try
    {
        bitmap->IsTransformationEnabled(true);
        ADD_FAILURE() << "no reason given";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(error.GetString(), CString("The document has an unsupported color mode."));
    }
}

TEST_F(DocumentTest, TheFirstGeoreferencingMakesEveryEarlierStateInvalid)
{
    CDocument* const document = Adopt(OpenInEditor(folder.File("a.jpg"), "JPEG"));
    auto& states = document->GetStateManager();
    // State -2 is there with or without a first snapshot; state -1 exists only when the editor
    // makes one.
    ASSERT_TRUE(states.IsThereStateID(-2));
    ASSERT_TRUE(states.IsThereStateID(-1)) << "the editor makes a first snapshot";
    EXPECT_FALSE(document->IsCurrentStateValid());
    document->SetGeoreference(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)));
    EXPECT_TRUE(document->IsCurrentStateValid());
    EXPECT_TRUE(states.FindCurrentState().GetGeoreference()->IsValid());
    // Earlier states do not stay without a georeference: they receive one that is marked invalid,
    // hence the separate checks for null and for validity.
    ASSERT_NE(states.FindStateByID(-1).GetGeoreference(), nullptr);
    EXPECT_FALSE(states.FindStateByID(-1).GetGeoreference()->IsValid());
    EXPECT_FALSE(states.GetOriginalState().GetGeoreference()->IsValid());
    // The whole sequence is compared, so an extra notice or a change of order fails too.
    EXPECT_EQ(TakeNotices(),
              (std::vector<std::string>{"front", "changed " + std::to_string(document->GetID())}));
}

TEST_F(DocumentTest, WithoutAFirstSnapshotThereIsNoInitialSnapshotState)
{
    // Has to come before the document is opened, so that its states are built without a snapshot.
    engine.Application().SetHistoryOptions(false, false);
    CDocument* const document = Adopt(OpenInEditor(folder.File("a.jpg"), "JPEG"));
    EXPECT_TRUE(document->GetStateManager().IsThereStateID(-2));
    EXPECT_FALSE(document->GetStateManager().IsThereStateID(-1));
    EXPECT_EQ(document->GetStateManager().GetCurrentStateID(), -2);
    // An unknown ID throws; callers get no null or default state.
    EXPECT_THROW(document->GetStateManager().FindStateByID(7), Common::CException);
}

} // namespace

namespace
{

// The smallest automation plug-in that can be made current and shut down. The test calls
// OnShutdown itself.
class CShuttingDownAutomation : public ORV::Core::CPSAutoPlugin
{
public:
    CShuttingDownAutomation() : ORV::Core::CPSAutoPlugin('TsAd', Common::CString("Tester")) {}
    int32_t HandleUserAction(PIActionParameters*) override { return 0; }
};

// A current plug-in of the other kind, to show that only an automation plug-in can switch the
// format to the recorded one.
class CRunningFilter : public ORV::Core::CPSFilterPlugin
{
public:
    CRunningFilter() : ORV::Core::CPSFilterPlugin('TsFd', Common::CString("TestFilter")) {}
};

TEST_F(DocumentTest, TheFormatIsAskedOfTheEditorUnlessAnAutomationPlugInIsShuttingDown)
{
    int32_t const id = OpenInEditor(Write("area.jpg", "x"), "JPEG");
    CDocument* const document = Adopt(id);
    // The editor now says PNG while the document recorded JPEG, so each answer below tells its
    // source.
    engine.Documents().Find(id)->format = "PNG";
    EXPECT_EQ(document->GetFileFormat(), CString("PNG")) << "no plug-in is current";
    {
        CRunningFilter filter;
        filter.SetPluginCurrent(true);
        EXPECT_FALSE(ORV::Core::CPSAutoPlugin::IsCurrentPluginShuttingDown());
        EXPECT_EQ(document->GetFileFormat(), CString("PNG")) << "a filter is current";
        // Withdrawn while the filter still exists, so that no destroyed object stays current.
        filter.SetPluginCurrent(false);
    }
    CShuttingDownAutomation automation;
    automation.SetPluginCurrent(true);
    EXPECT_EQ(document->GetFileFormat(), CString("PNG"));
    // The plug-in stays current after this call; being current and shut down together is what
    // selects the recorded format.
    automation.OnShutdown(engine.BasicSuite());
    EXPECT_TRUE(ORV::Core::CPSAutoPlugin::IsCurrentPluginShuttingDown());
    EXPECT_EQ(document->GetFileFormat(), CString("JPEG")) << "the recorded format";
    EXPECT_EQ(document->GetName(), CString("area.jpg"));
    automation.SetPluginCurrent(false);
}

} // namespace
