/*
 * Drives the list of open documents through the calls that follow the editor's events, and checks
 * which documents it holds, which one is current and which reference files get written. Documents
 * live in a simulated editor: Open puts one there and in the list, while OpenInEditor leaves the
 * list to learn of it. Tests on closing therefore close in the editor first and tell the list
 * afterwards, because the list finds changes by comparing itself with the editor. The list is a
 * single shared object which Destroy removes and the next Get makes anew.
 */
#include "Common/Code/GUI/CMessageBox.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/General/CException.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/CIdleEvent.h"
#include "Core/Events/CTilingEvent.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/General/ISelectionSource.h"
#include "DocumentFixture.h"
#include "Platform/RezIvur/BCoordSys.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace
{

using Common::CString;
using Common::Events::CEventDispatcher;
using ORV::Core::CDocument;
using ORV::Core::CDocumentList;
using ORV::Core::Geo::CGeoreferenceFile;
using ORV::Core::Geo::CGeoreferenceInfo;

CString Path(std::string const& path)
{
    return CString(QString::fromStdString(path));
}

class DocumentListTest : public DocumentFixture
{
protected:
    // The documents whose handlers the dispatcher holds.
    static std::vector<int> Registered()
    {
        std::vector<int> ids;
        auto const& handlers = CEventDispatcher::Get()->GetEventHandlerList();
        // The handlers may include other objects, such as the list itself; the cast passes over
        // them, and the IDs come out in the order of the handler list.
        for (int i = 0; i < handlers.GetEventHandlerCount(); ++i)
            if (auto const* document = dynamic_cast<CDocument const*>(handlers.GetEventHandler(i)))
                ids.push_back(document->GetID());
        return ids;
    }

    // The georeference has an affine transform and no coordinate system. The .jgw path is only
    // named, no such file is written, so a test can tell later whether one was stored. The new
    // document also becomes the current one.
    CDocument* Georeferenced(std::string const& name)
    {
        std::string const image = Write(name + ".jpg", "x");
        CDocument* const document = Open(image, "JPEG");
        document->SetGeoreferenceFile(CGeoreferenceFile(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)),
                                                        Common::Geo::eGeoreferenceFormatWorldFile,
                                                        Path(folder.File(name + ".jgw"))),
                                      true);
        return document;
    }

    // Asks for the list at each use instead of keeping a reference, so that a test can go on after
    // destroying it.
    static CDocumentList& List() { return *CDocumentList::Get(); }
};

TEST_F(DocumentListTest, OnlyTheCurrentDocumentIsRegisteredAndEveryChangeIsAnnounced)
{
    CDocument* const first = Open(Write("a.jpg", "x"), "JPEG");
    CDocument* const second = Open(Write("b.jpg", "x"), "JPEG");
    // Opening the second document has taken the first one's handler away: only the current
    // document follows events.
    EXPECT_EQ(Registered(), std::vector<int>{second->GetID()});
    EXPECT_EQ(List().GetRecentDocuments().front(), second);
    TakeNotices();
    List().SetCurrentDocument(first);
    EXPECT_EQ(Registered(), std::vector<int>{first->GetID()});
    EXPECT_EQ(List().GetRecentDocuments().front(), first);
    // No current document is a permitted state. The former one loses its registration, though both
    // stay in the list.
    List().SetCurrentDocument(nullptr);
    EXPECT_TRUE(Registered().empty());
    EXPECT_EQ(List().GetCurrentDocument(), nullptr);
    // One notice for each of the two changes; those from opening the documents were taken away
    // before.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"front", "front"}))
        << "also when no document is given";
}

