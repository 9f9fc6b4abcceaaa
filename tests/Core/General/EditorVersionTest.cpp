/*
 * Checks how the editor's version is found and how the product's Qt application is created and
 * destroyed. The version goes from the bundle location of the process, through the lines of its
 * Info.plist, to a string that VersionIsCS2 judges. That string is kept for the whole process and
 * Qt allows one application object at a time, so the tests that touch either clear it before they
 * end.
 */
#include "Common/Code/GUI/CApplication.h"
#include "Common/Code/GUI/CApplicationWrapper.h"
#include "Core/General/MacOSHack.h"
#include "Core/GUI/CPSApplication.h"
#include "Platform/Carbon/Processes.h"

#include "../../Host/HostTempFolder.h"

#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(EditorVersion, CS2IsTheReleaseWhoseFirstPartIsNine)
{
    // The text before the first dot has to be exactly 9: 90.1 merely begins with that digit, and
    // .9 has nothing before its dot. A lone 9 without a dot counts.
    struct Case
    {
        char const* version;
        bool cs2;
    } const cases[] = {{"9.0", true}, {"9", true}, {"9.0.2", true}, {"10.0", false}, {"90.1", false}, {"", false},
                       {"8.0", false}, {".9", false}};
    for (Case const& c : cases)
        EXPECT_EQ(ORV::Core::VersionIsCS2(QString::fromLatin1(c.version)), c.cs2) << c.version;
}

TEST(EditorVersion, TheVersionIsTheLineAfterTheKey)
{
    // The key matches in spite of its lower case and indentation, and the value loses its tags and
    // surrounding spaces. The string that belongs to another key is passed over.
    QStringList const lines = {"<dict>", "\t<key>CFBundleName</key>", "\t<string>Editor</string>",
                               "  <key>cfbundleversion</key>", "      <string>9.0.2</string>  ", "</dict>"};
    EXPECT_EQ(ORV::Core::ReadBundleVersion(lines), "9.0.2");
    EXPECT_EQ(ORV::Core::ReadBundleVersion({"<key>CFBundleName</key>", "<string>x</string>"}), "");
    // A key on the last line has no line after it, which gives an empty version.
    EXPECT_EQ(ORV::Core::ReadBundleVersion({"<key>CFBundleVersion</key>"}), "");
}

TEST(EditorVersion, ReadFromTheApplicationBundleOfTheProcessAndKept)
{
    HostTempFolder folder;
    // An earlier read in the same process would otherwise answer in place of the bundle set up
    // here.
    ORV::Core::ResetVersion();
    CarbonSetProcessBundleLocation(nullptr);
    // An empty result is not kept: the read after the bundle is set succeeds without another
    // reset.
    EXPECT_EQ(ORV::Core::GetVersion(), "");

    std::string const bundle = folder.File("Editor.app");
    std::filesystem::create_directories(bundle + "/Contents");
    // The stream is a temporary, so the file is closed and complete at the end of this statement.
    std::ofstream(bundle + "/Contents/Info.plist") << "<plist>\n<dict>\n\t<key>CFBundleVersion</key>\n"
                                                      "\t<string>9.0</string>\n</dict>\n</plist>\n";
    CarbonSetProcessBundleLocation(bundle.c_str());
    EXPECT_EQ(ORV::Core::GetVersion(), "9.0");
    EXPECT_TRUE(ORV::Core::VersionIsCS2());
    // Kept once read.
    std::ofstream(bundle + "/Contents/Info.plist") << "<key>CFBundleVersion</key>\n<string>10.0</string>\n";
    EXPECT_EQ(ORV::Core::GetVersion(), "9.0");
    CarbonSetProcessBundleLocation(nullptr);
    // Forgets 9.0, which would otherwise be the answer for the rest of the process.
    ORV::Core::ResetVersion();
}

TEST(ProductApplication, ACallbackMadeApplicationDiesWithItsScopeAFoundOneStays)
{
    Common::GUI::CApplication::RegisterCallbacks(ORV::Core::GUI::CPSApplication::CreateInstance,
                                                 ORV::Core::GUI::CPSApplication::KillInstance);
    // The wrapper makes an application only if there is none, so one left by another test would
    // spoil the first half.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    {
        Common::GUI::CApplicationWrapper const scope;
        EXPECT_NE(qobject_cast<ORV::Core::GUI::CPSApplication*>(QCoreApplication::instance()), nullptr);
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr);

    // This one exists before the wrapper, which therefore uses it and leaves it alive at the end
    // of the scope.
    auto* found = new ORV::Core::GUI::CPSApplication();
    {
        Common::GUI::CApplicationWrapper const scope;
        EXPECT_EQ(QCoreApplication::instance(), found);
    }
    EXPECT_EQ(QCoreApplication::instance(), found);
    ORV::Core::GUI::CPSApplication::KillInstance(false);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // Takes the callbacks back, so that later wrappers in this process do not create the product's
    // application.
    Common::GUI::CApplication::RegisterCallbacks(nullptr, nullptr);
}

TEST(ProductApplication, AShownButtonDrawsItsDisabledTextInTheDisabledTextColour)
{
    auto* application = new ORV::Core::GUI::CPSApplication();
    {
        // The inner block destroys the button before the application, as Qt requires of widgets.
        QPushButton button("OK");
        QPalette palette = button.palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 20, 30));
        // Differs from the Text colour above, so the result shows which of the two was used:
        // showing the button replaces this grey with (10, 20, 30).
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(200, 200, 200));
        button.setPalette(palette);
        button.show();
        EXPECT_EQ(button.palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(10, 20, 30));
    }
    delete application;
}
