/*
 * Runs a document's georeference handling against real files: the search for a reference file, the
 * store, the copy, the export and the conversion to GeoTIFF. Each test writes an image and its
 * reference files into the fixture's folder, opens the image as a document, and queues the answers
 * to coming dialogs in CResponder before the call that shows them. Results are then read from the
 * document, the folder, the dialog log and the notices. TakeLog and TakeNotices empty what they
 * return, so tests call them after the setup to leave only what the tested call adds. The
 * preference on asking is shared by all documents, so tests that depend on it set it first.
 */
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/Photoshop/CPSPreferences.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/GUI/CChooseReferenceFileDialog.h"
#include "Core/General/CGeoreferenceFile.h"
#include "DocumentFixture.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include <vector>

namespace
{

using Common::CString;
using Common::GUI::CMessageBox;
using Common::GUI::CResponder;
using Common::Photoshop::CPSPreferences;
using ORV::Core::CDocument;
using ORV::Core::Geo::CGeoreferenceFile;
using ORV::Core::Geo::CGeoreferenceInfo;

constexpr auto kWorld = Common::Geo::eGeoreferenceFormatWorldFile;
constexpr auto kRSF = Common::Geo::eGeoreferenceFormatRSF;
constexpr auto kGeoTIFF = Common::Geo::eGeoreferenceFormatGeoTIFF;
constexpr auto kTAB = Common::Geo::eGeoreferenceFormatMapInfoTAB;

// The fixture deals in std::string paths and the core in CString. The way through QString reads
// the bytes as UTF-8, so a folder name outside ASCII survives.
CString Path(std::string const& path)
{
    return CString(QString::fromStdString(path));
}

using GeoreferenceSamples::FivePoints;

class DocumentGeoreferenceTest : public DocumentFixture
{
protected:
    // The value is stored as it comes, although the preference's name reads the other way round:
    // true has the search offer every file it finds, false has it take the default format without
    // a question. The first test checks both directions.
    static void SetAlwaysAsk(bool ask)
    {
        CPSPreferences::SetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, ask,
                                   CString(CPSPreferences::kDefaultPreferenceGroup));
    }

    // A reference file of the format written by the library.
    void WriteReference(Common::Geo::EGeoreferenceFormat format, std::string const& name)
    {
        // The affine maps a pixel (x, y) to (1000 + 2x, 5000 - 2y): pixel (10, 10) lies at (1020,
        // 4980). The same six numbers return in the tests below.
        CGeoreferenceFile const file(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)), format,
                                     Path(folder.File(name)));
        // The file is stored for area.jpg, so only tests whose image has that name can use this
        // helper. A failed ASSERT leaves just the helper; the calling test goes on.
        ASSERT_TRUE(file.Store(Path(folder.File("area.jpg")), kGeometry,
                               Common::Photoshop::CDocumentColorInfo(8, 'RGBC'), *parent, true));
    }

    // The chooser's list, and its answer: OK on the item, or cancel for -1.
    void AnswerChooser(QStringList& items, int pick, bool tick = false)
    {
        // Nothing happens here yet: the action runs when the dialog opens. It holds items by
        // reference, so the caller's list must still exist then, and must be empty at the start
        // because names are only appended.
        CResponder::Get().PushAction(
            [&items, pick, tick](QDialog& dialog)
            {
                // The cast to a reference throws std::bad_cast when another kind of dialog comes
                // up, so this answer never lands in the wrong one.
                auto& chooser = dynamic_cast<ORV::MainPalette::CChooseReferenceFileDialog&>(dialog);
                // The names are read before any answer is given, so a cancelled chooser reports
                // its list as well.
                for (int i = 0; i < chooser.referenceFilesCombobox->count(); ++i)
                    items.append(chooser.referenceFilesCombobox->itemText(i));
                // With a negative pick the tick argument plays no part: the dialog is left before
                // the box is touched.
                if (pick < 0)
                {
                    chooser.reject();
                    return;
                }
                chooser.referenceFilesCombobox->setCurrentIndex(pick);
                // Set for false too, so the outcome does not depend on the state in which the
                // chooser opens its box.
                chooser.useDefaultCheckbox->setChecked(tick);
                // The dialog's own OK handler is called instead of accept(), so that its code
                // takes part in the test.
                chooser.OnOKButton();
            });
    }

    // The pattern is tied to the start of an entry, which leaves out message boxes and entries
    // that only mention a dialog. One chooser leaves two entries, one when shown and one when
    // answered.
    static QStringList Dialogs(QStringList const& log)
    {
        return log.filter(QRegularExpression(QStringLiteral("^dialog \"")));
    }

    // Whether the georeferencing made a History step of its own: the earlier states then hold an
    // invalid georeference, else none.
    // The initial snapshot's state holds a georeference: under -1 while the History is unread,
    // else under the snapshot's entry.
    static bool MadeItsOwnStep(CDocument& document)
    {
        auto& states = document.GetStateManager();
        int const snapshot = states.HasFakeStates() ? -1 : Common::Photoshop::CHistoryPalette::GetTopSnaphotID();
        // Only the presence of a georeference counts, not its validity. An invalid one at the
        // snapshot means that a later step brought the real one; none at all means that no step
        // was added.
        return states.FindStateByID(snapshot).GetGeoreference() != nullptr;
    }

    // WriteReference hands this to Store. CurvedPoints fits its points for the same 100 by 50.
    Common::Photoshop::CDocumentGeometry const kGeometry{100, 50, 72};
};

