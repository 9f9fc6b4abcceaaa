// The point table: rows, names, number format, editing through the cell editor, residuals,
// locking, sorting and deleting.
#include "GCPTestSupport.h"

#include "Core/Geo/CGeoreferenceInfo.h"
#include "Platform/RezIvur/BGeoReference.h"
#include "Platform/RezIvur/BMathTransform.h"
#include "Plugins/GCP/CCheckTableItem.h"
#include "Plugins/GCP/CPointTableDelegate.h"

#include <QLineEdit>
#include <QHeaderView>
#include <QLocale>

#include <clocale>
#include <memory>

namespace
{

using GCPTest::GCPFixture;
using ORV::Core::Geo::CControlPoint;
using ORV::Core::Geo::CControlPoints;
using ORV::Core::Geo::CGeoreferenceInfo;
using ORV::GCP::CPointTable;

// These tests drive the point table as a widget of its own, without the dialog around it. Points
// come in through LoadControlPoints or OnAddNewEntry, edits go through the delegate's line editor,
// and outcomes are read from cell text, signals and GetControlPoints. The text of a cell is a
// rounded view, while the points handed out carry the full values, so many tests check both. Tests
// that choose the number of decimals set the preference before they create the table.
class PointTableTest : public GCPFixture
{
protected:
    // Types the text into the cell's editor and ends the edit, taking the text.
    static void TypeIntoCell(CPointTable& table, int row, int column, QString const& text)
    {
        // The cell is made current first because EndEditCurrentCell works on the current cell and
        // is given no row or column.
        table.setCurrentCell(row, column);
        table.editItem(table.item(row, column));
        auto* editor = qobject_cast<QLineEdit*>(table.GetDelegate()->GetOpenEditor());
        // A failed ASSERT returns from this helper only; the calling test carries on with the cell
        // unedited.
        ASSERT_NE(nullptr, editor);
        editor->setText(text);
        table.EndEditCurrentCell(true);
        // The editor must be gone once the edit ends, or the next call could pick up the old one
        // instead of its own.
        EXPECT_EQ(nullptr, table.GetDelegate()->GetOpenEditor());
    }

    // The refusal box names the text (the box wraps its lines, so only the start is looked for).
    static bool RefusalShown(QString const& text) { return LogHas(QString("\"%1\" is not a valid").arg(text)); }

    // The cell must hold an item, since the pointer is used unchecked. Not every column has one,
    // as the locking test shows by skipping null cells.
    static QString Text(CPointTable const& table, int row, int column) { return table.item(row, column)->text(); }

    // X = x + 100, Y = y + 199.
    void Shifted(CGeoreferenceInfo& georeference)
    {
        georeference = CGeoreferenceInfo(RezIvur::BGeoReference());
        // The arguments are the two rows of the affine, each with its offset last. Pixel (10, 20)
        // therefore maps to (110, 219).
        std::unique_ptr<RezIvur::BMathTransform> transform(
            RezIvur::BMathTransform::CreateAffine(1, 0, 100, 0, 1, 199));
        georeference.SetMathTransform(*transform);
    }

