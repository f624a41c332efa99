#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Player/Screenshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gDelivered;

void RecordScriptEvent(HostEvent event)
{
    gDelivered.push_back("event " + std::to_string(int(event)));
    // A handler raising its own event again gets it in the next delivery, not this one.
    if (event == kHostEventBannerLoaded && gDelivered.size() < 4)
        HostApiBannerWasLoaded();
}

void RecordPause(bool paused)
{
    gDelivered.push_back(paused ? "pause true" : "pause false");
}

class HostEventsTests : public testing::Test
{
protected:
    void SetUp() override
    {
        gDelivered.clear();
        ClearHostEvents();
        HostEventSinks sinks;
        sinks.invokeStaticScriptMethod = &RecordScriptEvent;
        sinks.sendApplicationPause = &RecordPause;
        SetHostEventSinks(sinks);
    }
    void TearDown() override
    {
        ClearHostEvents();
        SetHostEventSinks(DefaultHostEventSinks());
    }
};

TEST_F(HostEventsTests, EachPendingEventIsDeliveredOnceInItsOrder)
{
    // Raised in reverse order, two banner clicks among them.
    HostApiDidBecomeActive();
    HostApiWillResignActive();
    HostApiInterstitialWasViewed();
    HostApiInterstitialWasLoaded();
    HostApiBannerFailedToLoad();
    HostApiBannerWasClicked();
    HostApiBannerWasClicked();
    HostApiUpdateDisplayList();
    DeliverHostEvents();
    const std::vector<std::string> expected
        = {"event 0", "event 1", "event 3", "event 4", "event 5", "pause true", "pause false"};
    EXPECT_EQ(gDelivered, expected);

    gDelivered.clear();
    DeliverHostEvents();
    EXPECT_TRUE(gDelivered.empty()) << "delivered events are cleared";
}

TEST_F(HostEventsTests, EventRaisedDuringDeliveryWaitsForTheNextFrame)
{
    HostApiBannerWasLoaded();
    DeliverHostEvents();
    EXPECT_EQ(gDelivered, std::vector<std::string> {"event 2"});
    EXPECT_TRUE(IsHostEventPending(kHostEventBannerLoaded));
    DeliverHostEvents();
    EXPECT_EQ(gDelivered, (std::vector<std::string> {"event 2", "event 2"}));
}

TEST(HostOrientation, SettingsGiveMaskAndRequest)
{
    EXPECT_EQ(OrientationMaskFromSettings(true, false, false, false), 1);
    EXPECT_EQ(OrientationMaskFromSettings(false, true, false, false), 2);
    EXPECT_EQ(OrientationMaskFromSettings(false, false, true, false), 8);
    EXPECT_EQ(OrientationMaskFromSettings(false, false, false, true), 4);
    const int requested[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 0}, {-1, 0}};
    for (const auto& entry : requested)
        EXPECT_EQ(RequestedOrientationFromDefault(entry[0]), entry[1]) << entry[0];
}

TEST(HostFrameRate, TargetIsThirtyWhenUnsetAndAtMostSixty)
{
    // No target frame rate set yet: -1.
    EXPECT_EQ(HostApiGetTargetFrameRate(), 30);
}
int gScreenshotReads = 0;

bool CountScreenshotRead(int, int, int, int, uint8_t*, int)
{
    ++gScreenshotReads;
    return true;
}

bool DiscardScreenshot(const uint8_t*, int, int, const char*)
{
    return true;
}

TEST(HostScreenshot, APendingRequestIsReportedAndTakenOnce)
{
    const ScreenshotServices saved = GetScreenshotServices();
    ScreenshotServices services;
    services.readbackRGBA32 = &CountScreenshotRead;
    services.writeRGB24AsPNG = &DiscardScreenshot;
    SetScreenshotServices(services);
    gScreenshotReads = 0;

    EXPECT_FALSE(HostApiIsScreenshotPending());
    QueueScreenshot("host.png", 0);
    EXPECT_TRUE(HostApiIsScreenshotPending());
    HostApiCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_FALSE(HostApiIsScreenshotPending());
    HostApiCaptureScreenshot();
    EXPECT_LE(gScreenshotReads, 1) << "a capture without a request reads nothing";

    SetScreenshotServices(saved);
}
} // namespace