// The image has two sources to offer, its own tags and a world file with another origin. With
// asking off the tags win in silence; with asking on both are listed, the image itself first.
TEST_F(DocumentGeoreferenceTest, AGeoTiffTakesItsTagsWithoutAskingUnlessAllAreToBeOffered)
{
    std::string const tiff = NewTiff("area.tif", true);
    NewWorldFile("area.tfw", 3000.0);
    SetAlwaysAsk(false);
    CDocument* const document = Open(tiff, "TIFF");
    ASSERT_TRUE(document->LocateGeoreferencing());
    EXPECT_EQ(document->GetGeoreference()->GetFormat(), kGeoTIFF);
    EXPECT_TRUE(Dialogs(TakeLog()).isEmpty());
    EXPECT_FALSE(MadeItsOwnStep(*document));
    // Drops the open documents so that the same image can be opened afresh. Files used by a
    // document still open would be withheld from the second search. The pointer above is not used
    // after this.
    ORV::Core::CDocumentList::Destroy();

    SetAlwaysAsk(true);
    CDocument* const asked = Open(tiff, "TIFF");
    QStringList items;
    // Item 1 is the world file, so the choice differs from what the silent search took, and the
    // box is ticked to change the preference.
    AnswerChooser(items, 1, true);
    ASSERT_TRUE(asked->LocateGeoreferencing());
    EXPECT_EQ(items, (QStringList{"area.tif", "area.tfw"}));
    EXPECT_EQ(asked->GetGeoreference()->GetFormat(), kWorld);
    EXPECT_EQ(asked->GetGeoreference()->GetPath(), Path(folder.File("area.tfw")));
    EXPECT_FALSE(MadeItsOwnStep(*asked));
    // Starts as the opposite of the expected value, so the check below passes only if false was
    // really read from the preferences.
    bool always = true;
    ASSERT_TRUE(CPSPreferences::GetBoolean(Common::Photoshop::kPSPrefAlwaysUseDefaultReferenceFormat, always,
                                           CString(CPSPreferences::kDefaultPreferenceGroup)));
    EXPECT_FALSE(always) << "OK with the box ticked takes the default format from now on";
}