    static std::unique_ptr<CPointTable> TableWith(CControlPoints const& points)
    {
        // Points made by the fixture's Point helper have no name, so the rows take default names
        // unless the test sets names first.
        auto table = MakeTable();
        table->LoadControlPoints(points, kBounds);
        return table;
    }
};

TEST_F(PointTableTest, NewEntriesTakeTheSmallestFreeDefaultName)
{
    auto table = MakeTable();
    table->OnAddNewEntry();
    table->OnAddNewEntry();
    table->OnAddNewEntry();
    EXPECT_EQ("Point 1", Text(*table, 0, CPointTable::kColumnName));
    EXPECT_EQ("Point 2", Text(*table, 1, CPointTable::kColumnName));
    EXPECT_EQ("Point 3", Text(*table, 2, CPointTable::kColumnName));
    // Removing the middle row leaves "Point 1" and "Point 3". The new entry goes to the end, as
    // row 2, but takes the freed name "Point 2".
    table->selectRow(1);
    table->DeleteSelectedPoints();
    ASSERT_EQ(2, table->rowCount());
    table->OnAddNewEntry();
    EXPECT_EQ("Point 2", Text(*table, 2, CPointTable::kColumnName));

    // Two points loaded under the same name still count as two: the next entry is expected to be
    // "Point 3", not "Point 2".
    auto twins = MakeTable();
    CControlPoints points{Point(1, 1, 0, 0), Point(2, 2, 0, 0)};
    points.front().SetName("Point 1");
    points.back().SetName("Point 1");
    twins->LoadControlPoints(points, kBounds);
    twins->OnAddNewEntry();
    EXPECT_EQ("Point 3", Text(*twins, 2, CPointTable::kColumnName));
}

// Points loaded at once are named as they would be loaded one at a time: a point without a name
// takes the default name the rows before it leave, whatever names the file gives the others. The
// totals and the fit are sent once, for the whole load.
TEST_F(PointTableTest, PointsLoadedAtOnceAreNamedAsWhenLoadedOneByOne)
{
    // An empty string stands for a point without a name. In the second case the first point is
    // named while the table is empty and so takes "Point 1", even though the next point brings
    // that same name from the file.
    std::vector<std::vector<QString>> const cases = {
        {"", "", ""},
        {"", "Point 1", ""},
        {"Point 2", "", "", ""},
        {"", "", "Point 1", "", ""},
        {"Point 1", "Point 1", "", ""},
        {"", "Point 3", "", "", "Point 2", ""},
        {"Mill", "", "Point 10", "", "Point 4", "", "", "", ""},
    };
    for (std::vector<QString> const& names : cases)
    {
        SCOPED_TRACE(QStringList(names.begin(), names.end()).join('|').toStdString());
        CControlPoints points;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            // Each point gets its own x, because a whole-pixel point already in the table is not
            // added again and the row counts would then fall short.
            points.push_back(Point(static_cast<double>(i), 1, 0, 0));
            points.back().SetName(names[i]);
        }
        auto const atOnce = MakeTable();
        std::vector<std::pair<int, int>> totals;
        // Connected before the load, so that every emission during it is recorded, not just the
        // final state.
        QObject::connect(atOnce.get(), &CPointTable::TotalPointsUsed,
                         [&totals](int used, int all) { totals.emplace_back(used, all); });
        atOnce->LoadControlPoints(points, kBounds);
        auto const oneByOne = MakeTable();
        // This table is the reference: each point arrives in a call of its own, so its name can
        // depend only on the rows already there.
        for (CControlPoint const& point : points)
            oneByOne->LoadControlPoints(CControlPoints{point}, kBounds);
        // The counts must agree before the rows are compared, because the loop reads cells of both
        // tables by the same row number.
        ASSERT_EQ(oneByOne->rowCount(), atOnce->rowCount());
        for (int row = 0; row < atOnce->rowCount(); ++row)
            EXPECT_EQ(Text(*oneByOne, row, CPointTable::kColumnName), Text(*atOnce, row, CPointTable::kColumnName))
                << "row " << row;
        int const all = static_cast<int>(names.size());
        // The list must hold exactly one pair. For three names that is {3, 3}; a running count
        // such as {1, 1}, {2, 2}, {3, 3} would fail.
        EXPECT_EQ(totals, (std::vector<std::pair<int, int>>{{all, all}})) << "every point used, told once";
    }
}

TEST_F(PointTableTest, ANewEntryWithoutGeoreferenceHasEmptyWorldCellsAndIsUnused)
{
    auto table = MakeTable();
    // Starting at -1 tells a signal that was never sent apart from one that reported zero.
    std::pair<int, int> totals{-1, -1};
    QObject::connect(table.get(), &CPointTable::TotalPointsUsed, [&totals](int used, int all) { totals = {used, all}; });
    table->OnAddNewEntry();
    EXPECT_EQ("0", Text(*table, 0, CPointTable::kColumnXPixel));
    EXPECT_EQ("", Text(*table, 0, CPointTable::kColumnXWorld));
    EXPECT_FALSE(table->IsPointValid(0));
    EXPECT_FALSE(table->GetCheckBox(0)->isChecked());
    EXPECT_EQ(0, totals.first);
    EXPECT_EQ(1, totals.second);
    // Passing false also asks for unchecked points, yet the list is empty: a row without world
    // values is not a complete point and is left out either way.
    EXPECT_TRUE(table->GetControlPoints(false).empty());
}