TEST_F(DocumentListTest, ASynchronisationWithoutEditorDocumentsClosesEveryUnmarkedOne)
{
    CDocument* const plain = Open(Write("a.jpg", "x"), "JPEG");
    CDocument* const marked = Open(Write("b.jpg", "x"), "JPEG");
    // The IDs are noted now because the synchronisation removes the plain document, and its
    // pointer must not be used after that.
    int const plainID = plain->GetID();
    int const markedID = marked->GetID();
    marked->SetInImageReady(true);
    engine.Documents().Close(plainID);
    engine.Documents().Close(markedID);
    // The editor has neither document any more, yet only the unmarked one goes. The mark keeps a
    // document that is away in the other program.
    List().CoreSynchronizeDocumentList();
    EXPECT_EQ(List().FindDocument(plainID), nullptr);
    EXPECT_EQ(List().FindDocument(markedID), marked) << "a document in ImageReady stays";
    EXPECT_EQ(List().GetCurrentDocument(), nullptr);
    EXPECT_TRUE(Registered().empty());
}

TEST_F(DocumentListTest, ASynchronisationAddsTheEditorsDocumentsAndMakesItsCurrentOneCurrent)
{
    int32_t const a = OpenInEditor(Write("a.jpg", "x"), "JPEG");
    int32_t const b = OpenInEditor(Write("b.jpg", "x"), "JPEG");
    // As many listed documents as visible windows (none are tracked here): nothing to do.
    List().ConditionalSynchronizeDocumentList();
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchAll), 0);
    // The full synchronisation does not stop at that comparison of counts, so the two documents
    // are taken in.
    List().CoreSynchronizeDocumentList();
    EXPECT_EQ(List().GetDocumentIDs(), (std::vector<int>{a, b}));
    ASSERT_NE(List().GetCurrentDocument(), nullptr);
    // The document opened last is the editor's current one, and the list follows it.
    EXPECT_EQ(List().GetCurrentDocument()->GetID(), b);
    EXPECT_EQ(Registered(), std::vector<int>{b});
}

// Each case opens three documents, so the third is current in the list, then changes only the
// editor and asks the list which document has gone.
TEST_F(DocumentListTest, TheClosedDocumentIsTheListedOneTheEditorNoLongerHas)
{
    struct SCase
    {
        char const* what;
        int close;         // index of the document the editor closes, -1 none
        int editorCurrent; // index the editor makes current first (a selection the list missed)
        int expected;      // index of the answer, -1 for 0
    };
    // A listed document that the editor lacks is the answer, wherever the current one is: in the
    // third case a.jpg, though the editor's current one differs as well. Only when none is lacking
    // does the difference count, and then the list's own current document is named. With neither,
    // the answer is 0.
    SCase const cases[] = {
        {"the current one", 2, 2, 2},
        {"another one, by a script", 0, 2, 0},
        {"another one after a missed selection", 0, 1, 0},
        {"none, the editor's current one differs", -1, 1, 2},
        {"none", -1, 2, -1},
    };
    for (SCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<int> ids;
        for (char const* name : {"a.jpg", "b.jpg", "c.jpg"})
            ids.push_back(Open(Write(name, "x"), "JPEG")->GetID());
        // Only the editor changes its current document here. The list is not told and still takes
        // the third one as current.
        engine.Documents().Activate(ids[static_cast<std::size_t>(c.editorCurrent)]);
        if (c.close >= 0)
            engine.Documents().Close(ids[static_cast<std::size_t>(c.close)]);
        EXPECT_EQ(CDocumentList::GetClosedDocumentID(),
                  c.expected < 0 ? 0 : ids[static_cast<std::size_t>(c.expected)]);
        // Empties the editor as well as the list, so the next case starts with its own three
        // documents and indexes 0 to 2 mean the same again.
        for (int id : ids)
            engine.Documents().Close(id);
        CDocumentList::Destroy();
    }
    // The last document closes: the most recently current one went.
    int const only = Open(Write("d.jpg", "x"), "JPEG")->GetID();
    engine.Documents().Close(only);
    EXPECT_EQ(CDocumentList::GetClosedDocumentID(), only);
}