TEST_F(DocumentGeoreferenceTest, SeveralWorldFilesGoToTheChooserInTheFiltersOrder)
{
    std::string const image = Write("area.jpg", "x");
    NewWorldFile("area.jgw", 1000.0);
    NewWorldFile("area.wld", 2000.0);
    for (bool const withTab : {false, true})
    {
        SCOPED_TRACE(withTab ? "with a TAB file" : "world files only");
        // OK with the box unticked has the next search offer every file again.
        SetAlwaysAsk(false);
        // The TAB file appears in the second round only and stays in the folder afterwards. The
        // expected list is the same in both rounds: beside world files a TAB file is not offered.
        if (withTab)
            WriteReference(kTAB, "area.tab");
        CDocument* const document = Open(image, "JPEG");
        QStringList items;
        AnswerChooser(items, 0);
        ASSERT_TRUE(document->LocateGeoreferencing());
        // Neither the alphabet nor the order of creation gives this sequence, since both would put
        // area.jgw first. It has to come from the format's filter.
        EXPECT_EQ(items, (QStringList{"area.wld", "area.jgw"}));
        EXPECT_EQ(document->GetGeoreference()->GetPath(), Path(folder.File("area.wld")));
        QStringList const dialogs = Dialogs(TakeLog());
        ASSERT_EQ(dialogs.size(), 2) << "shown, then answered";
        EXPECT_TRUE(dialogs.front().contains("Reference File Ambiguity"));
        EXPECT_TRUE(dialogs.front().contains("Multiple reference files found."));
        EXPECT_TRUE(dialogs.front().contains("Always use the default reference format if available."));
        ORV::Core::CDocumentList::Destroy();
    }
    // This search counts on the last OK above, given with the box unticked, to have the chooser
    // shown again. Cancelling it must leave the document without a georeference, not with the
    // default one.
    CDocument* const cancelled = Open(image, "JPEG");
    QStringList items;
    AnswerChooser(items, -1);
    EXPECT_FALSE(cancelled->LocateGeoreferencing());
    EXPECT_FALSE(cancelled->IsGeoreferenced());
}

// Two formats lie beside the image, one file of each. With asking off the world file is taken
// without a dialog, and unlike both searches of the first test this one adds a History step.
TEST_F(DocumentGeoreferenceTest, OneWorldFileWinsOverAnRsfFileWithAStepOfItsOwn)
{
    std::string const image = Write("area.jpg", "x");
    NewWorldFile("area.jgw");
    WriteReference(kRSF, "area.rsf");
    SetAlwaysAsk(false);
    CDocument* const document = Open(image, "JPEG");
    ASSERT_TRUE(document->LocateGeoreferencing());
    EXPECT_EQ(document->GetGeoreference()->GetFormat(), kWorld);
    EXPECT_TRUE(Dialogs(TakeLog()).isEmpty());
    EXPECT_TRUE(MadeItsOwnStep(*document));
    // The georeference has just been read from its file, so there is nothing to write back.
    EXPECT_TRUE(document->GetGeoreference()->IsSynchronized());
}

// An image whose name has no extension looks for its world file by its whole name: a folder's dot
// is no extension, so the world file of another image beside the folder is never taken.
TEST_F(DocumentGeoreferenceTest, AnImageWithoutAnExtensionLooksBesideItselfOnly)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.File("v1.2"))));
    std::string const image = Write("v1.2/scan", "x");
    // Cutting the whole path at its last dot would turn v1.2/scan into v1 and find this file. The
    // dot belongs to the folder, so the search must come back empty.
    NewWorldFile("v1.tfw", 7000.0);
    SetAlwaysAsk(false);
    CDocument* const stranger = Open(image, "JPEG");
    EXPECT_FALSE(stranger->LocateGeoreferencing());
    EXPECT_FALSE(stranger->IsGeoreferenced());

    // The same document searches again once its own file exists, which shows that a failed search
    // does not stop a later one.
    std::string const own = NewWorldFile("v1.2/scan.jgw");
    ASSERT_TRUE(stranger->LocateGeoreferencing());
    EXPECT_EQ(stranger->GetGeoreference()->GetPath().toStdString(), own);
}

TEST_F(DocumentGeoreferenceTest, AReferenceFileAnotherOpenDocumentUsesIsNoCandidate)
{
    std::string const image = Write("area.jpg", "x");
    std::string const png = Write("area.png", "x");
    NewWorldFile("area.jgw");
    CDocument* const first = Open(image, "JPEG");
    ASSERT_TRUE(first->LocateGeoreferencing());
    CDocument* const second = Open(png, "PNG");
    // Both images are called area, so area.jgw would fit either. The first document holds it, and
    // the second is left without a candidate.
    EXPECT_FALSE(second->LocateGeoreferencing());
    EXPECT_FALSE(second->IsGeoreferenced());
}