TEST_F(PointTableTest, NumberFormatHasTheTableDecimalsAndNoNegativeZero)
{
    SetPrecision(3);
    auto table = MakeTable();
    // At three decimals -0.0001 rounds to zero, and the minus sign must go with it instead of
    // showing "-0.000".
    EXPECT_EQ("0.000", table->Double2String(-0.0001));
    EXPECT_EQ("0.000", table->Double2String(0.0));
    EXPECT_EQ("2.500", table->Double2String(2.5));
    EXPECT_EQ("-12.500", table->Double2String(-12.5));
}

TEST_F(PointTableTest, AMissingDecimalsPreferenceGivesThree)
{
    // No precision is set here, and the fixture's engine is new for each test, so the table has to
    // fall back on its own default.
    auto table = MakeTable();
    EXPECT_EQ(3, table->GetPrecision());
    EXPECT_EQ("2.500", table->Double2String(2.5));
}

TEST_F(PointTableTest, ResidualsOfAShiftedPoint)
{
    SetPrecision(3);
    // The transform takes (10, 20) to (110, 219), while the point claims (110, 220): the world
    // residual, given minus computed, is (0, 1). Going back, (110, 220) lands on pixel (10, 21),
    // so the pixel residual is 20 - 21 = -1 in y. Upper-case columns hold world residuals and
    // lower-case ones pixel residuals.
    auto table = TableWith({Point(10, 20, 110, 220)});
    CGeoreferenceInfo georeference;
    Shifted(georeference);
    table->CalculateErrors(georeference, true);
    EXPECT_EQ("0.000", Text(*table, 0, CPointTable::kColumnErrorX));
    EXPECT_EQ("1.000", Text(*table, 0, CPointTable::kColumnErrorY));
    EXPECT_EQ("1.000", Text(*table, 0, CPointTable::kColumnErrorXY));
    EXPECT_EQ("0.000", Text(*table, 0, CPointTable::kColumnErrorx));
    EXPECT_EQ("-1.000", Text(*table, 0, CPointTable::kColumnErrory));
    EXPECT_EQ("1.000", Text(*table, 0, CPointTable::kColumnErrorxy));
    // With a single point the root mean square is the length of its residual, so the sign is lost
    // and both directions give 1.
    EXPECT_DOUBLE_EQ(1.0, table->GetForwardRMSE());
    EXPECT_DOUBLE_EQ(1.0, table->GetInverseRMSE());
    EXPECT_FALSE(table->item(0, CPointTable::kColumnErrorX)->flags() & Qt::ItemIsEditable);

    // Passing false replaces the numbers from the call above with dashes, so no outdated residuals
    // stay on show. The loop relies on the error columns being adjacent, from kColumnErrorxy to
    // kColumnErrorY.
    table->CalculateErrors(georeference, false);
    for (int column = CPointTable::kColumnErrorxy; column <= CPointTable::kColumnErrorY; ++column)
        EXPECT_EQ("---", Text(*table, 0, column));
}

TEST_F(PointTableTest, AnEmptyTableHasZeroRootMeanSquaresAndDeleteWarns)
{
    auto table = MakeTable();
    // With no points there is nothing to average, and the result must be zero rather than the NaN
    // that 0 / 0 would give.
    EXPECT_EQ(0.0, table->GetForwardRMSE());
    EXPECT_EQ(0.0, table->GetInverseRMSE());
    // Nothing is selected, so the call must report that instead of deleting.
    table->DeleteSelectedPoints();
    EXPECT_TRUE(LogHas(CPointTable::kMessageDeleteWarning()));
}