TEST_F(DocumentListTest, ClosingANonCurrentDocumentKeepsTheCurrentOneAndItsStates)
{
    CDocument* const other = Georeferenced("other");
    CDocument* const current = Georeferenced("current");
    int const otherID = other->GetID();
    // The address is kept, not the content: the current document must hold on to the very same
    // state object, not an equal one built again.
    auto const* const currentState = &current->GetStateManager().FindCurrentState();
    engine.Documents().Close(otherID);
    // The ID is worked out from the list and the editor, then handed to OnDocumentClosed. A wrong
    // ID here would close the current document instead.
    int const closed = CDocumentList::GetClosedDocumentID();
    ASSERT_EQ(closed, otherID);
    List().OnDocumentClosed(closed, CString(), CString(), false);
    EXPECT_EQ(List().FindDocument(otherID), nullptr);
    EXPECT_EQ(List().GetCurrentDocument(), current);
    EXPECT_EQ(&current->GetStateManager().FindCurrentState(), currentState);
    EXPECT_EQ(Registered(), std::vector<int>{current->GetID()});
}

// Four closings run in one test. What happens depends on whether the georeference agrees with its
// file, whether the image was saved while closing, and whether it has a file at all.
TEST_F(DocumentListTest, ClosingWritesAChangedGeoreferenceOrAsks)
{
    // Synchronized world file: nothing written.
    CDocument* const kept = Georeferenced("kept");
    kept->GetGeoreference()->SetSynchronized(true);
    int const keptID = kept->GetID();
    engine.Documents().Close(keptID);
    List().OnDocumentClosed(keptID, CString(), CString(), false);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("kept.jgw"))));
    EXPECT_TRUE(List().IsClosedWithoutSaving() == false);

    // Saved while closing: written beside the saved file.
    CDocument* const saved = Georeferenced("saved");
    // Marks the georeference as not yet written; without this the closing would have nothing to
    // store.
    saved->GetGeoreference()->SetSynchronized(false);
    int const savedID = saved->GetID();
    engine.Documents().Close(savedID);
    // The reference file follows the path given with the closing, not the one the document had:
    // saved.jgw was named, elsewhere.tfw is written.
    List().OnDocumentClosed(savedID, Path(folder.File("elsewhere.tif")), "TIFF", false);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("elsewhere.tfw"))));

    // Not saved and the file unchanged: nothing written, and noted.
    CDocument* const unchanged = Georeferenced("unchanged");
    unchanged->GetGeoreference()->SetSynchronized(false);
    int const unchangedID = unchanged->GetID();
    engine.Documents().Close(unchangedID);
    // Takes away the earlier entries, so that the check for boxes covers this closing alone.
    TakeLog();
    List().OnDocumentClosed(unchangedID, CString(), CString(), false);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("unchanged.jgw"))));
    // The flag tells this silent loss apart from the first closing, where there was nothing to
    // save and it stayed false.
    EXPECT_TRUE(List().IsClosedWithoutSaving());
    EXPECT_TRUE(BoxesShown(TakeLog()).isEmpty());

    // Never saved: the user is asked, with the title.
    int32_t const untitled = OpenInEditor("", "", Host::CHostDocument::kModeRGB, 8, "Untitled-1");
    // The document comes from the editor without a file, so Adopt brings it into the list under
    // the ID it has there.
    CDocument* const fresh = Adopt(untitled);
    fresh->SetGeoreferenceFile(CGeoreferenceFile(CGeoreferenceInfo(Affine(2, 0, 1000, 0, -2, 5000)),
                                                 Common::Geo::eGeoreferenceFormatWorldFile,
                                                 Path(folder.File("Untitled-1.tfw"))),
                               true);
    fresh->GetGeoreference()->SetSynchronized(false);
    engine.Documents().Close(untitled);
    // Must be queued before the closing, which puts the question. The answer No ends like the
    // silent case: nothing saved, and the flag set.
    Common::GUI::CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    List().OnDocumentClosed(untitled, CString(), CString(), false);
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(boxes.size(), 1);
    // The question names the title, since a document that was never saved has no file name to
    // show.
    EXPECT_TRUE(boxes.front().simplified().contains(
        "Georeferencing has been modified for the closed document 'Untitled-1'. Do you want to save the "
        "referencing information?"));
    EXPECT_TRUE(List().IsClosedWithoutSaving());
    EXPECT_EQ(List().FindDocument(untitled), nullptr);
}