TEST_F(DocumentGeoreferenceTest, AGcpStoreToAWorldFileAsksAndAnotherFormatBecomesTheReferenceFile)
{
    std::string const image = Write("area.jpg", "x");
    CDocument* const document = Open(image, "JPEG");
    // Five points are tied to a world file, a format with room for the six affine numbers only.
    // This names the path but writes no file, as the check on area.jgw further down confirms.
    document->SetGeoreferenceFile(
        CGeoreferenceFile(CGeoreferenceInfo(FivePoints()), kWorld, Path(folder.File("area.jgw"))), true);
    TakeNotices();
    TakeLog();
    // The answers follow the course of the store: No to losing the points, then a new name with
    // the RSF filter in the save dialog that comes next.
    CResponder::Get().PushResult(CMessageBox::No);
    CResponder::Get().PushFileName(
        QString::fromStdString(folder.File("area.rsf")),
        ORV::Core::CFormatsDB::Get()->GetFormatByID(kRSF)->GetFilter(ORV::Core::eIODirectionOutput, true));
    ASSERT_TRUE(document->SynchronizeGeoreference(false, ORV::Core::Geo::eWarningPolicySingle));
    QStringList const log = TakeLog();
    QStringList const boxes = BoxesShown(log);
    ASSERT_EQ(boxes.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().simplified().contains("does not support the storage of point data"))
        << boxes.front().toStdString();
    // An entry for a save dialog holds the title in quotes, a colon, the path it starts with, a
    // bar and the filters. The checks below look into these parts.
    QStringList const saves = log.filter(QRegularExpression("^save file \"[^\"]*\": "));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_FALSE(saves.front().contains("World files")) << "only formats that keep the points";
    EXPECT_TRUE(saves.front().contains("*.rsf"));
    EXPECT_TRUE(saves.front().contains(QString::fromStdString(": " + folder.File("area") + " | ")))
        << "it starts beside the document, with the reference file's name";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("area.rsf"))));
    // The refused world file must not be left behind, not even half written.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("area.jgw"))));
    EXPECT_EQ(document->GetGeoreference()->GetFormat(), kRSF);
    EXPECT_EQ(document->GetGeoreference()->GetPath(), Path(folder.File("area.rsf")));
    EXPECT_TRUE(document->GetGeoreference()->IsSynchronized());
    std::string const id = std::to_string(document->GetID());
    // The order counts: listeners first learn that the georeference is another one, then that it
    // agrees with its file. Each notice comes once.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"changed " + id, "synchronized " + id}));
}

TEST_F(DocumentGeoreferenceTest, AStoreTheUserGivesUpChangesNothing)
{
    std::string const image = Write("area.jpg", "x");
    CDocument* const document = Open(image, "JPEG");
    document->SetGeoreferenceFile(
        CGeoreferenceFile(CGeoreferenceInfo(FivePoints()), kWorld, Path(folder.File("area.jgw"))), true);
    // Cleared by hand, so that the check at the end can tell whether the abandoned store marked
    // the georeference as written.
    document->GetGeoreference()->SetSynchronized(false);
    TakeNotices();
    CResponder::Get().PushResult(CMessageBox::No); // the points question
    CResponder::Get().PushFileName("");            // the save dialog
    CResponder::Get().PushResult(CMessageBox::No); // select another format?
    EXPECT_FALSE(document->SynchronizeGeoreference(false, ORV::Core::Geo::eWarningPolicySingle));
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(document->GetGeoreference()->GetPath(), Path(folder.File("area.jgw")));
    EXPECT_FALSE(document->GetGeoreference()->IsSynchronized());
    QStringList const boxes = BoxesShown(TakeLog());
    // One box for the points and one for the failed save. The file dialog between them is not
    // counted as a box.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.back().contains("Georeferencing information has not been saved."));
}