// A checked row whose X world was cleared is incomplete: "---", out of the count, the root mean
// squares and every list of points handed out.
TEST_F(PointTableTest, AClearedWorldCellLeavesThePointOut)
{
    SetPrecision(3);
    // The outer points are each off by 1 in Y (219 against 220, 259 against 260), while the middle
    // one fits exactly. Leaving it out gives sqrt(2 / 2) = 1; if it were still counted the result
    // would be sqrt(2 / 3), about 0.816.
    auto table = TableWith({Point(10, 20, 110, 220), Point(30, 40, 130, 239), Point(50, 60, 150, 260)});
    TypeIntoCell(*table, 1, CPointTable::kColumnXWorld, "");
    EXPECT_EQ("", Text(*table, 1, CPointTable::kColumnXWorld));
    EXPECT_FALSE(table->IsPointValid(1));
    EXPECT_EQ(2, table->GetNumberPointsUsed());
    // The row is still checked, so its absence from both lists comes from the missing world value
    // and not from the check box.
    EXPECT_EQ(2u, table->GetControlPoints(true).size());
    EXPECT_EQ(2u, table->GetControlPoints(false).size());
    CGeoreferenceInfo georeference;
    Shifted(georeference);
    table->CalculateErrors(georeference, true);
    for (int column = CPointTable::kColumnErrorxy; column <= CPointTable::kColumnErrorY; ++column)
        EXPECT_EQ("---", Text(*table, 1, column));
    EXPECT_DOUBLE_EQ(1.0, table->GetInverseRMSE());
}

struct EditCase
{
    int column;
    QString typed;
    // Not looked at when the text is refused; the cell is then compared with what it showed before
    // the edit, and the table below leaves this empty.
    QString shown;
    bool refused;
};

class CellEditTest : public PointTableTest, public testing::WithParamInterface<EditCase>
{
};

TEST_P(CellEditTest, TheEditorCommitReadsTheText)
{
    SetPrecision(3);
    EditCase const c = GetParam();
    auto table = TableWith({Point(10, 20, 1.25, 2.75)});
    QString const before = Text(*table, 0, c.column);
    TypeIntoCell(*table, 0, c.column, c.typed);
    EXPECT_EQ(c.refused ? before : c.shown, Text(*table, 0, c.column));
    EXPECT_EQ(c.refused, RefusalShown(c.typed));
    // No edit in the table may cost the point its place: a refused text keeps the old value, and
    // an emptied pixel cell becomes 0.
    EXPECT_EQ(1, table->GetNumberPointsUsed());
}

// Degrees, minutes and seconds become decimal degrees, negative for west and south: 12 + 30 / 60 =
// 12.5 gives -12.500, and 45 + 15 / 60 gives -45.250. "1e400" is well formed but beyond the range
// of a double, so it is refused like plain text. Pixel cells hold whole numbers, so "007" is
// rewritten as "7", and an empty one reads as 0, whereas an empty world cell makes the point
// incomplete.
INSTANTIATE_TEST_SUITE_P(
    WorldAndPixelCells, CellEditTest,
    testing::Values(EditCase{CPointTable::kColumnXWorld, "12d30m00sW", "-12.500", false},
                    EditCase{CPointTable::kColumnYWorld, "45d15m00sS", "-45.250", false},
                    EditCase{CPointTable::kColumnXWorld, "12.5", "12.500", false},
                    EditCase{CPointTable::kColumnXWorld, "-", "", true},
                    EditCase{CPointTable::kColumnXWorld, "1e400", "", true},
                    EditCase{CPointTable::kColumnYWorld, "abc", "", true},
                    EditCase{CPointTable::kColumnXPixel, "007", "7", false},
                    EditCase{CPointTable::kColumnYPixel, "", "0", false}));

