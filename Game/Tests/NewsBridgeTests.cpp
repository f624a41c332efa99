/*
 * Checks the bridge between scripts and the native news client in both directions. Native delegate
 * calls must come out as script events, and notifications, push tokens and support queries from
 * scripts must reach the client. Event cases subscribe, start a session, empty GameLog and only
 * then call the client's delegate, so the log holds just what those calls caused. Events and
 * client state are static, so cases clear or reset what would mislead a later check.
 */
#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/NewsScriptTest.h"
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/PlatformValue.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/iOS/NotificationServices.h"

#include <gc.h>

#include <cstring>
#include <string>
#include <thread>

using Game::FernNewsBridge;
using GameTests::GameLog;
using GameTests::PlayListener;
using RadirEngine::iOS::NotificationServices;
using RadirEngine::iOS::RemoteNotification;

namespace
{
class NewsBridge : public NewsScriptTest
{
protected:
    // The notification the host received last, as scripts read it.
    static RemoteNotification* Received(const PlatformValue::Ref& payload)
    {
        // Cleared first, so that index 0 is the notification just received and not an older one.
        ClearRemoteNotifications();
        HostApiReceivedRemoteNotification(payload);
        return NotificationServices::GetRemoteNotification(0);
    }
};

TEST_F(NewsBridge, ClientNotificationsRaiseTheEventsAfterACollection)
{
    FernNewsBridge::add_WillShowCreative(PlayListener::Handler<Game::ShowCallback>("show", "OnFlag", 1));
    FernNewsBridge::add_DidDismissCreative(PlayListener::Handler<Game::DismissCallback>("dismiss", "OnFlag", 1));
    FernNewsBridge::StartSession();
    GameLog().clear();
    // The native side holds only function pointers: the handlers must outlive a collection.
    GC_gcollect();
    const auto creative = FNTextCreative::creativeWithDictionary({{"id", 1}, {"type", "textalert_creative"}});
    const std::shared_ptr<FernNewsClientDelegate> delegate = FernNewsClient::internal().delegate();
    ASSERT_NE(delegate, nullptr);
    delegate->willShowCreative(*creative, true);
    delegate->didDismissCreative(*creative, false);
    // Each entry is the handler's label and its flag as 1 or 0, in the order of the calls: true
    // for show gives "show:1".
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"show:1", "dismiss:0"}));

    // Without subscribers nothing is raised; a handler of the other type is refused.
    FernNewsBridge::WillShowCreative = nullptr;
    delegate->willShowCreative(*creative, false);
    // Still the two entries from above, so the call without a subscriber logged nothing and did
    // not fail.
    EXPECT_EQ(GameLog().size(), 2u);
    // The reinterpret_cast gets the wrong handler type past the C++ compiler, which leaves the
    // refusal to the type check made at run time.
    const auto raised = ScriptApiTests::CatchManaged(
        []
        {
            FernNewsBridge::add_WillShowCreative(reinterpret_cast<Game::ShowCallback*>(
                PlayListener::Handler<Game::DismissCallback>("wrong", "OnFlag", 1)));
        });
    EXPECT_EQ(raised.className, "System.InvalidCastException");
}

TEST_F(NewsBridge, ANotificationOnAnotherThreadRaisesTheEventAttachedAndLeavesTheThreadDetached)
{
    FernNewsBridge::add_WillShowCreative(PlayListener::Handler<Game::ShowCallback>("show", "OnFlagNotingThread", 1));
    FernNewsBridge::StartSession();
    GameLog().clear();
    const auto creative = FNTextCreative::creativeWithDictionary({{"id", 1}, {"type", "textalert_creative"}});
    const std::shared_ptr<FernNewsClientDelegate> delegate = FernNewsClient::internal().delegate();
    ASSERT_NE(delegate, nullptr);
    // Starts as true, so a false at the end can only have been written by the thread.
    bool attachedAfter = true;
    std::thread native(
        [&]
        {
            // A plain std::thread is unknown to the scripting runtime. The call has to attach it
            // before the handler runs and detach it afterwards.
            delegate->willShowCreative(*creative, true);
            // The record belongs to the calling thread, so it is read here, on the native thread,
            // and not after the join.
            attachedAfter = managed::ThreadRecord::Current() != nullptr;
        });
    // Joining before the checks makes the thread's writes to the log and to attachedAfter visible
    // without a race.
    native.join();
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"show:1 attached"}));
    EXPECT_FALSE(attachedAfter);
    FernNewsBridge::WillShowCreative = nullptr;
}