TEST_F(DocumentGeoreferenceTest, AnInvalidGeoreferenceIsNeverStored)
{
    std::string const image = Write("area.jpg", "x");
    CDocument* const document = Open(image, "JPEG");
    CGeoreferenceInfo invalid(Affine(2, 0, 1000, 0, -2, 5000));
    // The transform itself is usable. Only this flag makes the georeference invalid, so the flag
    // alone must stop the store.
    invalid.SetInvalid();
    document->SetGeoreference(invalid);
    TakeLog();
    TakeNotices();
    EXPECT_FALSE(document->SynchronizeGeoreference(false, ORV::Core::Geo::eWarningPolicySingle));
    QStringList const log = TakeLog();
    QStringList const boxes = BoxesShown(log);
    ASSERT_EQ(boxes.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(boxes.front().contains("The current georeferencing is invalid and will not be stored."));
    // The refusal comes before any question about a place for the file.
    EXPECT_TRUE(log.filter("save file").isEmpty());
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("area.jgw"))));
}

TEST_F(DocumentGeoreferenceTest, AnUnattendedStoreThatCannotWriteEnds)
{
    std::string const image = Write("area.jpg", "x");
    CDocument* const document = Open(image, "JPEG");
    // GeoTIFF for a JPEG: refused each time, and no answers are scripted.
    document->SetGeoreferenceFile(
        CGeoreferenceFile(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)), kGeoTIFF, Path(image)), true);
    TakeLog();
    EXPECT_FALSE(document->SynchronizeGeoreference(false, ORV::Core::Geo::eWarningPolicySingle));
    QStringList const log = TakeLog();
    QStringList const questions = BoxesShown(log).filter("has not been saved");
    // Each refused write asks whether to try another format, and with no answer scripted the
    // question returns. On its third showing the responder takes the escape choice, and that ends
    // the store with false.
    EXPECT_EQ(questions.size(), 3) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("came back a third time without an answer: its escape choice is taken").size(), 1);
}

TEST_F(DocumentGeoreferenceTest, SaveACopyWritesBesideTheCopyAndLeavesTheDocumentsOwn)
{
    std::string const image = Write("area.jpg", "x");
    NewWorldFile("area.jgw");
    CDocument* const document = Open(image, "JPEG");
    ASSERT_TRUE(document->LocateGeoreferencing());
    // The folder has to exist first, because the world file is written into it. No image is
    // needed: the document is merely told the path of the copy.
    QDir().mkpath(QString::fromStdString(folder.File("copies")));
    std::string const copy = folder.File("copies/area.tif");
    document->OnSavedACopy(Path(copy), "TIFF");
    // The name follows the copy, not the document's own reference file: area.jgw stays where it is
    // and the copy gets area.tfw.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("copies/area.tfw"))));
    EXPECT_EQ(document->GetGeoreference()->GetPath(), Path(folder.File("area.jgw")));
    EXPECT_EQ(document->GetFilePath(), Path(image));
    EXPECT_TRUE(document->GetGeoreference()->IsSynchronized());
}

} // namespace

namespace
{

TEST_F(DocumentGeoreferenceTest, AnExportPassTheUserGoesBackFromWritesNothing)
{
    std::string const image = Write("area.jpg", "x");
    CDocument* const document = Open(image, "JPEG");
    document->SetGeoreferenceFile(
        CGeoreferenceFile(CGeoreferenceInfo(FivePoints()), kWorld, Path(folder.File("area.jgw"))), true);
    TakeLog();
    // The filter text is taken from the formats database, so it matches what the dialog offers
    // even if the wording changes.
    auto const filter = [](Common::Geo::EGeoreferenceFormat format)
    {
        return ORV::Core::CFormatsDB::Get()->GetFormatByID(format)->GetFilter(ORV::Core::eIODirectionOutput,
                                                                              true);
    };
    // A world file loses the points: No goes back to the dialog, where RSF is chosen.
    CResponder::Get().PushFileName(QString::fromStdString(folder.File("export.tfw")), filter(kWorld));
    CResponder::Get().PushResult(CMessageBox::No);
    CResponder::Get().PushFileName(QString::fromStdString(folder.File("export.rsf")), filter(kRSF));
    document->ExportGeoreference(*parent);
    QStringList const log = TakeLog();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("export.rsf"))))
        << log.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("export.tfw"))))
        << "the pass the user left is not written";
    // An export leaves the document with the reference file it had. A store under another format,
    // tested above, makes the new file the document's own.
    EXPECT_EQ(document->GetGeoreference()->GetPath(), Path(folder.File("area.jgw")));
}

