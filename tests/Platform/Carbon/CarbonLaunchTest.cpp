/*
 * Checks how URLs and documents given to the Internet Config and Launch Services calls arrive at
 * the launcher. The fixture installs a recording launcher before a test, the test makes its Carbon
 * calls, and the lists the launcher filled are then compared, so no program is really started.
 * URLs pass through ICLaunchURL to OpenUrl. A document with an application passes through
 * LSOpenFromRefSpec to StartDetached, and one without an application goes to OpenUrl as a file
 * URL.
 */
#include "Platform/Carbon/ILauncher.h"
#include "Platform/Carbon/InternetConfig.h"
#include "Platform/Carbon/LaunchServices.h"

#include <sys/stat.h>

#include <cstring>

#include "CarbonTestSupport.h"

namespace
{
class RecordingLauncher : public Carbon::ILauncher
{
public:
    bool OpenUrl(QUrl const& url) override
    {
        urls.push_back(url);
        return succeed;
    }
    bool StartDetached(QString const& program, QStringList const& arguments) override
    {
        programs.push_back(program);
        argumentLists.push_back(arguments);
        return succeed;
    }
    // Result of both methods; when false, a call fails after its request has been recorded.
    bool succeed = true;
    std::vector<QUrl> urls;
    std::vector<QString> programs;
    // Runs parallel to programs: entry n holds the arguments of program n.
    std::vector<QStringList> argumentLists;
};

class CarbonLaunch : public CarbonTest::TempFolder
{
protected:
    void SetUp() override { Carbon::SetLauncher(&m_launcher); }
    // The launcher is a member of the fixture, so its pointer must be withdrawn before the fixture
    // is destroyed.
    void TearDown() override { Carbon::SetLauncher(nullptr); }

    // Selects the whole string, from 0 to its size, and stops the instance before handing back the
    // launch status.
    OSStatus Launch(std::string const& url)
    {
        ICInstance instance = nullptr;
        EXPECT_EQ(ICStart(&instance, kUnknownType), noErr);
        long start = 0;
        long end = static_cast<long>(url.size());
        OSStatus const status = ICLaunchURL(instance, nullptr, url.data(), end, &start, &end);
        ICStop(instance);
        return status;
    }

    static FSRef Ref(std::string const& path)
    {
        FSRef ref;
        EXPECT_EQ(FSPathMakeRef(reinterpret_cast<UInt8 const*>(path.c_str()), &ref, nullptr), noErr);
        return ref;
    }

    RecordingLauncher m_launcher;
};
} // namespace

TEST_F(CarbonLaunch, AUrlWithShellCharactersIsOpenedAsOneUrl)
{
    std::string const url = "https://example.com/a;touch /tmp/pwned|cat`id`$(id)&x=1'\"";
    ASSERT_EQ(Launch(url), noErr);
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(m_launcher.urls.size(), 1u);
    QUrl const opened = m_launcher.urls[0];
    EXPECT_EQ(opened.scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened.host(), QStringLiteral("example.com"));
    // Every character arrives, percent-encoded where a URL needs it.
    EXPECT_EQ(QUrl::fromPercentEncoding(opened.toEncoded()).toStdString(), url);
    EXPECT_TRUE(m_launcher.programs.empty());
}

TEST_F(CarbonLaunch, OnlyWebUrlsAreOpened)
{
    struct Case
    {
        char const* url;
        OSStatus expected;
    };
    Case const cases[] = {
        {"http://example.com/", noErr},
        {"HTTPS://example.com/x", noErr},
        {"  http://example.com/trimmed  ", noErr},
        {"file:///etc/passwd", icNoURLErr},
        {"javascript:alert(1)", icNoURLErr},
        {"ftp://example.com/", icNoURLErr},
        {"/usr/bin/xterm", icNoURLErr},
        {"http://", icNoURLErr},
        {"", icNoURLErr},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.url);
        // One launcher serves the whole loop, so without this the count below would include URLs
        // of earlier cases.
        m_launcher.urls.clear();
        EXPECT_EQ(Launch(c.url), c.expected);
        EXPECT_EQ(m_launcher.urls.size(), c.expected == noErr ? 1u : 0u);
    }
    // A web URL that the launcher refuses gives a different error from a URL that never reaches
    // it.
    m_launcher.succeed = false;
    EXPECT_EQ(Launch("http://example.com/"), icInternalErr);
}

TEST_F(CarbonLaunch, TheUrlIsTheSelectedRange)
{
    std::string const text = "see http://example.com/page for more";
    ICInstance instance = nullptr;
    ASSERT_EQ(ICStart(&instance, kUnknownType), noErr);
    long start = 4;
    // The end is exclusive: "see " takes 4 characters and the URL 23, so the range is 4 to 27.
    long end = 27;
    ASSERT_EQ(ICLaunchURL(instance, nullptr, text.data(), static_cast<long>(text.size()), &start, &end), noErr);
    // The text has 36 characters, so an end of 100 lies outside it. The single recorded URL
    // checked below shows that this call opened nothing.
    long badEnd = 100;
    EXPECT_EQ(ICLaunchURL(instance, nullptr, text.data(), static_cast<long>(text.size()), &start, &badEnd), paramErr);
    ICStop(instance);
    ASSERT_EQ(m_launcher.urls.size(), 1u);
    EXPECT_EQ(m_launcher.urls[0].toString(), QStringLiteral("http://example.com/page"));
}

TEST_F(CarbonLaunch, DocumentsGoToTheApplicationAsArguments)
{
    Touch("app");
    // The execute bit is what separates this file from "not-executable", which is refused as an
    // application further down.
    ASSERT_EQ(::chmod(Path("app").c_str(), 0700), 0);
    Touch("not-executable");
    Touch("a; rm -rf $(HOME) `x`.tif");
    FSRef const app = Ref(Path("app"));
    FSRef const document = Ref(Path("a; rm -rf $(HOME) `x`.tif"));

    // The spec holds pointers to app and document, so both must stay alive while it is reused
    // below.
    LSLaunchFSRefSpec spec{&app, 1, &document, nullptr, kLSLaunchDefaults, nullptr};
    FSRef launched;
    ASSERT_EQ(LSOpenFromRefSpec(&spec, &launched), noErr);
    ASSERT_EQ(m_launcher.programs.size(), 1u);
    EXPECT_EQ(m_launcher.programs[0].toStdString(), Path("app"));
    ASSERT_EQ(m_launcher.argumentLists[0].size(), 1);
    EXPECT_EQ(m_launcher.argumentLists[0][0].toStdString(), Path("a; rm -rf $(HOME) `x`.tif"));
    EXPECT_EQ(std::string(launched.path), Path("app"));

    FSRef const plain = Ref(Path("not-executable"));
    spec.appRef = &plain;
    EXPECT_EQ(LSOpenFromRefSpec(&spec, nullptr), kLSApplicationNotFoundErr);

    // With no application named, the document itself is opened, which adds to urls and not to
    // programs.
    spec.appRef = nullptr;
    ASSERT_EQ(LSOpenFromRefSpec(&spec, nullptr), noErr);
    ASSERT_EQ(m_launcher.urls.size(), 1u);
    EXPECT_EQ(m_launcher.urls[0], QUrl::fromLocalFile(QString::fromStdString(Path("a; rm -rf $(HOME) `x`.tif"))));

    m_launcher.succeed = false;
    spec.appRef = &app;
    EXPECT_EQ(LSOpenFromRefSpec(&spec, nullptr), kLSUnknownErr);
}
