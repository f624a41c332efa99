#pragma once

#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Tests/GameTestSupport.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/AppKit/PlatformValue.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Runtime/Platform/iOS/HostNotifications.h"

// The news scripts' tests: a fresh news client, no push token, nothing received or scheduled, the
// real clock and no subscribers to the bridge's events.
class NewsScriptTest : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTests::GameTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        FernNewsClient::Shared::setDelegate(nullptr);
        Reset();
        SetPlatformDateNowForTesting(std::nullopt);
        GameTests::GameTest::TearDown();
    }

    static PlatformValue::Ref Key(const char* text) { return PlatformValue::String(text); }

private:
    static void Reset()
    {
        FernNewsClient::ResetSharedInstanceForTesting();
        ResetViewPresentationsForTesting();
        BeginRemoteNotificationRegistration();
        ClearReceivedNotifications();
        ResetPlatformNotifications();
        Game::FernNewsBridge::WillShowCreative = nullptr;
        Game::FernNewsBridge::DidDismissCreative = nullptr;
    }
};
