#pragma once

// Shared pieces of the Qt layer's tests: an application for the whole program, a host menu bar,
// and a responder and preference store put back between tests.

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CMemoryShowPreferenceStore.h"
#include "Common/Code/GUI/CResponder.h"
#include "Common/Code/GUI/CShowPreferenceStore.h"
#include "Platform/CarbonUI/CMenuModel.h"
#include "Platform/CarbonUI/Menus.h"

namespace GuiTest
{

constexpr MenuCommand kPrefsCommand = 0x70726566; // 'pref'
constexpr MenuCommand kQuitCommand = 0x71756974;  // 'quit'

// Keeps one Qt application alive for a whole test program.
class ApplicationEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_application = std::make_unique<Common::GUI::CApplication>(); }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<Common::GUI::CApplication> m_application;
};

// The editor's menu bar: the application menu (About, Preferences, Hide, Hide Others, Show All,
// Quit: more items than the bar has menus) and File, Edit, Image with three items each.
struct HostMenuBar
{
    HostMenuBar()
    {
        CarbonUI::CMenuModel& model = CarbonUI::CMenuModel::Instance();
        model.Reset();
        root = model.NewMenu("", 0);
        applicationMenu = model.NewMenu("Editor", 128);
        for (char const* text : {"About", "Preferences...", "Hide", "Hide Others", "Show All", "Quit"})
            model.AppendItem(applicationMenu, text);
        model.SetSubmenu(root, model.AppendItem(root, "Editor"), applicationMenu);
        MenuID id = 129;
        for (char const* title : {"File", "Edit", "Image"})
        {
            MenuRef const menu = model.NewMenu(title, id++);
            for (int i = 1; i <= 3; ++i)
                model.AppendItem(menu, std::string(title) + " item");
            model.SetSubmenu(root, model.AppendItem(root, title), menu);
        }
        model.SetRootMenu(root);
        // Preferences and Quit carry their commands in the application menu.
        applicationMenu->items[1].command = kPrefsCommand;
        applicationMenu->items[5].command = kQuitCommand;
    }
    ~HostMenuBar() { CarbonUI::CMenuModel::Instance().Reset(); }

    MenuRef Menu(int position) const
    {
        MenuRef menu = nullptr;
        GetMenuItemHierarchicalMenu(root, static_cast<MenuItemIndex>(position), &menu);
        return menu;
    }
    bool MenuEnabled(int position) const { return IsMenuItemEnabled(Menu(position), 0) != 0; }
    bool ApplicationItemEnabled(int item) const
    {
        return IsMenuItemEnabled(applicationMenu, static_cast<MenuItemIndex>(item)) != 0;
    }
    int EnabledApplicationItems() const
    {
        int count = 0;
        for (int item = 1; item <= CountMenuItems(applicationMenu); ++item)
            count += ApplicationItemEnabled(item) ? 1 : 0;
        return count;
    }
    static bool CommandEnabled(MenuCommand command) { return IsMenuCommandEnabled(nullptr, command) != 0; }

    MenuRef root = nullptr;
    MenuRef applicationMenu = nullptr;
};

// A clean responder and an empty in-memory preference store for every test.
class GuiFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Common::GUI::CResponder::Get().Reset();
        Common::GUI::CShowPreferenceStore::Install(&store);
    }
    void TearDown() override
    {
        EXPECT_FALSE(Common::GUI::CResponder::Get().HasPendingAnswers()) << "a scripted answer was not used";
        Common::GUI::CResponder::Get().Reset();
        Common::GUI::CShowPreferenceStore::Install(nullptr);
    }

    static QStringList Log() { return Common::GUI::CResponder::Get().Log(); }
    // The log lines that show a box or dialog (not their answers).
    static QStringList ShownLines()
    {
        QStringList shown;
        for (QString const& line : Log())
        {
            if (!line.contains(QStringLiteral("\" -> ")) && !line.contains(QStringLiteral("silenced")))
                shown.append(line);
        }
        return shown;
    }

    Common::GUI::CMemoryShowPreferenceStore store;
};

} // namespace GuiTest
