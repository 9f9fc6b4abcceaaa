/*
 * Checks how the history palette of the active document is read and changed: finding entries by
 * index, ID or currency, reading titles, stepping back, deleting and formatting. Documents are
 * opened with a first history state, document operations append further ones, and the palette
 * functions then ask the editor for them. Results are compared with the editor's own history
 * records or with the log of played events. Indexes are one-based and run through the snapshots
 * first, then the states.
 */
#include "HostDocumentsFixture.h"

#include "Common/Code/General/CException.h"
#include "Common/Code/Photoshop/CHistoryPalette.h"
#include "Common/Code/Photoshop/CImageDesc.h"
#include "Common/Code/Photoshop/CMarqueeDesc.h"
#include "Common/Code/Photoshop/CPSException.h"
#include "Host/Documents/CHostApplication.h"

#include <cstring>
#include <string>

namespace
{

using namespace Common::Photoshop;

class HistoryPaletteTest : public HostDocumentsFixture
{
protected:
    // One snapshot ("Thirteen_char") and three states (New, Select All, Canvas Size), the second current.
    void MakeSnapshotAndThreeStates()
    {
        // Opening gives the snapshot (1) and New (2); the next two calls append Select All (3) and
        // Canvas Size (4). The step back moves from 4 to 3 and leaves entry 4 in the list.
        OpenBlank(100, 50, 72, Host::kModeRGB, "Thirteen_char");
        CMarqueeDesc::SelectAll();
        CImageDesc::SetCanvasSize(120, 60, 0);
        CHistoryPalette::StepBackward();
    }

