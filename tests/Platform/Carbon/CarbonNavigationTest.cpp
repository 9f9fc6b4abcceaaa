/*
 * Checks how NavPutFile turns a responder's answer into a reply record and an error code. A test
 * installs a scripted responder, sets its answer, calls NavPutFile and reads the chosen file back
 * from the reply's selection. Without a responder the call ends as a cancelled dialog. The
 * responder is shared state, so it is withdrawn after each test.
 */
#include "Platform/Carbon/INavPutFileResponder.h"
#include "Platform/Carbon/Navigation.h"

#include <cstring>

#include "CarbonTestSupport.h"

namespace
{
class ScriptedResponder : public Carbon::INavPutFileResponder
{
public:
    Carbon::SPutFileAnswer AnswerPutFile(Carbon::SPutFileRequest const& request) override
    {
        requests.push_back(request);
        return answer;
    }
    // Given back for every request until a test replaces it.
    Carbon::SPutFileAnswer answer;
    std::vector<Carbon::SPutFileRequest> requests;
};

class CarbonNavigation : public CarbonTest::TempFolder
{
protected:
    // The responder is a local of the test body and is already gone here, so the pointer must not
    // stay installed.
    void TearDown() override { Carbon::SetNavPutFileResponder(nullptr); }

    NavDialogOptions Options(char const* name)
    {
        NavDialogOptions options;
        EXPECT_EQ(NavGetDefaultDialogOptions(&options), noErr);
        // The name is a Pascal string: a length byte, then the characters without a terminator.
        // "log.txt" stores 7 followed by its 7 characters, and a name may have at most 255.
        options.savedFileName[0] = static_cast<unsigned char>(std::strlen(name));
        std::memcpy(options.savedFileName + 1, name, options.savedFileName[0]);
        return options;
    }
};
} // namespace

TEST_F(CarbonNavigation, WithoutAResponderTheDialogIsCancelled)
{
    NavDialogOptions options = Options("log.txt");
    NavReplyRecord reply;
    EXPECT_EQ(NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', kUnknownType, nullptr), userCanceledErr);
    EXPECT_FALSE(reply.validRecord);
    // A cancelled reply can be disposed of like a filled one.
    EXPECT_EQ(NavDisposeReply(&reply), noErr);
}

TEST_F(CarbonNavigation, TheResponderChoosesTheFile)
{
    ScriptedResponder responder;
    Carbon::SetNavPutFileResponder(&responder);
    // Only this file exists beforehand, which is why the second case alone expects replacing to be
    // set.
    Touch("exists.txt");
    struct Case
    {
        char const* name;
        bool confirmed;
        std::string path;
        OSErr expected;
        bool replacing;
    };
    Case const cases[] = {
        {"new file", true, Path("out.txt"), noErr, false},
        {"existing file", true, Path("exists.txt"), noErr, true},
        {"missing folder", true, Path("none/out.txt"), dirNFErr, false},
        {"cancelled", false, Path("out.txt"), userCanceledErr, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        responder.answer = {c.confirmed, c.path};
        NavDialogOptions options = Options("history.txt");
        NavReplyRecord reply;
        ASSERT_EQ(NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', kUnknownType, nullptr), c.expected);
        EXPECT_EQ(reply.validRecord != 0, c.expected == noErr);
        if (c.expected == noErr)
        {
            EXPECT_EQ(reply.replacing != 0, c.replacing);
            FSSpec spec;
            // Selection items count from 1, and the file comes back as an FSSpec whose path must
            // equal the one answered.
            ASSERT_EQ(AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &spec, sizeof(spec), nullptr),
                      noErr);
            EXPECT_EQ(std::string(spec.path), c.path);
        }
        NavDisposeReply(&reply);
    }
    // The responder was asked in the failing cases too, so the missing folder is found after the
    // answer, not before the question.
    ASSERT_EQ(responder.requests.size(), 4u);
    EXPECT_EQ(responder.requests[0].defaultName, "history.txt");
    EXPECT_EQ(responder.requests[0].fileType, static_cast<OSType>('TEXT'));
    EXPECT_EQ(responder.requests[0].fileCreator, static_cast<OSType>(kUnknownType));
}