TEST_F(DocumentListTest, SearchesTakeTheirValuesTyped)
{
    CDocument* const first = Georeferenced("first");
    CDocument* const second = Open(Write("second.jpg", "x"), "JPEG");
    CDocument* const third = Georeferenced("third");
    // The second document is the odd one out: no georeference, but marked as in ImageReady. That
    // lets the counts below tell the searches apart.
    second->SetInImageReady(true);
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchAll), 3);
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchGeoreferenced), 2);
    // Only the two georeferenced documents count. The second has no coordinate system either, but
    // without a georeference it is no match.
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchWithoutCoordinateSystem), 2);
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchInImageReady), 1);
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchSameCoordinateSystem), 0)
        << "no value, no match";
    EXPECT_EQ(List().GetDocumentList(ORV::Core::eDocumentSearchTitle, CString("third.jpg")),
              CDocumentList::DocumentList{third});
    CString const reference = Path(folder.File("first.jgw"));
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchReferencePath, reference), 1);
    // The document passed along is left out of the comparison: the path is unique for its own user
    // and taken for another document.
    EXPECT_TRUE(List().IsUniqueReferenceName(reference, first));
    EXPECT_FALSE(List().IsUniqueReferenceName(reference, third));
    // The search type is judged while a document is tested against it. With three documents the
    // unknown type throws; with the empty list below it is never looked at and the count is 0.
    EXPECT_THROW(List().GetDocumentCount(static_cast<ORV::Core::EDocumentSearchType>(10)),
                 Common::CException);
    CDocumentList::Destroy();
    EXPECT_EQ(List().GetDocumentCount(static_cast<ORV::Core::EDocumentSearchType>(10)), 0)
        << "nothing to test";
}

TEST_F(DocumentListTest, SavesActOnTheDocumentTheEventNames)
{
    CDocument* const saved = Georeferenced("saved");
    CDocument* const current = Georeferenced("current");
    ASSERT_EQ(List().GetCurrentDocument(), current);
    CString const currentReference = current->GetGeoreference()->GetPath();
    // The editor saved the other document under a new name.
    std::string const renamed = Write("renamed.jpg", "x");
    // Changes the editor's record the way a save under a new name would. The event carries only
    // the ID, so the list has to read the new path from this record.
    Host::CHostDocument* const record = engine.Documents().Find(saved->GetID());
    record->path = renamed;
    record->title = "renamed.jpg";
    List().OnDocumentSavedAs(saved->GetID());
    // The saved document is not the current one, yet it is the one that moves: saved.jgw becomes
    // renamed.tfw, named after the new image.
    EXPECT_EQ(saved->GetGeoreference()->GetPath(), Path(folder.File("renamed.tfw")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("renamed.tfw"))));
    EXPECT_EQ(saved->GetFilePath(), Path(renamed));
    EXPECT_EQ(current->GetGeoreference()->GetPath(), currentReference)
        << "the current document is not re-pointed";

    QDir().mkpath(QString::fromStdString(folder.File("copies")));
    List().OnDocumentSavedACopy(saved->GetID(), Path(folder.File("copies/renamed.tif")), "TIFF");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("copies/renamed.tfw"))));
    // A file with this name would mean that the current document had been written instead of the
    // one the event names.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("copies/current.tfw"))));
}

