/*
 * Checks what is handed to the system when a web page or a document is opened, without starting
 * anything. The fixture puts a recorder in the launcher's place, so each test can compare the
 * recorded requests with the call it made. Refused calls must return an error and also leave the
 * record unchanged.
 */
#include "Common/Code/Utilities/CBrowseToURL.h"
#include "Common/Code/Utilities/MacLaunchFunctions.h"

#include <sys/stat.h>

#include "Platform/Carbon/ILauncher.h"
#include "Platform/Carbon/InternetConfig.h"
#include "UtilitiesTestSupport.h"
#include "tests/Common/Code/General/CStringTestPrinter.h"

namespace
{
// Reports success for each request, so an error seen by a test comes from the code that was called
// and not from the launcher.
class Recorder : public Carbon::ILauncher
{
public:
    bool OpenUrl(QUrl const& url) override
    {
        urls.push_back(url);
        return true;
    }
    bool StartDetached(QString const& program, QStringList const& arguments) override
    {
        starts.emplace_back(program, arguments);
        return true;
    }
    std::vector<QUrl> urls;
    std::vector<std::pair<QString, QStringList>> starts;
};

class MacLaunchFunctions : public UtilitiesTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        Carbon::SetLauncher(&m_recorder);
    }
    void TearDown() override
    {
        // Unregisters the recorder while it still exists, as it is destroyed together with the
        // fixture.
        Carbon::SetLauncher(nullptr);
        TempFolder::TearDown();
    }
    Recorder m_recorder;
};
} // namespace

TEST_F(MacLaunchFunctions, WebPagesOpenAsOneUrlAndOtherSchemesAreRefused)
{
    using Common::Network::CBrowseToURL;
    EXPECT_EQ(CBrowseToURL::BrowseToURL("http://www.example.com/help?a=1;b=$(reboot)|x"), 0);
    ASSERT_EQ(m_recorder.urls.size(), 1u);
    // Decoding first makes the comparison independent of which characters were percent-encoded.
    // The whole text, with ";", "$" and "|", must arrive as one address.
    EXPECT_EQ(QUrl::fromPercentEncoding(m_recorder.urls[0].toEncoded()),
              QStringLiteral("http://www.example.com/help?a=1;b=$(reboot)|x"));

    EXPECT_EQ(CBrowseToURL::BrowseToURL("file:///bin/sh"), icNoURLErr);
    EXPECT_EQ(hlLaunchURL("mailto:someone@example.com"), icNoURLErr);
    EXPECT_EQ(hlLaunchURL("; xterm"), icNoURLErr);
    // Still the one address from the first call: none of the three refused texts reached the
    // launcher.
    EXPECT_EQ(m_recorder.urls.size(), 1u);
    EXPECT_TRUE(m_recorder.starts.empty());
    EXPECT_TRUE(CBrowseToURL::FindIE(""));
    EXPECT_TRUE(CBrowseToURL::CheckRegistryForWebBrowser(""));
}

TEST_F(MacLaunchFunctions, DocumentsOpenInTheApplicationAsOneArgument)
{
    Touch("host");
    // Gives the owner the right to execute the file, as an application has.
    ASSERT_EQ(::chmod(Path("host").c_str(), 0700), 0);
    // A shell would split this name and act on its parts, so it shows that the path travels as a
    // single argument.
    Touch("start up; $(rm -rf ~).js");
    ASSERT_EQ(Common::Utilities::OpenFileInApplication(PathText("host"), PathText("start up; $(rm -rf ~).js")), noErr);
    ASSERT_EQ(m_recorder.starts.size(), 1u);
    EXPECT_EQ(m_recorder.starts[0].first.toStdString(), Path("host"));
    EXPECT_EQ(m_recorder.starts[0].second, QStringList{QString::fromStdString(Path("start up; $(rm -rf ~).js"))});

    // A missing application and a missing document give the same error, and neither starts
    // anything.
    EXPECT_EQ(Common::Utilities::OpenFileInApplication(PathText("none"), PathText("start up; $(rm -rf ~).js")), -43);
    EXPECT_EQ(Common::Utilities::OpenFileInApplication(PathText("host"), PathText("none.js")), -43);
    EXPECT_EQ(m_recorder.starts.size(), 1u);
}