    // The index is one-based and must exist, since the entry is dereferenced unchecked. The
    // record's ID is unsigned while the palette functions return signed ones, hence the casts in
    // the tests.
    uint32_t IdAt(std::size_t index) { return Active().history.At(index)->id; }
};

TEST_F(HistoryPaletteTest, OneSnapshotAndThreeStates)
{
    MakeSnapshotAndThreeStates();
    EXPECT_EQ(CHistoryPalette::CountEntries(), 4);
    EXPECT_EQ(CHistoryPalette::FindCurrentEntryIndex(), 3);
    EXPECT_EQ(CHistoryPalette::FindCurrentEntryID(), static_cast<int32_t>(IdAt(3)));
    EXPECT_EQ(CHistoryPalette::GetTopSnaphotID(), static_cast<int32_t>(IdAt(1)));
    EXPECT_EQ(CHistoryPalette::GetTopHistoryStateID(), static_cast<int32_t>(IdAt(2)));
    EXPECT_EQ(CHistoryPalette::GetTopEntryID(), static_cast<int32_t>(IdAt(1)));
    EXPECT_EQ(CHistoryPalette::GetBottomEntryID(), static_cast<int32_t>(IdAt(4)));
    EXPECT_TRUE(CHistoryPalette::IsEntryIndexCurrent(3));
    EXPECT_FALSE(CHistoryPalette::IsEntryIndexCurrent(4));
    EXPECT_TRUE(CHistoryPalette::IsEntryIndexSnapsot(1));
    EXPECT_FALSE(CHistoryPalette::IsEntryIndexSnapsot(2));
    EXPECT_TRUE(CHistoryPalette::IsEntryIDSnapsot(static_cast<int32_t>(IdAt(1))));
    EXPECT_EQ(CHistoryPalette::FindEntryIndexByID(static_cast<int32_t>(IdAt(4))), 4);
    EXPECT_TRUE(CHistoryPalette::IsThereEntryID(static_cast<int32_t>(IdAt(2))));
    EXPECT_FALSE(CHistoryPalette::IsThereEntryID(static_cast<int32_t>(IdAt(4)) + 1));
    EXPECT_TRUE(CHistoryPalette::IsAccessible());
    EXPECT_TRUE(CHistoryPalette::IsSnapshotInitial());
    EXPECT_FALSE(CHistoryPalette::IsNonLinear());
    // The step back undid the canvas size.
    EXPECT_EQ(Active().width, 100);

    char title[CHistoryPalette::kTitleBufferSize];
    CHistoryPalette::FindCurrentEntryTitle(title);
    EXPECT_STREQ(title, "Select All");
    CHistoryPalette::GetEntryTitleByIndex(4, title);
    EXPECT_STREQ(title, "Canvas Size");
}

TEST_F(HistoryPaletteTest, TitlesAreReadWithinTheBufferTheyAreGiven)
{
    MakeSnapshotAndThreeStates();
    char small[8];
    // Filled with a visible character so that a missing terminator would show. Eight bytes hold
    // seven characters and the terminator, which cuts "Thirteen_char" to "Thirtee".
    std::memset(small, 'x', sizeof small);
    CHistoryPalette::FindEntryTitleByID(static_cast<int32_t>(IdAt(1)), small, sizeof small);
    EXPECT_STREQ(small, "Thirtee");
    // Thirteen characters and the terminator fill this buffer exactly, so nothing is cut.
    char exact[14];
    CHistoryPalette::GetEntryTitleByIndex(1, exact);
    EXPECT_STREQ(exact, "Thirteen_char");
    // No room at all: refused before anything is read.
    char none[1] = {'x'};
    EXPECT_THROW(CHistoryPalette::GetEntryTitleByIndex(1, none, 0), CPSException);
    EXPECT_EQ(none[0], 'x');
    EXPECT_THROW(CHistoryPalette::FindCurrentEntryTitle(nullptr, 256), CPSException);
}

TEST_F(HistoryPaletteTest, PaletteWithoutSnapshots)
{
    // Must come before the document is opened, because the initial snapshot is made at opening.
    // The palette then holds just New and Select All, and the missing snapshot is reported as ID
    // 0.
    engine.Application().SetHistoryOptions(false, false);
    OpenBlank(10, 10, 72);
    CMarqueeDesc::SelectAll();
    EXPECT_FALSE(CHistoryPalette::IsSnapshotInitial());
    EXPECT_EQ(CHistoryPalette::GetTopSnaphotID(), 0);
    EXPECT_EQ(CHistoryPalette::GetTopHistoryStateID(), CHistoryPalette::GetTopEntryID());
    EXPECT_EQ(CHistoryPalette::CountEntries(), 2);
}

TEST_F(HistoryPaletteTest, EmptyPaletteAndRefusingEditor)
{
    // Opened directly in the document list, without OpenBlank, so no history state is recorded.
    // Counting and the ID queries answer 0 or false for such a palette, while asking for the
    // current entry throws.
    engine.Documents().Open(Host::CHostDocument{});
    EXPECT_EQ(CHistoryPalette::CountEntries(), 0);
    EXPECT_FALSE(CHistoryPalette::IsAccessible());
    EXPECT_FALSE(CHistoryPalette::IsThereEntryID(1));
    EXPECT_EQ(CHistoryPalette::GetTopHistoryStateID(), 0);
    try
    {
        CHistoryPalette::FindCurrentEntryIndex();
        FAIL() << "no exception";
    }
    catch (Common::CException const& error)
    {
        EXPECT_EQ(error.GetString(), kErrorHPCurrentEntryNotFound());
    }

    MakeSnapshotAndThreeStates();
    // The palette has entries again by now, so the false answer below comes from the failing call:
    // the error is turned into false and not thrown.
    engine.FailCall("ActionControl.Get", -25922);
    EXPECT_FALSE(CHistoryPalette::IsAccessible());
}

TEST_F(HistoryPaletteTest, DeleteEntryRemovesTheCurrentStateAndItsContent)
{
    OpenBlank(100, 50, 72);
    // Each size change appends a state, giving snapshot, New, 120 wide and 150 wide. Deleting the
    // current state makes the one before it current, so the width goes back from 150 to 120 and
    // then to 100.
    CImageDesc::SetCanvasSize(120, 60, 'LfTp');
    CImageDesc::SetCanvasSize(150, 70, 'LfTp');
    StartLog();
    CHistoryPalette::DeleteEntry();
    EXPECT_EQ(Log().front(), "'Dlt ' {'null': 'obj ' ['HstS' 'prop' 'CrnH']} -> 0");
    EXPECT_EQ(CHistoryPalette::CountEntries(), 3);
    EXPECT_EQ(Active().width, 120);
    CHistoryPalette::DeleteEntry();
    EXPECT_EQ(Active().width, 100);
    CHistoryPalette::DeleteEntry(); // the first state goes; its snapshot is current
    EXPECT_EQ(CHistoryPalette::CountEntries(), 1);
    EXPECT_TRUE(CHistoryPalette::IsEntryIndexSnapsot(CHistoryPalette::FindCurrentEntryIndex()));
    CHistoryPalette::DeleteEntry(); // the snapshot goes too
    // With no entry left the editor refuses the deletion, and unlike StepBackward this call passes
    // the refusal on as an exception.
    EXPECT_THROW(CHistoryPalette::DeleteEntry(), CPSException);
}

TEST_F(HistoryPaletteTest, StepBackwardIsSilentWhenThereIsNothingToStepTo)
{
    OpenBlank(10, 10, 72);
    StartLog();
    CHistoryPalette::StepBackward();
    // The step was played and refused: New at index 2 is the first state, and the snapshot before
    // it is not a state to step to. The error is swallowed and the current entry stays.
    EXPECT_EQ(Log().front(), "'slct' {'null': 'obj ' ['HstS' 'Enmr' 'Ordn' 'Prvs']} -> -25922");
    EXPECT_EQ(CHistoryPalette::FindCurrentEntryIndex(), 2);
    // The refused path has to release its descriptor and reference as well.
    EXPECT_EQ(engine.DescriptorCount(), 0u);
    EXPECT_EQ(engine.ReferenceCount(), 0u);
}

TEST_F(HistoryPaletteTest, EntryInfoLinesKeepTheirColumns)
{
    OpenBlank(10, 10, 72, Host::kModeRGB, "Map");
    Host::CDescriptor select;
    Host::CReference snapshot;
    // Makes the snapshot current, so that the first line carries both the current and the snapshot
    // marks.
    snapshot.Append(Host::CReference::Part::Index('SnpS', 1));
    select.Put('null', Host::CValue::Reference(snapshot));
    ASSERT_EQ(engine.Play('slct', &select, 2), 0);
    std::string const id = std::to_string(IdAt(1));
    // Titles start at column 23 and IDs at column 46, counted from 0. The text up to and including
    // "Map" is 26 characters long, so 20 spaces follow; in the next line "2" and 22 blanks stand
    // in for the unused marks.
    EXPECT_EQ(CHistoryPalette::FormatEntryInfo(1).toStdString(), "1   current snapshot   Map" + std::string(46 - 26, ' ') + id + "\n");
    EXPECT_EQ(CHistoryPalette::FormatEntryInfo(2).toStdString(), "2" + std::string(22, ' ') + "New" + std::string(20, ' ') + std::to_string(IdAt(2)) + "\n");
    EXPECT_EQ(CHistoryPalette::PrintHistoryPaletteInfoToLog(), 0);
}

} // namespace