// The editor reports a save or a duplication of a document that has been closed since (a tile the
// tiling made, saved and closed): nothing is written for the current document, beside its image or
// anywhere, and the list stays as it was.
TEST_F(DocumentListTest, EventsOfADocumentClosedSinceLeaveTheCurrentOneAlone)
{
    CDocument* const gone = Georeferenced("gone");
    int32_t const goneID = gone->GetID();
    CDocument* const current = Georeferenced("current");
    CString const currentReference = current->GetGeoreference()->GetPath();
    engine.Documents().Close(goneID);
    List().OnDocumentClosed(goneID, CString(), CString(), false);
    ASSERT_EQ(List().GetCurrentDocument(), current);
    // The listing covers every file in the folder, so a stray reference file shows up whatever its
    // name.
    QStringList const before = QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files);
    // The ID is no longer listed. Falling back on the current document would write that one's
    // georeference under a foreign name.
    List().OnDocumentSavedAs(goneID);
    List().OnDocumentSavedACopy(goneID, Path(folder.File("copy.tif")), "TIFF");
    EXPECT_EQ(QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files), before);
    EXPECT_EQ(current->GetGeoreference()->GetPath(), currentReference);

    // The duplicate's own event, arriving after it was closed, adds nothing and raises nothing.
    int32_t const duplicate = OpenInEditor(Write("duplicate.jpg", "x"), "JPEG");
    // The editor closes the duplicate before the list has heard of it, so the event speaks of a
    // document that neither of them has.
    engine.Documents().Close(duplicate);
    EXPECT_NO_THROW(List().OnDocumentFromImage(duplicate));
    EXPECT_EQ(List().FindDocument(duplicate), nullptr);
    EXPECT_EQ(List().GetCurrentDocument(), current);
}

TEST_F(DocumentListTest, OpenedDocumentsAreFollowedOnceTheEditorHasNotified)
{
    std::string const image = Write("area.jpg", "x");
    NewWorldFile("area.jgw");
    int32_t const id = OpenInEditor(image, "JPEG");
    // While this is false an opening is passed over and the document stays out of the list. The
    // second call with the same ID takes it in.
    CDocumentList::SetNotifyEventProcessed(false);
    List().OnDocumentOpened(id);
    EXPECT_EQ(List().FindDocument(id), nullptr);
    CDocumentList::SetNotifyEventProcessed(true);
    List().OnDocumentOpened(id);
    CDocument* const document = List().FindDocument(id);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(List().GetCurrentDocument(), document);
    ASSERT_TRUE(document->IsGeoreferenced());
    EXPECT_EQ(document->GetStateManager().FindStateByID(-1).GetGeoreference() != nullptr, true)
        << "the initial snapshot takes the opening state with its georeference";
    // The flag belongs to the class, not to one list, so it is put back for the tests that follow.
    // The creation below works with the flag off.
    CDocumentList::SetNotifyEventProcessed(false);

    int32_t const untitled = OpenInEditor("", "", Host::CHostDocument::kModeRGB, 8, "Untitled-1");
    List().OnDocumentCreated(untitled);
    ASSERT_NE(List().FindDocument(untitled), nullptr);
    EXPECT_FALSE(List().FindDocument(untitled)->IsGeoreferenced());
}

} // namespace