TEST_F(NewsBridge, NewsNotificationsReachTheClientAndTheLogKeepsTheirValues)
{
    // This payload has no campaign key, so it is no news, and handling it must leave the client
    // without a campaign.
    RemoteNotification* plain = Received(PlatformValue::Dictionary(
        {{Key("aps"), PlatformValue::Dictionary({{Key("alert"), PlatformValue::String("hi")}})},
            {Key("other"), PlatformValue::String("x")}}));
    EXPECT_FALSE(FernNewsBridge::IsNewsNotification(plain));
    FernNewsBridge::HandleRemoteNotification(plain);
    EXPECT_FALSE(FernNewsClient::internal().hasPushCampaign());

    // Both streams are captured, since a value that leaked to either one would count.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RemoteNotification* news = Received(PlatformValue::Dictionary(
        {{Key("aps"), PlatformValue::Dictionary({{Key("alert"), PlatformValue::String("Secret sale")}})},
            {Key(FernNewsBridge::kNewsCampaignKey), PlatformValue::Int(42)},
            {Key("user"), PlatformValue::String("alice@example.com")}}));
    EXPECT_TRUE(FernNewsBridge::IsNewsNotification(news));
    FernNewsBridge::HandleRemoteNotification(news);
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(FernNewsClient::internal().pushCampaignId(), 42);
    // The alert text, the user's entry and the campaign id were all in the payload; the log may
    // tell of the notification but not repeat them.
    for (const char* value : {"Secret sale", "alice@example.com", "42"})
        EXPECT_EQ(printed.find(value), std::string::npos) << value << " reached the log:\n" << printed;
    // The payload has three top-level keys, but aps is not part of the user info, which leaves the
    // campaign key and the user entry.
    EXPECT_NE(printed.find("user info of 2 entries"), std::string::npos) << printed;

    // Outside input of the wrong shape fails as the runtime does, and changes nothing.
    FernNewsClient::internal().setPushCampaignId(-1);
    // The id is the text "42" where a number is expected. It is not parsed; the cast fails and the
    // campaign id stays at the -1 set above.
    RemoteNotification* badId
        = Received(PlatformValue::Dictionary({{Key(FernNewsBridge::kNewsCampaignKey), PlatformValue::String("42")}}));
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { FernNewsBridge::HandleRemoteNotification(badId); }).className,
        "System.InvalidCastException");
    RemoteNotification* bare = Received(PlatformValue::Dictionary(
        {{Key("aps"), PlatformValue::Dictionary({{Key("alert"), PlatformValue::String("hi")}})}}));
    EXPECT_FALSE(FernNewsBridge::IsNewsNotification(bare)) << "an alert alone is no news";
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { FernNewsBridge::IsNewsNotification(nullptr); }).className,
        "System.NullReferenceException");
    // -1 means no campaign, so this shows that none of the failed calls stored anything.
    EXPECT_FALSE(FernNewsClient::internal().hasPushCampaign());
}

TEST_F(NewsBridge, WrappersCarryTextsAndBytesAcross)
{
    // A missing identifier gives an empty text, while a missing creative or message below gives
    // null. Callers have to tell the two conventions apart.
    managed::String* identifier = FernNewsBridge::GetSupportIdentifier();
    ASSERT_NE(identifier, nullptr) << "no identifier yet is the empty text";
    EXPECT_EQ(identifier->ToUTF8(), "");
    EXPECT_EQ(FernNewsBridge::GetNativeCreativeJSON(), nullptr);
    EXPECT_EQ(FernNewsBridge::GetSupportResponseMessage(3), nullptr);
    // -1 is the id reported when no support response is waiting.
    EXPECT_EQ(FernNewsBridge::GetCurrentSupportResponseId(), -1);

    FernNewsBridge::SetPushToken(nullptr);
    EXPECT_FALSE(FernNewsClient::Shared::notificationToken().has_value());
    auto* token = managed::ArrayOf<uint8_t>::New(3);
    // The zero in the middle shows that the length comes from the array and not from a terminator.
    // The byte fe shows that values above 7f are written as two hex digits without a sign.
    std::memcpy(token->Data(), "\x01\x00\xfe", 3);
    FernNewsBridge::SetPushToken(token);
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), "0100fe");
}
} // namespace
