#pragma once

#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNClientDatabase.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/ImageDownloader.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"
#include "Platform/AppKit/ScheduledTimer.h"
#include "Platform/AppKit/SharedURLCache.h"
#include "Platform/AppKit/Tests/DrainMainQueue.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/UI/StoreProductSheet.h"
#include "Platform/AppKit/UI/ViewAnimation.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/AppKit/UI/ViewPresentation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Records each outcome with whether a screen or alert was still presented when it was reported.
class OutcomeRecorder : public FernNewsClientDelegate
{
public:
    void willShowCreative(FNCreative&, bool) override { }
    void didDismissCreative(FNCreative&, bool positive) override
    {
        outcomes.push_back(std::string(positive ? "positive" : "negative")
            + (GetViewPresentations().empty() ? "" : " while presented"));
    }
    std::vector<std::string> outcomes;
};

// A fresh client for each test: its own player data folder (the user defaults), a fixed clock,
// the device in its default state and no service host. Tests that talk to a server point the
// client at one of their own on 127.0.0.1.
class NewsClientFixture : public testing::Test
{
protected:
    static constexpr double kNow = 500000000.0; // 2016, in seconds since the reference date

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-news-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root + "/player");
        SetPlatformDateNowForTesting(kNow);
        SetBundleInfoString("CFBundleIdentifier", "com.example.runner");
        SetPlatformPreferredLanguages({"en-GB"});
        FernNewsClient::ResetSharedInstanceForTesting();
    }

    void TearDown() override
    {
        // Video lookups end inside the test: a transfer still running at exit would outlive the
        // TLS library's clean-up.
        WaitForBackgroundQueue();
        FernNewsClient::ResetSharedInstanceForTesting();
        RunMainQueue();
        FernNewsClient::SetServiceHost("");
        FernNewsClient::SetServiceSchemeAndPortForTesting("https", std::nullopt);
        SetPlatformDateNowForTesting(std::nullopt);
        SetPlatformSystemVersion("9.3");
        SetPlatformAdvertisingTrackingEnabled(false);
        SetPlatformPreferredLanguages({});
        ClearBundleInfo();
        ClearOpenedURLs();
        ClearPlatformInstalledSchemes();
        ScheduledTimer::InvalidateAll();
        ResetViewPresentationsForTesting();
        ResetViewAnimationsForTesting();
        ResetApplicationInterface();
        ResetSharedURLCacheForTesting();
        StoreProductSheet::ResetForTesting();
        ImageDownloader::Shared().ResetForTesting();
        SetPlayerDataFolder("");
        std::filesystem::remove_all(m_Root);
    }

    void UseServer(int port)
    {
        FernNewsClient::SetServiceHost("127.0.0.1");
        FernNewsClient::SetServiceSchemeAndPortForTesting("http", port);
    }

    static FernNewsClient& Client() { return FernNewsClient::instance(); }

    template<class Condition> static bool DrainUntil(Condition done) { return DrainMainQueueUntil(done); }

    // The stored "user_store" record as JSON (null when absent).
    static nlohmann::json StoredUserRecord()
    {
        PreferenceValue value;
        if (!GetPreferenceValue("user_store", value) || value.object == nullptr)
            return nullptr;
        return nlohmann::json::parse(value.object->text, nullptr, false);
    }

    std::string m_Root;
};