namespace
{

// A georeference can take its coordinate system from another open document, and searches compare
// systems between documents. The source holds one system and the plain document none, so each
// search has one possible match.
TEST_F(DocumentListTest, TheListAnswersWhatAGeoreferenceAsksOfTheOpenDocuments)
{
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const swiss(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"2056")));
    ASSERT_TRUE(swiss);
    RezIvur::BSharedPtr<RezIvur::BCoordSys> const utm(
        RezIvur::BCoordSysRepository::Instance()->GetCoordSys(RezIvur::BIdentifier(L"EPSG", L"32611")));
    ASSERT_TRUE(utm);
    CDocument* const source = Georeferenced("source");
    // The system is set on a copy and the copy handed back to the document, which is how its
    // georeference gets replaced.
    CGeoreferenceInfo withSystem(*source->GetGeoreference());
    withSystem.SetCoordinateSystem(swiss);
    source->SetGeoreference(withSystem);
    CDocument* const plain = Georeferenced("plain");

    CGeoreferenceInfo taking(*plain->GetGeoreference());
    // The ID is looked up among the open documents, so the source must still be listed at this
    // moment. An ID without a document throws instead of leaving the system empty.
    taking.SetCoordinateSystemByDocument(source->GetID());
    ASSERT_TRUE(taking.HasCoordinateSystem());
    EXPECT_TRUE(*taking.GetCoordinateSystem() == *swiss);
    EXPECT_THROW(taking.SetCoordinateSystemByDocument(9999), Common::CException) << "no such open document";

    EXPECT_EQ(List().GetDocumentList(ORV::Core::eDocumentSearchSameCoordinateSystem, *swiss),
              CDocumentList::DocumentList{source});
    // The plain document does not count as having another system, since it has none at all. Asked
    // with a system that the source does not use, the next search finds the source.
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchOtherCoordinateSystem, *swiss), 0);
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchOtherCoordinateSystem, *utm), 1);
    EXPECT_EQ(List().GetDocumentCount(ORV::Core::eDocumentSearchWithCoordinateSystem), 1);

    // Assigning over a coordinate system asks first.
    Common::GUI::CResponder::Get().PushResult(Common::GUI::CMessageBox::No);
    // The result says whether the assignment may go ahead, so the user's No gives false and Yes
    // gives true.
    EXPECT_FALSE(source->VerifyOverrideCoordinateSystem(nullptr));
    Common::GUI::CResponder::Get().PushResult(Common::GUI::CMessageBox::Yes);
    EXPECT_TRUE(source->VerifyOverrideCoordinateSystem(nullptr));
    QStringList const boxes = BoxesShown(TakeLog());
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.front().startsWith("box \"Image Already Has Coordinate System\""));
    // Nothing is there to be overridden, so the answer is true without a box, and none is
    // scripted.
    EXPECT_TRUE(plain->VerifyOverrideCoordinateSystem(nullptr));
}

// The selection plug-in's answer, as the editor would give it.
class FixedSelectionSource final : public ORV::Core::ISelectionSource
{
public:
    // Installs itself for as long as it lives. The destructor takes it out again so that no
    // pointer to a dead object stays behind. It puts back no earlier source, so two must not
    // overlap.
    FixedSelectionSource() { Install(this); }
    ~FixedSelectionSource() override { Install(nullptr); }

    bool GetSelection(QRect& rect) override
    {
        // A null rectangle stands for no selection. The caller's rectangle is then left as it was.
        if (bounds.isNull())
            return false;
        rect = bounds;
        return true;
    }

    // Null until a test sets it, and changed between calls to play another answer of the plug-in.
    QRect bounds;
};

TEST_F(DocumentListTest, TheSelectionIsThePluginsAnswerAndARecordedStateKeepsIt)
{
    CDocument* const document = Open(Write("area.jpg", "x"), "JPEG");
    // Filled with arbitrary values, so that the check after the failed call shows the rectangle
    // untouched.
    QRect rect(1, 2, 3, 4);
    EXPECT_FALSE(document->GetCurrentSelection(rect)) << "no selection plug-in: no selection";
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));

    FixedSelectionSource source;
    EXPECT_FALSE(document->GetCurrentSelection(rect));
    document->GetStateManager().UpdateCurrentSelection();
    // A recorded state always gives an answer once it has been updated: no selection is kept as an
    // empty rectangle, not as a failure as in the live call above.
    ASSERT_TRUE(document->GetStateManager().GetCurrentStateSelection(rect));
    EXPECT_TRUE(rect.isEmpty()) << "no selection: the empty rectangle";

    // Built from two corners, both of which QRect counts as inside: columns 10 to 60 and rows 20
    // to 45, so 51 by 26 pixels.
    source.bounds = QRect(QPoint(10, 20), QPoint(60, 45));
    ASSERT_TRUE(document->GetCurrentSelection(rect));
    EXPECT_EQ(rect, source.bounds);
    document->GetStateManager().OnDocumentEvent(2);
    // The selection is withdrawn after the event has recorded it. The state must still give the
    // old rectangle, which proves that it keeps its own copy instead of asking the plug-in again.
    source.bounds = QRect();
    ASSERT_TRUE(document->GetStateManager().GetCurrentStateSelection(rect));
    EXPECT_EQ(rect, QRect(QPoint(10, 20), QPoint(60, 45)));
}

} // namespace

