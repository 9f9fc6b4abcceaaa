// "Open with the editor": files the system is asked to open in the editor's own application reach
// the editor; other requests go to the launcher that was there before.

#include "Host/Documents/CHostApplication.h"
#include "Host/Documents/CHostDocuments.h"
#include "Host/Editor/CHostEditor.h"
#include "Host/Program/CEditorLauncher.h"
#include "Host/Program/CScriptPlayer.h"
#include "Platform/Carbon/LaunchServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

class Recorder : public Carbon::ILauncher
{
public:
    bool OpenUrl(QUrl const&) override { return true; }
    bool StartDetached(QString const& program, QStringList const& arguments) override
    {
        starts.emplace_back(program, arguments);
        return true;
    }
    std::vector<std::pair<QString, QStringList>> starts;
};

class EditorLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override { Carbon::SetLauncher(&recorder); }
    void TearDown() override { Carbon::SetLauncher(nullptr); }

    std::string Write(char const* name, QByteArray const& text)
    {
        QString const path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        return path.toStdString();
    }

    static OSStatus OpenWith(std::string const& application, std::string const& document)
    {
        FSRef applicationRef{};
        FSRef documentRef{};
        if (OSStatus const made = FSPathMakeRef(reinterpret_cast<UInt8 const*>(application.c_str()), &applicationRef, nullptr))
            return made;
        if (OSStatus const made = FSPathMakeRef(reinterpret_cast<UInt8 const*>(document.c_str()), &documentRef, nullptr))
            return made;
        LSLaunchFSRefSpec const spec{&applicationRef, 1, &documentRef, nullptr, kLSLaunchDefaults, nullptr};
        return LSOpenFromRefSpec(&spec, nullptr);
    }

    QTemporaryDir folder;
    Recorder recorder;
    Host::CHostEditor engine;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(EditorLauncherTest, AnImageOpensAsADocumentAndAScriptRunsAtTheNextIdleCall)
{
    Host::Program::CScriptPlayer player(engine, out, err);
    {
        Host::Program::CEditorLauncher launcher(engine);
        launcher.SetScriptRunner([&](std::string const& path) { return player.PlayEditorScript(path); });
        std::string const application = engine.Application().ApplicationPath();

        // An image the editor writes itself, then opens as the system asks it to.
        std::string const maker = Write("make.json", R"([
            {"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Wdth": {"UntF": ["#Pxl", 12]}, "Hght": {"UntF": ["#Pxl", 8]}}]}}},
            {"save": "${output}/small.png", "as": "PNG"},
            {"event": "Cls "}
        ])");
        ASSERT_EQ(player.Run(maker, folder.path().toStdString()), Host::Program::CScriptPlayer::eDone) << err.str();
        ASSERT_EQ(engine.Documents().Count(), 0u);
        std::string const image = folder.filePath("small.png").toStdString();
        EXPECT_EQ(OpenWith(application, image), noErr);
        ASSERT_EQ(engine.Documents().Count(), 1u);
        EXPECT_EQ(engine.Documents().Active()->path, image);

        // The script waits for the editor's idle call.
        std::string const script = Write("start up; $(touch x).js", R"([{"event": "Cls "}])");
        EXPECT_EQ(OpenWith(application, script), noErr);
        EXPECT_EQ(engine.Documents().Count(), 1u);
        ASSERT_EQ(launcher.Requests().size(), 2u);
        EXPECT_EQ(launcher.Requests()[0].status, "opened");
        EXPECT_EQ(launcher.Requests()[1].status, "script waits");
        engine.RunIdle();
        EXPECT_EQ(engine.Documents().Count(), 0u) << out.str() << err.str();
        EXPECT_EQ(launcher.Requests()[1].status, "script played");
        EXPECT_NE(out.str().find("the editor runs the script " + script), std::string::npos) << out.str();
        engine.RunIdle();
        EXPECT_EQ(launcher.Requests()[1].status, "script played");

        // A file that is not an image the editor reads is refused, and so is one that is not there.
        std::string const text = Write("notes.txt", "not an image");
        EXPECT_EQ(OpenWith(application, text), kLSUnknownErr);
        EXPECT_EQ(launcher.Requests().back().status.rfind("refused ", 0), 0u) << launcher.Requests().back().status;
        EXPECT_EQ(OpenWith(application, folder.filePath("none.png").toStdString()), fnfErr);

        // A script that fails says so; nothing else is started.
        std::string const broken = Write("broken.js", "not steps");
        EXPECT_EQ(OpenWith(application, broken), noErr);
        engine.RunIdle();
        EXPECT_EQ(launcher.Requests().back().status, "script failed");
        EXPECT_TRUE(recorder.starts.empty());

        // Another application is started as before.
        std::string const other = Write("other", "");
        ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(other), QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_EQ(OpenWith(other, image), noErr);
        ASSERT_EQ(recorder.starts.size(), 1u);
        EXPECT_EQ(recorder.starts[0].first.toStdString(), other);
    }
    // Gone, it hands the requests back to the launcher it found.
    EXPECT_EQ(&Carbon::GetLauncher(), &recorder);
}

} // namespace
