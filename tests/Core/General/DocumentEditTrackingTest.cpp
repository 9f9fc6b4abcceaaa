/*
 * Checks how a document's georeference follows edits made in the editor. Each test opens a 100 x
 * 50 document, gives it an affine georeference, changes the editor's record where the edit alters
 * the size, and then calls the document's own handler, as nothing here notifies it automatically.
 * Results are read in two places that must agree: the document itself and the current state in its
 * state manager. Most samples use a pixel size of 2 with the origin at (1000, 5000), so a shift of
 * n columns or rows moves the origin by 2n.
 */
#include "Common/Code/GUI/CResponder.h"
#include "Core/DocumentStateManager/CDocumentStateManager.h"
#include "Core/Events/DocumentEvents/CTrimEvent.h"
#include "Core/General/CGeoreferenceFile.h"
#include "Core/Geo/CGeoreferenceInfo.h"
#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using ORV::Core::CDocument;
using ORV::Core::Geo::CGeoreferenceInfo;

// Edits applied by resizing the editor's record of the document, then handed to the product.
class DocumentEditTrackingTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Common::GUI::CResponder::Get().Reset();
    }

    // The empty path gives an untitled document with no file behind it, so the georeference can
    // only come from the record passed in. The pointer stays with the document list, which
    // TearDown destroys; tests must not delete it.
    CDocument* Georeferenced(RezIvur::BGeoReference const& record)
    {
        CDocument* const document = Open(std::string(), "TIFF");
        document->SetGeoreference(CGeoreferenceInfo(record));
        return document;
    }

    // Changes only the editor's side; the caller must invoke the matching handler afterwards. The
    // content is dropped because it was made for the old size and would contradict the new one.
    void Resize(CDocument const& document, int width, int height)
    {
        Host::CHostDocument* const editor = engine.Documents().Find(document.GetID());
        editor->width = width;
        editor->height = height;
        editor->content.reset();
    }

    // World position of the page corner, which moves only when columns are cut on the left or rows
    // at the top. Needs a valid georeference, so the refused trims skip it.
    static Common::CVertex<double> Origin(CDocument const& document)
    {
        return document.GetGeoreference()->Page2World(Common::CVertex<double>(0, 0));
    }
};

// The handler learns which sides were trimmed but not by how much, and takes the amount from the
// change in size. With left alone, 100 - 90 = 10 columns move x to 1020; left and top at 96 x 47
// give 1000 + 4 * 2 = 1008 and 5000 - 3 * 2 = 4994. With both sides of an axis the split is
// unknown, so the georeference becomes invalid unless that size is unchanged.
TEST_F(DocumentEditTrackingTest, TrimsFollowOneSidePerAxisAndRefuseBoth)
{
    struct Case
    {
        char const* name;
        bool left, right, top, bottom;
        int width, height;
        bool valid;
        double x, y; // world position of the new (0, 0)
    } const cases[] = {
        {"right edge only", false, true, false, false, 90, 50, true, 1000.0, 5000.0},
        {"bottom edge only", false, false, false, true, 100, 40, true, 1000.0, 5000.0},
        {"left edge", true, false, false, false, 90, 50, true, 1020.0, 5000.0},
        {"left and top", true, false, true, false, 96, 47, true, 1008.0, 4994.0},
        {"left and right, width unchanged", true, true, false, false, 100, 50, true, 1000.0, 5000.0},
        {"left and right", true, true, false, false, 90, 50, false, 0.0, 0.0},
        {"top and bottom", false, false, true, true, 100, 44, false, 0.0, 0.0},
    };
    for (Case const& c : cases)
    {
        // A fresh document per case, since a trim changes both size and georeference and would
        // shift the starting point of the next row.
        CDocument* const document = Georeferenced(Affine(2, 0, 1000, 0, -2, 5000));
        Resize(*document, c.width, c.height);
        document->OnTrim(ORV::Core::Events::CTrimEvent(c.left, c.right, c.top, c.bottom));
        EXPECT_EQ(document->GetStateManager().GetCurrentStateGeometry().width, c.width) << c.name;
        ASSERT_EQ(document->GetGeoreference()->IsValid(), c.valid) << c.name;
        // Taken in every pass, including valid ones, so that a message from one case cannot
        // satisfy the check of a later one.
        QStringList const log = Common::GUI::CResponder::Get().TakeLog();
        if (!c.valid)
        {
            EXPECT_TRUE(log.join(" ").simplified().contains("Trim function can only be applied")) << c.name;
            continue;
        }
        EXPECT_DOUBLE_EQ(Origin(*document).GetX(), c.x) << c.name;
        EXPECT_DOUBLE_EQ(Origin(*document).GetY(), c.y) << c.name;
    }
}

