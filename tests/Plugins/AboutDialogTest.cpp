// The About box offscreen: its form, its fixed size, its picture, and the editor's menus and the
// main palette held while it is open.
#include "MainPaletteFixture.h"

#include "Common/Code/GUI/ADM/ADMSuites.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Common/Code/GUI/CDisableHostAppMenuBar.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/Menus.h"
#include "Plugins/About/CAboutDialog.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <string>

namespace
{

// Adds an editor menu bar to the main palette's fixture, so that a test can watch the menus and
// the palette being disabled and enabled again.
class AboutDialogTest : public MainPaletteFixture
{
protected:
    void SetUp() override
    {
        MainPaletteFixture::SetUp();
        // Edit has to stay third in this list, because EditMenuEnabled() looks it up by position.
        CarbonUI::CMenuModel::Instance().BuildMenuBar({"Editor", "File", "Edit"}, 3);
    }

    void TearDown() override
    {
        // The menu model is one shared instance, so menus left in it would reach the next test.
        CarbonUI::CMenuModel::Instance().Reset();
        MainPaletteFixture::TearDown();
    }

    // The Edit menu (the third of the menu bar) as a whole, and the palette's dialog.
    static bool EditMenuEnabled()
    {
        // Stays null if the lookup finds no submenu, and a missing menu then counts as disabled.
        MenuRef hierarchical = nullptr;
        GetMenuItemHierarchicalMenu(CarbonUI::CMenuModel::Instance().RootMenu(), 3, &hierarchical);
        // Item 0 means the menu itself in the Menu Manager, so this reads the state of the whole
        // menu and not of one entry.
        return hierarchical != nullptr && IsMenuItemEnabled(hierarchical, 0);
    }
    bool PaletteEnabled() { return sADMDialog->IsEnabled(Dialog()) != 0; }
};

} // namespace

TEST_F(AboutDialogTest, TheFormHasItsWidgetsTextsAndAFixedSize)
{
    // Declared before the dialog so that it is destroyed after it.
    Common::GUI::CApplicationWrapper const application;
    // The plug-in has to be current while the constructor runs, because the picture is looked up
    // there. It can be switched back before the dialog is shown.
    ORV::CListenerPlugin::Get()->SetPluginCurrent(true);
    ORV::About::CAboutDialog dialog(nullptr, nullptr, true, 0);
    ORV::CListenerPlugin::Get()->SetPluginCurrent(false);
    EXPECT_EQ(dialog.objectName(), "CAboutDialogBase");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "About Orvella 2.0.2");

    // findChild matches object names, so renaming a widget or layout in the form fails here even
    // if the box looks the same.
    auto* const grid = dialog.findChild<QGridLayout*>("CAboutDialogBaseLayout");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->contentsMargins(), QMargins(11, 11, 11, 11));
    EXPECT_EQ(grid->spacing(), 6);
    // This constraint makes the layout pin the dialog to its size hint, which is what defeats the
    // resize further down.
    EXPECT_EQ(grid->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->columnCount(), 2);

    auto* const picture = dialog.findChild<QLabel*>("pixmapAbout");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), picture);
    EXPECT_EQ(picture->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(picture->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(picture->minimumSize(), QSize(400, 264));
    EXPECT_EQ(picture->maximumSize(), QSize(400, 264));

    auto* const column = dialog.findChild<QVBoxLayout*>("layout1");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(grid->itemAtPosition(0, 1)->layout(), column);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(column->spacing(), 6);
    ASSERT_EQ(column->count(), 3);
    auto* const ok = dialog.findChild<QPushButton*>("OKButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(column->itemAt(0)->widget(), ok);
    EXPECT_EQ(ok->text(), "OK");
    // spacerItem() gives null for a widget or a layout, so the check that follows also proves what
    // kind of item stands between the button and the label.
    QSpacerItem* const spacer = column->itemAt(1)->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(41, 125));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    auto* const label = dialog.findChild<QLabel*>("textLabel1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(column->itemAt(2)->widget(), label);
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);

    // The user cannot resize it.
    dialog.show();
    QSize const size = dialog.size();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // Asks for 100 more each way; with the minimum size equal to the maximum, Qt clamps the
    // request back to the old size.
    dialog.resize(size.width() + 100, size.height() + 100);
    EXPECT_EQ(dialog.size(), size);
    // The picture's 264 plus the top and bottom margins of 11 is the least height the box can
    // have.
    EXPECT_GE(size.height(), 264 + 22);

    // OK closes it.
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
}

// The picture is the bundle's about.png, shown at 400 x 264: a grab of the label is the file.
TEST_F(AboutDialogTest, AGrabShowsTheBundlesPicture)
{
    Common::GUI::CApplicationWrapper const application;
    ORV::CListenerPlugin::Get()->SetPluginCurrent(true);
    ORV::About::CAboutDialog dialog(nullptr, nullptr, true, 0);
    ORV::CListenerPlugin::Get()->SetPluginCurrent(false);
    dialog.show();
    // Both images are brought to one format without alpha first, so that the comparison is about
    // colours and not about how each image happens to be stored.
    QImage const shown = dialog.pixmapAbout->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage const file = QImage(QString(ORVELLA_STAGED_BUNDLE) + "/Contents/Resources/about.png").convertToFormat(QImage::Format_RGB32);
    // Stops here if the file could not be read, which would otherwise show up as a puzzling size
    // mismatch.
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(shown.size(), QSize(400, 264));
    EXPECT_EQ(file.size(), QSize(400, 264));
    EXPECT_EQ(shown, file);
}

// Without a current plug-in the picture cannot be found: the box opens with an empty label.
TEST_F(AboutDialogTest, AMissingPictureLeavesTheLabelEmpty)
{
    Common::GUI::CApplicationWrapper const application;
    ORV::About::CAboutDialog dialog(nullptr, nullptr, true, 0);
    EXPECT_TRUE(dialog.pixmapAbout->pixmap().isNull());
}

// The editor's About selector runs the box: the menus and the palette are disabled while it is
// open and come back when it closes.
TEST_F(AboutDialogTest, TheEditorsMenusAndThePaletteAreHeldWhileItIsOpen)
{
    ASSERT_TRUE(EditMenuEnabled());
    ASSERT_TRUE(PaletteEnabled());
    // Shows that the action really ran; without it, a box that did not open would skip the checks
    // inside the action unnoticed.
    bool ran = false;
    // Queued before the call, because the selector returns only after the box has closed, and it
    // is this action that closes it by clicking OK. The checks on the disabled state therefore
    // have to be made in here.
    Common::GUI::CResponder::Get().PushAction([&](QDialog& dialog) {
        ran = true;
        EXPECT_NE(dynamic_cast<ORV::About::CAboutDialog*>(&dialog), nullptr);
        EXPECT_EQ(CDisableHostAppMenuBar::RefCount(), 1);
        EXPECT_FALSE(EditMenuEnabled());
        EXPECT_FALSE(PaletteEnabled());
        auto* const picture = dialog.findChild<QLabel*>("pixmapAbout");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), QSize(400, 264));
        dialog.findChild<QPushButton*>("OKButton")->click();
    });
    EXPECT_EQ(Call(kSPInterfaceAboutSelector), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(CDisableHostAppMenuBar::RefCount(), 0);
    EXPECT_TRUE(EditMenuEnabled());
    EXPECT_TRUE(PaletteEnabled());
}