TEST_F(DocumentGeoreferenceTest, ConvertingToGeoTiffPutsTheGeoreferenceInsideTheTiff)
{
    std::string const image = Write("area.jpg", "x");
    NewWorldFile("area.jgw");
    CDocument* const document = Open(image, "JPEG");
    ASSERT_TRUE(document->LocateGeoreferencing());
    // Whether the conversion is offered is checked only when the coordinate systems are loaded;
    // without them the second half of the condition lets the test go on.
    EXPECT_TRUE(document->IsConvertionToInternalFormatEnabled(false) ||
                !RezIvur::BCoordSysRepository::Instance()->IsLoaded());
    std::string const tiff = folder.File("area.tif");
    document->ConvertToInternalReferenceFormat(Path(tiff), "TIFF");
    // The document itself moves over to the TIFF: its path and file format change along with the
    // reference file, which is now the image.
    EXPECT_EQ(document->GetGeoreference()->GetFormat(), kGeoTIFF);
    EXPECT_EQ(document->GetGeoreference()->GetPath(), Path(tiff));
    EXPECT_EQ(document->GetFilePath(), Path(tiff));
    EXPECT_EQ(document->GetFileFormat(), CString("TIFF"));
    // GDAL reads the result independently of the tested code, and needs its drivers registered
    // before it can open anything. In its array, 0 and 3 are the origin, 1 and 5 the pixel size; 5
    // is negative because rows run southwards.
    GDALAllRegister();
    GDALDatasetH const dataset = GDALOpen(tiff.c_str(), GA_ReadOnly);
    ASSERT_NE(dataset, nullptr);
    double transform[6] = {};
    EXPECT_EQ(GDALGetGeoTransform(dataset, transform), CE_None);
    GDALClose(dataset);
    EXPECT_DOUBLE_EQ(transform[0], 1000.0);
    EXPECT_DOUBLE_EQ(transform[1], 2.0);
    EXPECT_DOUBLE_EQ(transform[3], 5000.0);
    EXPECT_DOUBLE_EQ(transform[5], -2.0);
    EXPECT_TRUE(document->VerifyOverrideCoordinateSystem(nullptr)) << "no coordinate system to override";
}

} // namespace

namespace
{

TEST_F(DocumentGeoreferenceTest, TheOwnReferenceFileIsOverwrittenWithoutAskingUnlessItsNameDoesNotFit)
{
    std::string const image = Write("area.jpg", "x");
    struct SCase
    {
        char const* name;
        bool asked;
    };
    // Both files exist before the store and belong to the document. The .jgw name suits a world
    // file and is replaced silently; the .txt name does not, so the user has to confirm.
    for (SCase const c : {SCase{"area.jgw", false}, SCase{"area.txt", true}})
    {
        SCOPED_TRACE(c.name);
        NewWorldFile(c.name, 3000.0);
        CDocument* const document = Open(image, "JPEG");
        document->SetGeoreferenceFile(CGeoreferenceFile(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)),
                                                        kWorld, Path(folder.File(c.name))),
                                      true);
        TakeLog();
        // Queued only where a box is due, so that no unused answer is left for the next round.
        if (c.asked)
            CResponder::Get().PushResult(CMessageBox::Yes);
        EXPECT_TRUE(document->SynchronizeGeoreference(false, ORV::Core::Geo::eWarningPolicySingle));
        QStringList const boxes = BoxesShown(TakeLog());
        ASSERT_EQ(boxes.size(), c.asked ? 1 : 0);
        if (c.asked)
        {
            EXPECT_TRUE(boxes.front().simplified().contains("doesn't seem to match the selected format"));
        }
        QFile written(QString::fromStdString(folder.File(c.name)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The text 3001 stands for the earlier file, made for an origin of 3000. The stored
        // georeference starts at 1000 and 5000, so finding it would mean that the old content is
        // still there.
        EXPECT_FALSE(written.readAll().contains("3001")) << "written over";
        // The next round opens the same image again and must not meet this document.
        ORV::Core::CDocumentList::Destroy();
    }
}

} // namespace

