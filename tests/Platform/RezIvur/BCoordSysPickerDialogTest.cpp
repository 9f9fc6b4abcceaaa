// The coordinate-system picker, answered by an installed dialog runner as the product's responder
// answers it: search, choose a row, accept or cancel. The dialog tests share one Qt application.

#include "Platform/Kozavir/CDialogRunner.h"
#include "Platform/RezIvur/BCoordSysPickerDialog.h"
#include "Platform/RezIvur/BCoordSysRepository.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace RezIvur;

namespace
{
BSharedPtr<BCoordSys> EPSG(wchar_t const* code)
{
    return BSharedPtr<BCoordSys>(BCoordSysRepository::Instance()->GetCoordSys(BIdentifier(L"EPSG", code)));
}

// Types the search text, makes the first visible row current and closes with the given result;
// records the title and the row that was current when the dialog opened.
struct ScriptedPicker
{
    QString search;
    int result = QDialog::Accepted;
    QString title;
    QString preselected;

    void Install()
    {
        Kozavir::QtDialogs::CDialogRunner::SetRunner([this](QDialog& dialog) {
            title = dialog.windowTitle();
            auto* const list = dialog.findChild<QListWidget*>(BCoordSysPickerDialog::kListName);
            auto* const field = dialog.findChild<QLineEdit*>(BCoordSysPickerDialog::kSearchName);
            if (!list || !field)
                return static_cast<int>(QDialog::Rejected);
            if (list->currentItem())
                preselected = list->currentItem()->text();
            field->setText(search);
            for (int row = 0; row < list->count(); ++row)
                if (!list->item(row)->isHidden())
                {
                    list->setCurrentRow(row);
                    break;
                }
            return result;
        });
    }
};

class BCoordSysPickerDialogTest : public ::testing::Test
{
protected:
    void TearDown() override { Kozavir::QtDialogs::CDialogRunner::SetRunner({}); }
};

TEST_F(BCoordSysPickerDialogTest, ASearchByCodeOrNameChoosesThatSystem)
{
    struct Case
    {
        QString search;
        wchar_t const* expectedCode;
    };
    for (Case const& c : {Case{QStringLiteral("EPSG:3035)"), L"3035"}, Case{QStringLiteral("UTM zone 33N (EPSG:326"), L"32633"}})
    {
        ScriptedPicker picker{c.search};
        picker.Install();
        BSharedPtr<BCoordSys> system = EPSG(L"4326");
        ASSERT_EQ(BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Select Coordinate System"), system,
                                                                          nullptr, 0x3000, false),
                  0)
            << c.search.toStdString();
        ASSERT_TRUE(system);
        EXPECT_EQ(system->GetIdentifier(BString(L"EPSG")).GetCode(), BString(c.expectedCode)) << c.search.toStdString();
        EXPECT_EQ(picker.title, QStringLiteral("Select Coordinate System"));
        EXPECT_TRUE(picker.preselected.endsWith(QStringLiteral("(EPSG:4326)"))) << picker.preselected.toStdString();
    }
}

TEST_F(BCoordSysPickerDialogTest, ACancelOrASearchThatMatchesNothingLeavesTheSystemAlone)
{
    struct Case
    {
        QString search;
        int result;
    };
    for (Case const& c : {Case{QStringLiteral("3035"), QDialog::Rejected}, Case{QStringLiteral("no such system at all"), QDialog::Accepted}})
    {
        ScriptedPicker picker{c.search, c.result};
        picker.Install();
        BSharedPtr<BCoordSys> system = EPSG(L"4326");
        BCoordSys const* const before = system.get();
        EXPECT_NE(BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Pick"), system, nullptr, 0x3000, false), 0)
            << c.search.toStdString();
        EXPECT_EQ(system.get(), before) << c.search.toStdString();
    }
}

TEST_F(BCoordSysPickerDialogTest, WithoutARunnerThePickerIsACancel)
{
    BSharedPtr<BCoordSys> system;
    EXPECT_NE(BCoordSysRepository::Instance()->ShowEditCoordSysDialog(BString(L"Pick"), system, nullptr, 0x3000, false), 0);
    EXPECT_FALSE(system);
}
} // namespace