TEST_F(PointTableTest, WorldCellsReadTheCLocaleUnderAGermanLocale)
{
    SetPrecision(3);
    char const* const previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the returned
    // pointer refers to.
    std::string const saved = previous ? previous : "C";
    // The C library and Qt keep separate locales, so both are switched. On a system without this
    // locale the call changes nothing, and only the Qt default is German.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale const savedLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto table = TableWith({Point(10, 20, 1.25, 2.75)});
    TypeIntoCell(*table, 0, CPointTable::kColumnXWorld, "12.5");
    EXPECT_EQ("12.500", Text(*table, 0, CPointTable::kColumnXWorld));
    EXPECT_DOUBLE_EQ(12.5, *table->GetCellValue(0, CPointTable::kColumnXWorld));
    // In German the comma is the decimal sign, yet the text must be refused rather than read as
    // 12.5 or 125. The cell keeps the value from the edit before.
    TypeIntoCell(*table, 0, CPointTable::kColumnXWorld, "12,5");
    EXPECT_EQ("12.500", Text(*table, 0, CPointTable::kColumnXWorld));
    EXPECT_TRUE(RefusalShown("12,5"));
    // Both locales are process-wide, so they are put back for the tests that run afterwards.
    QLocale::setDefault(savedLocale);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(PointTableTest, ALongNameIsCutTo64AndAnnounced)
{
    auto table = TableWith({Point(10, 20, 1, 2)});
    int changed = 0;
    QObject::connect(table.get(), &CPointTable::PointDataChanged, [&changed] { ++changed; });
    // Of 70 characters the first 64 stay. The shortened name must be announced once, not once for
    // the typed text and again for the cut.
    TypeIntoCell(*table, 0, CPointTable::kColumnName, QString(70, QChar('n')));
    EXPECT_EQ(QString(64, QChar('n')), Text(*table, 0, CPointTable::kColumnName));
    EXPECT_EQ(1, changed);
}

// The decimals shown do not change the points: an untouched point keeps its full value.
TEST_F(PointTableTest, DisplayPrecisionIsDisplayOnly)
{
    SetPrecision(3);
    auto table = TableWith({Point(10, 20, -123.4567891234, 45.0004999)});
    EXPECT_EQ("-123.457", Text(*table, 0, CPointTable::kColumnXWorld));
    CControlPoints const points = table->GetControlPoints(false);
    ASSERT_EQ(1u, points.size());
    // Compared exactly, without a tolerance: a value read back from the cell would be -123.457 and
    // fail.
    EXPECT_EQ(-123.4567891234, points.front().GetWorldPoint().GetX());
    EXPECT_EQ(45.0004999, points.front().GetWorldPoint().GetY());
}

// A pixel edit under a UTM georeference writes the world values in the table's format, and the
// points keep them in full (six significant digits would move the point by metres).
TEST_F(PointTableTest, WorldValuesAfterAPixelEditKeepTheirPrecision)
{
    SetPrecision(3);
    CGeoreferenceInfo georeference(RezIvur::BGeoReference{});
    // Pixel (11, 20) maps to 0.5 * 11 + 451234.25 = 451239.75 and -0.5 * 20 + 4512345.75 =
    // 4512335.75, the values expected after the edit.
    std::unique_ptr<RezIvur::BMathTransform> transform(
        RezIvur::BMathTransform::CreateAffine(0.5, 0, 451234.25, 0, -0.5, 4512345.75));
    georeference.SetMathTransform(*transform);
    // The world values start at zero, so the numbers checked after the pixel edit can only have
    // come from the georeference set next.
    auto table = TableWith({Point(10, 20, 0, 0)});
    table->SetGeoReference(georeference);
    QList<QPoint> moved;
    QObject::connect(table.get(), &CPointTable::PointMoved,
                     [&moved](Common::CString const&, QPoint pixel) { moved.append(pixel); });
    TypeIntoCell(*table, 0, CPointTable::kColumnXPixel, "11");
    EXPECT_EQ("451239.750", Text(*table, 0, CPointTable::kColumnXWorld));
    EXPECT_EQ("4512335.750", Text(*table, 0, CPointTable::kColumnYWorld));
    ASSERT_EQ(1, moved.size());
    EXPECT_EQ(QPoint(11, 20), moved.last());
    ORV::GCP::PointLookup drag;
    ORV::GCP::PointInfo record;
    record.m_key = table->GetKey(0);
    record.m_pixel = QPoint(12, 21);
    // Deliberately not what the transform gives for pixel (12, 21), which is X = 451240.25. The
    // table must take the world value carried by the record instead of computing its own.
    record.m_world = Common::CVertex<double>(451240.0000123, 4512335.2500456);
    drag.insert(record.m_key, record);
    table->OnPointMoved(drag);
    EXPECT_EQ("451240.000", Text(*table, 0, CPointTable::kColumnXWorld));
    // The cell shows 451240.000, but the point handed out must keep the digits that the display
    // drops.
    EXPECT_EQ(451240.0000123, table->GetControlPoints(false).front().GetWorldPoint().GetX());
}

TEST_F(PointTableTest, LockingLeavesOnlyTheWorldCellsEditable)
{
    auto table = TableWith({Point(10, 20, 1, 2)});
    table->OnLockToggled(true);
    for (int column = CPointTable::kColumnName; column < CPointTable::kColumnCount; ++column)
    {
        QTableWidgetItem const* cell = table->item(0, column);
        // A column may have no item in it, and there are then no flags to check.
        if (!cell)
            continue;
        bool const world = column == CPointTable::kColumnXWorld || column == CPointTable::kColumnYWorld;
        EXPECT_EQ(world, static_cast<bool>(cell->flags() & Qt::ItemIsEditable)) << column;
    }
    // The check box is a widget with its own enabled state, separate from the item flags, so it is
    // checked on its own in both directions.
    EXPECT_FALSE(table->GetCheckBox(0)->isEnabled());
    table->OnLockToggled(false);
    EXPECT_TRUE(table->item(0, CPointTable::kColumnName)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table->GetCheckBox(0)->isEnabled());
}

TEST_F(PointTableTest, UncheckingARowGreysItAndSendsTheChange)
{
    auto table = TableWith({Point(10, 20, 1, 2), Point(30, 40, 3, 4)});
    QList<std::pair<Common::CString, bool>> used;
    QObject::connect(table.get(), &CPointTable::PointUsed,
                     [&used](Common::CString const& key, bool on) { used.append({key, on}); });
    int update = 0;
    QObject::connect(table.get(), &CPointTable::UpdateTransform, [&update] { ++update; });
    table->GetCheckBox(1)->setChecked(false);
    EXPECT_FALSE(table->item(1, CPointTable::kColumnName)->flags() & Qt::ItemIsEnabled);
    // The row's items are disabled, but its check box has to stay enabled, or the point could not
    // be switched on again.
    EXPECT_TRUE(table->GetCheckBox(1)->isEnabled());
    ASSERT_EQ(1, used.size());
    EXPECT_EQ(table->GetKey(1), used.last().first);
    EXPECT_FALSE(used.last().second);
    EXPECT_EQ(1, update);
    EXPECT_EQ(1, table->GetNumberPointsUsed());
    // Passing true gives only the checked points; passing false also gives the unchecked ones,
    // provided they are complete.
    EXPECT_EQ(1u, table->GetControlPoints(true).size());
    EXPECT_EQ(2u, table->GetControlPoints(false).size());
}

TEST_F(PointTableTest, SortingByNameIsNaturalAndFlipsDirection)
{
    CControlPoints points{Point(1, 1, 0, 0), Point(2, 2, 0, 0), Point(3, 3, 0, 0)};
    auto it = points.begin();
    (it++)->SetName("Point 10");
    (it++)->SetName("Point 9");
    it->SetName("Point 1");
    auto table = TableWith(points);
    // The key identifies the point whatever row it is in. Following it through both sorts shows
    // that whole rows move, not just the names.
    Common::CString const key10 = table->GetKey(0);
    // Emitting the header's signal stands in for a mouse click. Natural order gives 1, 9, 10,
    // where comparing character by character would put "Point 10" before "Point 9".
    emit table->horizontalHeader()->sectionClicked(CPointTable::kColumnName);
    EXPECT_EQ("Point 1", Text(*table, 0, CPointTable::kColumnName));
    EXPECT_EQ("Point 9", Text(*table, 1, CPointTable::kColumnName));
    EXPECT_EQ("Point 10", Text(*table, 2, CPointTable::kColumnName));
    EXPECT_EQ(key10, table->GetKey(2));
    EXPECT_EQ("1", Text(*table, 2, CPointTable::kColumnXPixel));
    // A second click on the same column reverses the order, so "Point 10" moves from the last row
    // to the first.
    emit table->horizontalHeader()->sectionClicked(CPointTable::kColumnName);
    EXPECT_EQ("Point 10", Text(*table, 0, CPointTable::kColumnName));
    EXPECT_EQ(key10, table->GetKey(0));
}

TEST_F(PointTableTest, LoadingTwiceAddsWholePointsOnceAndFractionalOnesTwice)
{
    auto table = MakeTable();
    CControlPoints const whole{Point(10, 20, 1, 2)};
    CControlPoints const fractional{Point(10.5, 30.25, 1, 2)};
    table->LoadControlPoints(whole, kBounds);
    table->LoadControlPoints(whole, kBounds);
    EXPECT_EQ(1, table->rowCount());
    // The repeated point at (10, 20) was added once, but the one at (10.5, 30.25) gets a row on
    // each load, which makes 1 + 2 = 3 rows. Its pixel cell shows the whole number 10.
    table->LoadControlPoints(fractional, kBounds);
    table->LoadControlPoints(fractional, kBounds);
    EXPECT_EQ(3, table->rowCount());
    EXPECT_EQ("10", Text(*table, 1, CPointTable::kColumnXPixel));
}

TEST_F(PointTableTest, DeletingSelectedRowsSendsTheirKeys)
{
    auto table = TableWith({Point(1, 1, 0, 0), Point(2, 2, 0, 0), Point(3, 3, 0, 0)});
    // The keys are read before the deletion, since the rows they belong to are gone afterwards and
    // the remaining row is renumbered.
    Common::CString const first = table->GetKey(0);
    Common::CString const last = table->GetKey(2);
    QList<QStringList> deleted;
    QObject::connect(table.get(), &CPointTable::PointDeleted, [&deleted](QStringList keys) { deleted.append(keys); });
    table->selectRow(0);
    // The Select flag adds row 2 to the selection already holding row 0, which leaves a gap
    // between them. Both must go in one signal, with the keys in row order.
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->DeleteSelectedPoints();
    ASSERT_EQ(1, deleted.size());
    EXPECT_EQ((QStringList{first, last}), deleted.last());
    EXPECT_EQ(1, table->rowCount());
    EXPECT_EQ("2", Text(*table, 0, CPointTable::kColumnXPixel));
}

// A refused world text changes nothing: the value and the fit stay, and the box names the text
// and the forms the cell takes.
TEST_F(PointTableTest, ARefusedWorldTextKeepsTheValueAndTheFitAndNamesTheAcceptedForms)
{
    SetPrecision(3);
    auto table = TableWith({Point(10, 20, 1.2345678, 2.75)});
    int moved = 0, refits = 0;
    QObject::connect(table.get(), &CPointTable::PointMoved, [&moved] { ++moved; });
    QObject::connect(table.get(), &CPointTable::UpdateTransform, [&refits] { ++refits; });
    // Each text fails differently: a decimal comma, a north suffix in the X column, where the edit
    // cases above use west, and a word that C number parsing accepts although it is no usable
    // coordinate.
    for (QString const& typed : {QStringLiteral("12,5"), QStringLiteral("12d30m00sN"), QStringLiteral("nan")})
    {
        // Clears the box from the previous text, so that the message found below must belong to
        // this one.
        Common::GUI::CResponder::Get().TakeLog();
        TypeIntoCell(*table, 0, CPointTable::kColumnXWorld, typed);
        EXPECT_EQ("1.235", Text(*table, 0, CPointTable::kColumnXWorld)) << typed.toStdString();
        // The stored 1.2345678 must survive, not just the 1.235 on show; ending the edit by
        // reading the cell back would lose the last digits.
        EXPECT_EQ(1.2345678, *table->GetCellValue(0, CPointTable::kColumnXWorld)) << typed.toStdString();
        // The box wraps its lines: compare with the blanks made one.
        EXPECT_TRUE(Log().join(' ').simplified().contains(CPointTable::kMessageInvalidWorldText(typed).simplified()))
            << Log().join('\n').toStdString();
    }
    // The counters cover all three attempts, so a single stray signal from any of them fails the
    // test.
    EXPECT_EQ(0, moved);
    EXPECT_EQ(0, refits);
}

} // namespace
