// The coordinate-system details dialog, run through the dialog runner the way the product's
// responder runs it: the runner reads what the dialog shows and answers OK.

#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysDetailsDialog.h"
#include "Platform/RezIvur/BCoordSysRepository.h"
#include "Platform/RezIvur/BKozavirException.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace RezIvur;

namespace
{
// The program's Qt application comes from the environment BDatumShiftDialogTest.cpp installs.

BSharedPtr<BCoordSys> Epsg(wchar_t const* code)
{
    // GetCoordSys hands back a raw pointer, and wrapping it at once gives it an owner. A null
    // result becomes an empty pointer, which is why callers assert on it before use.
    return BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(L"EPSG", code)));
}

// What one run showed, by object name.
struct SShown
{
    // Counts the runner's calls, so a test can tell a dialog that ran once from one that did not
    // run.
    int runs = 0;
    QString title;
    // A label that is not found leaves no entry here. Reading it later through operator[] then
    // yields an empty string, so the comparison fails with a readable message instead of a crash.
    std::map<std::string, QString> fields;
    std::map<QString, QString> parameters;
    QString wkt;
};

class BCoordSysDetailsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runner copies the texts out while the dialog exists, because the tests read them
        // after it has closed. It captures this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        Kozavir::QtDialogs::CDialogRunner::SetRunner([this](QDialog& dialog) {
            ++shown.runs;
            shown.title = dialog.windowTitle();
            EXPECT_EQ(dialog.objectName(), QString::fromLatin1(BCoordSysDetailsDialog::kDialogName));
            EXPECT_TRUE(dialog.isModal());
            for (char const* name : {BCoordSysDetailsDialog::kNameField, BCoordSysDetailsDialog::kKindField,
                                     BCoordSysDetailsDialog::kDatumField, BCoordSysDetailsDialog::kEllipsoidField,
                                     BCoordSysDetailsDialog::kMethodField, BCoordSysDetailsDialog::kUnitsField,
                                     BCoordSysDetailsDialog::kAreaField})
                if (auto* const label = dialog.findChild<QLabel*>(QString::fromLatin1(name)))
                    shown.fields[name] = label->text();
            // Column 0 holds the parameter's name and column 1 its value. Both cells of a row must
            // be filled, since their items are dereferenced directly. Keying by name keeps the
            // tests independent of row order.
            if (auto* const table = dialog.findChild<QTableWidget*>(QString::fromLatin1(BCoordSysDetailsDialog::kParameterTable)))
                for (int row = 0; row < table->rowCount(); ++row)
                    shown.parameters[table->item(row, 0)->text()] = table->item(row, 1)->text();
            if (auto* const wkt = dialog.findChild<QPlainTextEdit*>(QString::fromLatin1(BCoordSysDetailsDialog::kWKTText)))
                shown.wkt = wkt->toPlainText();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override { Kozavir::QtDialogs::CDialogRunner::SetRunner({}); }

    SShown shown;
};

TEST_F(BCoordSysDetailsDialogTest, AProjectedSystemShowsItsDatumMethodParametersUnitsAreaAndWKT)
{
    BSharedPtr<BCoordSys> const utm = Epsg(L"32632");
    ASSERT_TRUE(utm);
    BCoordSysRepository::Instance()->ShowCoordSysDetailsDialog(utm, nullptr);
    // Everything below reads what the runner recorded, so the test stops here if the dialog did
    // not run exactly once.
    ASSERT_EQ(shown.runs, 1);
    EXPECT_EQ(shown.title, QStringLiteral("Coordinate System Details"));
    EXPECT_EQ(shown.fields[BCoordSysDetailsDialog::kNameField], QStringLiteral("WGS 84 / UTM zone 32N"));
    EXPECT_EQ(shown.fields[BCoordSysDetailsDialog::kKindField], QStringLiteral("Projected"));
    EXPECT_TRUE(shown.fields[BCoordSysDetailsDialog::kDatumField].contains(QStringLiteral("World Geodetic System 1984")))
        << shown.fields[BCoordSysDetailsDialog::kDatumField].toStdString();
    // A prefix is compared because the text goes on after the inverse flattening; the axis is
    // expected with three decimals and the flattening with nine.
    EXPECT_TRUE(shown.fields[BCoordSysDetailsDialog::kEllipsoidField].startsWith(QStringLiteral("WGS 84 (a = 6378137.000 m, 1/f = 298.257223563")))
        << shown.fields[BCoordSysDetailsDialog::kEllipsoidField].toStdString();
    EXPECT_EQ(shown.fields[BCoordSysDetailsDialog::kMethodField], QStringLiteral("Transverse Mercator"));
    EXPECT_EQ(shown.fields[BCoordSysDetailsDialog::kUnitsField], QStringLiteral("metre"));
    // Zone 32 covers 6 to 12 degrees east, so its eastern limit has to appear in the area text.
    EXPECT_TRUE(shown.fields[BCoordSysDetailsDialog::kAreaField].contains(QStringLiteral("E 12"))) << shown.fields[BCoordSysDetailsDialog::kAreaField].toStdString();
    // The central meridian of a UTM zone is 6 * zone - 183, so zone 32 gives 192 - 183 = 9
    // degrees.
    EXPECT_EQ(shown.parameters[QStringLiteral("Longitude of natural origin")], QStringLiteral("9 degree"));
    EXPECT_EQ(shown.parameters[QStringLiteral("False easting")], QStringLiteral("500000 metre"));
    // The scale factor is a pure ratio, so its text carries no unit, unlike the two values above.
    EXPECT_EQ(shown.parameters[QStringLiteral("Scale factor at natural origin")], QStringLiteral("0.9996"));
    EXPECT_TRUE(shown.wkt.startsWith(QStringLiteral("PROJCRS[\"WGS 84 / UTM zone 32N\""))) << shown.wkt.toStdString();
}

TEST_F(BCoordSysDetailsDialogTest, AGeographicSystemHasNoMethodAndAnInvalidOneNoDialog)
{
    BSharedPtr<BCoordSys> const wgs84 = Epsg(L"4326");
    ASSERT_TRUE(wgs84);
    // Describe builds the texts without running a dialog, so this part leaves the run count at
    // zero for the check at the end.
    BCoordSysDetailsDialog::SDetails const details = BCoordSysDetailsDialog::Describe(*wgs84);
    EXPECT_EQ(details.kind, QStringLiteral("Geographic 2D"));
    EXPECT_EQ(details.method, QStringLiteral("None"));
    EXPECT_TRUE(details.parameters.empty());
    EXPECT_EQ(details.units, QStringLiteral("degree"));

    EXPECT_THROW(BCoordSysDetailsDialog::Show(BCoordSys(), nullptr), BKozavirException);
    EXPECT_THROW(BCoordSysRepository::Instance()->ShowCoordSysDetailsDialog(BSharedPtr<BCoordSys>(), nullptr), BKozavirException);
    // Both refusals, of a default-built system and of an empty pointer, must come before a dialog
    // reaches the runner.
    EXPECT_EQ(shown.runs, 0);
}

} // namespace