namespace
{

TEST_F(DocumentListTest, AnOpenedDocumentsReferenceFileIsChosenWithTheMenuBarDisabled)
{
    std::string const image = Write("area.jpg", "x");
    NewWorldFile("area.jgw");
    // A second world file makes the choice ambiguous; a single one would be taken without a dialog
    // and the action would never run.
    NewWorldFile("area.wld", 2000.0);
    int32_t const id = OpenInEditor(image, "JPEG");
    int menuBarDisabled = 0;
    Common::GUI::CResponder::Get().PushAction([&menuBarDisabled](QDialog& dialog) {
        // The count is read while the dialog is open, the only moment at which the menu bar has to
        // be disabled. It must be back at 0 once the opening is over.
        menuBarDisabled = ::CDisableHostAppMenuBar::RefCount();
        dialog.accept();
    });
    CDocumentList::SetNotifyEventProcessed(true);
    List().OnDocumentOpened(id);
    CDocumentList::SetNotifyEventProcessed(false);
    EXPECT_GT(menuBarDisabled, 0);
    EXPECT_EQ(::CDisableHostAppMenuBar::RefCount(), 0);
    ASSERT_NE(List().FindDocument(id), nullptr);
    EXPECT_TRUE(List().FindDocument(id)->IsGeoreferenced());
}

} // namespace