namespace
{

// Eight points on a curved mapping, fitted by a second-order polynomial.
RezIvur::BGeoReference CurvedPoints()
{
    std::vector<RezIvur::BPointPair> pairs;
    for (int i = 0; i < 8; ++i)
    {
        double const x = 5 + i * 12;
        // The remainder scatters the rows: y runs 3, 20, 37, 9, 26, 43, 15, 32 while x climbs from
        // 5 to 89. Points on one line could not determine the fit. For i = 1 the pair is (17, 20)
        // to (1036.89, 4966.8).
        double const y = 3 + (i * 17) % 45;
        pairs.emplace_back(x, y, 1000.0 + 2.0 * x + 0.01 * x * x, 5000.0 - 2.0 * y + 0.02 * x * y, 0.0,
                           RezIvur::BString(""), true);
    }
    RezIvur::BGeoReference record;
    // A second-order polynomial has six coefficients for each axis, so the eight points are more
    // than enough. The squared and mixed terms above are what no affine transform can match.
    record.SetPointPairVector(pairs, RezIvur::kQuadraticPolynomialTransform, 100, 50);
    return record;
}

TEST_F(DocumentGeoreferenceTest, AnEditIsFollowedOnlyOnAGeoreferenceItCanTransform)
{
    std::string const image = Write("area.jpg", "x");
    CDocument* const document = Open(image, "JPEG");
    EXPECT_EQ(document->ValidatePSOperationCompatibilityMode(1, true), nullptr) << "not georeferenced";

    document->SetGeoreference(CGeoreferenceInfo(FivePoints()));
    TakeLog();
    // The caller owns the returned copy, and null means that there is nothing to follow the edit
    // with. With false as the second argument the points are kept and no box appears.
    std::unique_ptr<CGeoreferenceInfo> const kept(document->ValidatePSOperationCompatibilityMode(1, false));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetMaintenanceMode(), Common::Geo::eGeoreferenceMaintenanceModePoints);
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());

    // With true the operation needs Standard mode: the user is told, and the returned copy is
    // switched to the transform while the document's own georeference stays in points mode.
    std::unique_ptr<CGeoreferenceInfo> const standard(
        document->ValidatePSOperationCompatibilityMode(1, true));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetMaintenanceMode(), Common::Geo::eGeoreferenceMaintenanceModeTransform);
    QStringList boxes = BoxesShown(TakeLog());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().simplified().contains("can only be performed in Standard mode"));
    EXPECT_EQ(document->GetGeoreference()->GetMaintenanceMode(),
              Common::Geo::eGeoreferenceMaintenanceModePoints)
        << "the document keeps its own";

    document->SetGeoreference(CGeoreferenceInfo(CurvedPoints()));
    ASSERT_TRUE(document->GetGeoreference()->IsValid());
    TakeLog();
    // A curved fit cannot be carried over to an affine transform, so no copy comes back and the
    // document's georeference turns invalid.
    EXPECT_EQ(document->ValidatePSOperationCompatibilityMode(1, true), nullptr);
    boxes = BoxesShown(TakeLog());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().simplified().contains("can only be performed on an affine referenced image"));
    EXPECT_FALSE(document->GetGeoreference()->IsValid()) << "made invalid";

    // Relies on the call before it: the georeference is invalid by now, so even the mode that
    // accepted points above returns null, with another message.
    EXPECT_EQ(document->ValidatePSOperationCompatibilityMode(1, false), nullptr);
    boxes = BoxesShown(TakeLog());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().simplified().contains("will not be recalculated until the problem is fixed"));
}

} // namespace