TEST_F(DocumentEditTrackingTest, ACropOfASelectionWithoutOneChangesTheGeometryOnly)
{
    CDocument* const document = Georeferenced(Affine(2, 0, 1000, 0, -2, 5000));
    Resize(*document, 40, 30);
    document->OnCropSelection();
    EXPECT_EQ(document->GetStateManager().GetCurrentStateGeometry().width, 40);
    EXPECT_DOUBLE_EQ(Origin(*document).GetX(), 1000.0);
    EXPECT_DOUBLE_EQ(Origin(*document).GetY(), 5000.0);

    // With a recorded selection the crop starts at its corner.
    document->GetStateManager().SetCurrentSelection(QRect(QPoint(5, 3), QPoint(20, 12)));
    // QRect built from two points includes both, so the selection is 20 - 5 + 1 = 16 wide and 12 -
    // 3 + 1 = 10 high, matching this size. Its corner moves the origin to 1000 + 5 * 2 = 1010 and
    // 5000 - 3 * 2 = 4994.
    Resize(*document, 16, 10);
    document->OnCropSelection();
    EXPECT_DOUBLE_EQ(Origin(*document).GetX(), 1010.0);
    EXPECT_DOUBLE_EQ(Origin(*document).GetY(), 4994.0);
}

TEST_F(DocumentEditTrackingTest, RestoringTheGeoreferenceInForceChangesNothing)
{
    CDocument* const document = Georeferenced(Affine(2, 0, 1000, 0, -2, 5000));
    // A separate copy, so the match has to be found by value and not by address.
    CGeoreferenceInfo const same(*document->GetGeoreference());
    // Discards the notices from opening and georeferencing, leaving only those a restore might
    // send.
    TakeNotices();
    EXPECT_FALSE(document->RestoreGeoreference(&same));
    EXPECT_FALSE(document->Restore());
    EXPECT_TRUE(TakeNotices().empty());
    CGeoreferenceInfo const other(Affine(3, 0, 0, 0, -3, 0));
    EXPECT_TRUE(document->RestoreGeoreference(&other));
    EXPECT_TRUE(*document->GetStateManager().FindCurrentState().GetGeoreference() == other);
    // Null removes the georeference. The result tells whether anything changed, so a second null
    // returns false.
    EXPECT_TRUE(document->RestoreGeoreference(nullptr));
    EXPECT_FALSE(document->IsGeoreferenced());
    EXPECT_FALSE(document->RestoreGeoreference(nullptr));
}

TEST_F(DocumentEditTrackingTest, ARevertGoesBackToTheGeoreferenceAsLastSavedOrLeavesThingsAlone)
{
    CDocument* const plain = Open(std::string(), "TIFF");
    plain->OnRevert();
    EXPECT_FALSE(plain->IsGeoreferenced());
    EXPECT_EQ(plain->GetStateManager().FindCurrentState().GetGeoreference(), nullptr);

    CDocument* const document = Georeferenced(Affine(2, 0, 1000, 0, -2, 5000));
    // The History read once (the opening states mapped), then saved.
    document->OnDocumentEvent(0);
    document->GetStateManager().UpdateOriginalDocumentState();
    // Copied before the edit, because afterwards the document returns the edited georeference.
    CGeoreferenceInfo const saved(*document->GetGeoreference());
    CGeoreferenceInfo const edited(Affine(3, 0, 0, 0, -3, 0));
    document->SetGeoreference(edited);
    TakeNotices();
    document->OnRevert();
    // The cast compares the two as plain CGeoreferenceInfo values. The state is checked as well,
    // since a revert has to bring back both.
    EXPECT_TRUE(static_cast<CGeoreferenceInfo const&>(*document->GetGeoreference()) == saved);
    EXPECT_TRUE(*document->GetStateManager().FindCurrentState().GetGeoreference() == saved);
    std::vector<std::string> const notices = TakeNotices();
    // Only the last notice is fixed: whatever else the revert sends must come before the front
    // document notice.
    EXPECT_EQ(notices.back(), "front");
}

} // namespace
