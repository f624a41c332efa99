#pragma once

#include "Game/Services/News/FernNewsBridge.h"
#include "Game/Tests/GameTestSupport.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/AppKit/PlatformValue.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Runtime/Platform/iOS/HostNotifications.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The news scripts' tests: a fresh news client, no push token, nothing received or scheduled, the
// real clock and no subscribers to the bridge's events. The client keeps its user (the push token
// with it) in the preferences: each test has a player data folder of its own, so that it does not
// read the user an earlier test stored.
class NewsScriptTest : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTests::GameTest::SetUp();
        m_SavedFolder = GetPlayerDataFolder();
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-news-scripts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        SetPlayerDataFolder(m_Folder);
        Reset();
    }
    void TearDown() override
    {
        // A session's video cache tidy runs on the background queue and makes the cache folder in
        // this test's data folder: it ends before the folder goes, and the next test's cache is
        // looked up in its own folder.
        WaitForBackgroundQueue();
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        FernNewsClient::Shared::setDelegate(nullptr);
        Reset();
        SetPlatformDateNowForTesting(std::nullopt);
        SetPlayerDataFolder(m_SavedFolder);
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
        GameTests::GameTest::TearDown();
    }

    static PlatformValue::Ref Key(const char* text) { return PlatformValue::String(text); }

private:
    std::string m_SavedFolder;
    std::string m_Folder;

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
