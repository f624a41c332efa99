/*
 * Drives the C-style bridge entries against a local news server and checks the texts, ids and
 * callbacks they hand back. The fixture scripts one session answer, installs a host with its own
 * root controller, and undoes this afterwards. Most tests start a session first and wait on the
 * main queue until the client reports it started, since the answer arrives asynchronously.
 * Callbacks write into one shared list, which set-up empties, so a test compares the whole
 * sequence of calls.
 */
#include "NativeKits/FNBridge.h"
#include "NativeKits/NativeKitHost.h"
#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/Tests/NewsServerFixture.h"

#include <cstdlib>
#include <vector>

namespace
{
// The bridge takes plain function pointers, which cannot capture a fixture, so the record lives at
// namespace scope.
std::vector<std::string> gCalls;
ViewController gRootController;

// ShowA and ShowB differ just in the name they record, which tells which registration the bridge
// is using.
void ShowA(bool mute)
{
    gCalls.push_back(std::string("showA ") + (mute ? "mute" : "sound"));
}
void ShowB(bool mute)
{
    gCalls.push_back(std::string("showB ") + (mute ? "mute" : "sound"));
}
void Dismiss(bool positive)
{
    gCalls.push_back(std::string("dismiss ") + (positive ? "positive" : "negative"));
}

// The bridge over a news service on 127.0.0.1 with two support responses, one not ASCII; the
// host's root view controller is a controller of the test's own.
class FNBridgeTest : public NewsServerFixture
{
protected:
    void SetUp() override
    {
        NewsServerFixture::SetUp();
        // One campaign with native creative 9, and three support responses in the order 3, 4, 6;
        // the last has an empty message to cover that case.
        Answer("/session/",
            R"({"campaigns": [{"id": 5, "natives": [{"id": 9, "type": "native_creative", "data": {"title": "Play"}}]}],
            "id": "user-7", "support_id": "S-1",
            "support_responses": [{"id": 3, "message": "Fixed!"}, {"id": 4, "message": "Réparé ✓ 修好了"},
                {"id": 6, "message": ""}]})");
        NativeKitHost host;
        host.rootViewController = [] { return &gRootController; };
        SetNativeKitHost(host);
        gCalls.clear();
    }
    void TearDown() override
    {
        // The delegate and the host outlive a single test, so both are reset before the base
        // fixture takes its server down.
        FernNewsClient::Shared::setDelegate(nullptr);
        SetNativeKitHost(NativeKitHost {});
        NewsServerFixture::TearDown();
    }

    void StartSession(void (*show)(bool))
    {
        FNBridgeStartSession(nullptr, show, &Dismiss);
        // A failed assertion here leaves this helper but not the calling test, which then runs on
        // and fails at its own checks.
        ASSERT_TRUE(DrainUntil([] { return Client().sessionStarted(); }));
    }

    // The entry's text, freed; "(null)" for none.
    static std::string Taken(char* text)
    {
        // The text is copied before it is freed. The caller owns what the entries return, so each
        // result goes through here once; null is fine for free.
        const std::string copy = text != nullptr ? text : "(null)";
        std::free(text);
        return copy;
    }
};

TEST_F(FNBridgeTest, SupportResponsesAreWalkedInOrder)
{
    EXPECT_EQ(Taken(FNBridgeSupportIdentifier()), "") << "before a session: empty, not null";
    EXPECT_EQ(FNBridgeCurrentSupportResponseId(), -1);
    FNBridgeAcknowledgeSupportResponse(); // nothing to acknowledge
    StartSession(&ShowA);
    EXPECT_EQ(Client().viewController(), &gRootController) << "no controller given: the root one";
    EXPECT_EQ(Taken(FNBridgeSupportIdentifier()), "S-1");

    std::vector<std::string> walked;
    // Acknowledging is what moves the walk on, and -1 ends it. The limit of five stops the loop if
    // the id did not advance, so the test fails instead of hanging.
    for (int32_t id = FNBridgeCurrentSupportResponseId(); id != -1 && walked.size() < 5;
         id = FNBridgeCurrentSupportResponseId())
    {
        walked.push_back(std::to_string(id) + " " + Taken(FNBridgeSupportResponseMessage(id)));
        FNBridgeAcknowledgeSupportResponse();
    }
    // Response 6 still takes its turn in the walk, but its empty message comes back as null.
    EXPECT_EQ(walked, (std::vector<std::string> {"3 Fixed!", "4 Réparé ✓ 修好了", "6 (null)"}));
    EXPECT_EQ(FNBridgeCurrentSupportResponseId(), -1);
    EXPECT_EQ(Taken(FNBridgeSupportResponseMessage(3)), "(null)") << "acknowledged: no longer held";
    EXPECT_EQ(Taken(FNBridgeSupportResponseMessage(77)), "(null)");
}

TEST_F(FNBridgeTest, EachStartReplacesTheCallbacksEvenWhenTheClientIgnoresIt)
{
    StartSession(&ShowA);
    const size_t sessions = RequestsTo("/session/").size();
    FNBridgeStartSession(nullptr, &ShowB, &Dismiss);
    RunMainQueue();
    EXPECT_EQ(RequestsTo("/session/").size(), sessions) << "within 120 s the client ignores the start";
    // The session was started with ShowA, yet the whole record names ShowB: the second start
    // swapped the callbacks although it sent no request.
    FNBridgeNativeCreativeViewedPositive(9);
    FNBridgeNativeCreativeViewedPositive(12345); // no such creative: nothing
    EXPECT_EQ(gCalls, (std::vector<std::string> {"showB sound", "dismiss positive"}));

    gCalls.clear();
    FNBridgeStartSession(nullptr, nullptr, nullptr);
    FNBridgeNativeCreativeViewedNegative(9);
    EXPECT_TRUE(gCalls.empty()) << "null callbacks drop the notifications";
}

TEST_F(FNBridgeTest, NativeCreativeJsonAndNotifications)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(FNBridgeNativeCreativeJSON(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no pending creative: null, silently";
    StartSession(&ShowA);
    EXPECT_EQ(Taken(FNBridgeNativeCreativeJSON()), R"({"title":"Play"})");

    testing::internal::CaptureStderr();
    // Three ways to be refused: JSON cut short, valid JSON that is an array and not a dictionary,
    // and null. Each must log one line.
    FNBridgeLaunchedWithNotification("{\"campaign_id\": 5");
    FNBridgeLaunchedWithNotification("[5]");
    FNBridgeLaunchedWithNotification(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(FNBridgeHasPushCampaign()) << "bad notifications are dropped";
    size_t lines = 0;
    for (size_t at = log.find("Error parsing push notification JSON from radir: "); at != std::string::npos;
         at = log.find("Error parsing push notification JSON from radir: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << log;
    FNBridgeLaunchedWithNotification(R"({"campaign_id": 5, "aps": {"alert": "New!"}})");
    EXPECT_TRUE(FNBridgeHasPushCampaign());
}

TEST_F(FNBridgeTest, PushTokensAreCopiedAndBadLengthsIgnored)
{
    const unsigned char token[] = {0xde, 0xad, 0x00, 0xef};
    FNBridgeSetPushToken(token, 4);
    // Two lower-case hex digits per byte: the zero byte gives "00" and does not end the token.
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), std::string("dead00ef"));
    // Null bytes with a length, then a negative length: both must leave the earlier token in
    // place.
    FNBridgeSetPushToken(nullptr, 16);
    FNBridgeSetPushToken(token, -1);
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), std::string("dead00ef"));
}
} // namespace
