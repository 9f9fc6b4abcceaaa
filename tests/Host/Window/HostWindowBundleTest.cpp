#include "WindowEditorFixture.h"

#include "Host/Program/CEditorSession.h"
#include "Host/Program/CWindowMode.h"
#include "Platform/Photoshop/OrvellaScriptSuite.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <sstream>

namespace
{

// With the product's bundle, loaded after the editor made its Qt application: each of the
// product's items in the window's menus opens its dialog, and a Cancel leaves the document as it
// was (no History state, the same pixels).
TEST(HostWindowBundle, TheProductsDialogsCancelledLeaveTheDocument)
{
    setenv("ORVELLA_INSTALL_PREFIX", ORVELLA_STAGE_PREFIX, 1);
    QTemporaryDir folder;
    WindowTest::CEditor editor;
    std::ostringstream out;
    std::ostringstream err;
    Host::Program::CEditorSession session(editor.engine, out, err);
    Host::Program::CEditorSession::SOptions options;
    options.bundle = ORVELLA_STAGED_BUNDLE;
    ASSERT_TRUE(session.Open(options)) << err.str();
    Host::Program::CWindowMode::AddPluginItems(*editor.commands, session, editor.engine, out);
    editor.window->RebuildMenus();
    // A georeferenced picture: its world file beside it.
    std::string const picture = WindowTest::WritePicture(folder, "a.png");
    QFile world(folder.filePath("a.pgw"));
    ASSERT_TRUE(world.open(QIODevice::WriteOnly));
    world.write("0.5\n0\n0\n-0.5\n10.25\n50.25\n");
    world.close();
    ASSERT_EQ(editor.Open(picture), 0);
    editor.engine.RunIdle();

    QMenu* automate = nullptr;
    for (QAction* menu : editor.window->menuBar()->actions())
        if (menu->text() == "File" && menu->menu() != nullptr)
            for (QAction* item : menu->menu()->actions())
                if (item->text() == "Automate")
                    automate = item->menu();
    ASSERT_NE(automate, nullptr);
    QStringList shown;
    for (QAction* item : automate->actions())
    {
        shown << item->text();
        auto const content = editor.Active().content;
        std::size_t const states = editor.Active().history.Count();
        editor.heard.clear();
        item->trigger();
        WindowTest::CEditor::Settle();
        ASSERT_NE(editor.engine.Documents().Active(), nullptr) << item->text().toStdString();
        EXPECT_TRUE(*editor.Active().content == *content) << item->text().toStdString();
        EXPECT_EQ(editor.Active().history.Count(), states) << item->text().toStdString();
    }
    // The items carry the plug-ins' menu names from the bundle's manifest, not their internal names.
    for (char const* title : {"Specify Coordinate System...", "Convert To GeoTIFF...", "Specify Reference File..."})
        EXPECT_TRUE(shown.contains(title)) << title << " in " << shown.join(", ").toStdString();
    for (char const* name : {"SpecifyCoordinateSystem", "ConvertToGeoTiff", "SpecifyReferenceFile", "Listener"})
        EXPECT_FALSE(shown.contains(name)) << name << " in " << shown.join(", ").toStdString();
    EXPECT_NE(out.str().find("plugin SpecifyCoordinateSystem from its menu item: -128"), std::string::npos) << out.str();
    // After the script a person answers: the script runner's suite says so to the product.
    void const* suite = nullptr;
    ASSERT_EQ(editor.engine.BasicSuite()->AcquireSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion, &suite), 0);
    auto const* script = static_cast<OrvellaScriptSuite1 const*>(suite);
    ASSERT_NE(script->IsInteractive, nullptr);
    EXPECT_EQ(script->IsInteractive(), 0);
    session.SetInteractive(true);
    EXPECT_NE(script->IsInteractive(), 0);
    session.SetInteractive(false);
    EXPECT_EQ(script->IsInteractive(), 0);
    editor.engine.BasicSuite()->ReleaseSuite(kOrvellaScriptSuite, kOrvellaScriptSuiteVersion);
    session.Close();
}

} // namespace