namespace
{

TEST_F(DocumentListTest, DocumentsMadeFromOthersJoinTheListOnceAndADuplicateTakesTheGeoreference)
{
    CDocument* const source = Georeferenced("source");
    int32_t const duplicate = OpenInEditor(std::string(), "JPEG", Host::CHostDocument::kModeRGB, 8, "copy");
    // The event gives the ID of the new document only. The georeference comes from the document
    // that was current until then, the source.
    List().OnDocumentFromImage(duplicate);
    CDocument* const made = List().FindDocument(duplicate);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(List().GetCurrentDocument(), made);
    ASSERT_TRUE(made->IsGeoreferenced());
    // Both sides are cast to the base type so that only the georeferencing itself is compared. The
    // reference file's path is no part of that.
    EXPECT_TRUE(static_cast<CGeoreferenceInfo const&>(*made->GetGeoreference()) ==
                static_cast<CGeoreferenceInfo const&>(*source->GetGeoreference()));

    // A calculation into a document the list already holds, not the current one: left alone,
    // without the internal error of a second document for the ID.
    Common::GUI::CResponder::Get().Reset();
    // Makes the duplicate listed but not current, the situation in which adding it a second time
    // could happen.
    List().SetCurrentDocument(source);
    EXPECT_NO_THROW(List().OnDocumentFromCalculations(duplicate));
    EXPECT_EQ(List().FindDocument(duplicate), made);
    EXPECT_EQ(List().GetCurrentDocument(), source);
    int32_t const calculated = OpenInEditor(std::string(), "JPEG", Host::CHostDocument::kModeRGB, 8, "calc");
    List().OnDocumentFromCalculations(calculated);
    ASSERT_NE(List().FindDocument(calculated), nullptr);
    // The source was the current document here too, but a calculated image does not take over its
    // georeference as a duplicate does.
    EXPECT_FALSE(List().FindDocument(calculated)->IsGeoreferenced());
    EXPECT_EQ(List().GetCurrentDocument()->GetID(), calculated);
}

TEST_F(DocumentListTest, SplitChannelsAddTheChannelDocumentsAndCloseTheSplitOne)
{
    List().OnChannelsSplit();
    EXPECT_TRUE(List().GetDocumentIDs().empty()) << "nothing without a current document";
    CDocument* const split = Open(Write("rgb.jpg", "x"), "JPEG");
    int const splitID = split->GetID();
    int32_t const red = OpenInEditor(std::string(), "JPEG", Host::CHostDocument::kModeRGB, 8, "rgb.jpg_R");
    int32_t const green = OpenInEditor(std::string(), "JPEG", Host::CHostDocument::kModeRGB, 8, "rgb.jpg_G");
    // The split document has to be gone from the editor before the event, since the list is
    // brought in line with what the editor still has.
    engine.Documents().Close(splitID);
    List().OnChannelsSplit();
    // The channel documents come in the order in which the editor opened them, and the split one
    // is gone.
    EXPECT_EQ(List().GetDocumentIDs(), (std::vector<int>{red, green}));
}

TEST_F(DocumentListTest, ASavedTileGetsTheSourcesGeoreferenceMovedToItInItsOwnReferenceFile)
{
    CDocument* const source = Georeferenced("source");
    std::string const tilePath = Write("source_0_1.jpg", "x");
    int32_t const tile = OpenInEditor(tilePath, "JPEG");
    // The tile must be in the list before the tiling event, which refers to both documents by
    // their IDs.
    List().OnDocumentCreated(tile);
    ORV::Core::Events::CTilingEvent event;
    event.tileDocumentID = tile;
    event.sourceDocumentID = source->GetID();
    event.left = 30;
    event.top = 20;
    event.right = 59;
    event.bottom = 39;
    event.referenceFormat = Common::Geo::eGeoreferenceFormatWorldFile;
    List().OnTiling(event);
    CDocument* const tiled = List().FindDocument(tile);
    ASSERT_TRUE(tiled->IsGeoreferenced());
    // Named with the format's first extension.
    EXPECT_EQ(tiled->GetGeoreference()->GetPath().toStdString(), folder.File("source_0_1.tfw"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.File("source_0_1.tfw"))));
    // The tile's pixel (0, 0) is the source's (30, 20).
    Common::CVertex<double> const corner = tiled->GetGeoreference()->Page2World(Common::CVertex<double>(0, 0));
    Common::CVertex<double> const expected =
        source->GetGeoreference()->Page2World(Common::CVertex<double>(30, 20));
    // The tolerance allows for rounding in the moved transform and its way through the
    // calculation.
    EXPECT_NEAR(corner.GetX(), expected.GetX(), 1e-9);
    EXPECT_NEAR(corner.GetY(), expected.GetY(), 1e-9);

    // An unknown or plain source writes nothing.
    CDocument* const plain = Open(Write("plain.jpg", "x"), "JPEG");
    std::string const otherPath = Write("plain_0_0.jpg", "x");
    int32_t const other = OpenInEditor(otherPath, "JPEG");
    List().OnDocumentCreated(other);
    // The event is used again with only the IDs changed, so the source without a georeference is
    // the one thing that differs from the case above.
    event.tileDocumentID = other;
    event.sourceDocumentID = plain->GetID();
    List().OnTiling(event);
    EXPECT_FALSE(List().FindDocument(other)->IsGeoreferenced());
}

} // namespace

// A list that goes before the dispatcher takes its registration with it: later events do not
// reach it.
TEST_F(DocumentListTest, ADestroyedListIsNoLongerAHandler)
{
    CEventDispatcher::RegisterEventHandler(CDocumentList::Get(), false);
    // A reference into the dispatcher's own list, so the count read after Destroy is the current
    // one.
    auto const& handlers = CEventDispatcher::Get()->GetEventHandlerList();
    int const before = handlers.GetEventHandlerCount();
    CDocumentList::Destroy();
    // Exactly one handler fewer: the list took out its own entry and left the others alone.
    EXPECT_EQ(handlers.GetEventHandlerCount(), before - 1);
    // With the entry still there, this event would be delivered to an object that no longer
    // exists. There is nothing to compare afterwards; coming through is the check.
    CEventDispatcher::SendEvent(new ORV::Core::Events::CIdleEvent());
}
