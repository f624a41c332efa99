#include "Platform/Ads/AdBannerView.h"
#include "Platform/Ads/AdInterstitial.h"

#include <gtest/gtest.h>

TEST(AdBannerView, SizeThatFitsFollowsTypeAndScreen)
{
    struct Case
    {
        int adType;
        ViewSize within;
        ViewSize expected;
    };
    // The banner rows reach the three heights: 320 by 480 is portrait, 480 by 320 is wider than
    // high and under 400 high, and 768 is the first width that counts as large. The rectangle
    // ignores the space offered.
    const Case cases[] = {
        {kAdTypeBanner, {320, 480}, {320, 50}},
        {kAdTypeBanner, {480, 320}, {480, 32}},
        {kAdTypeBanner, {768, 1024}, {768, 66}},
        {kAdTypeMediumRectangle, {320, 480}, {300, 250}},
        {kAdTypeMediumRectangle, {1024, 768}, {300, 250}},
    };
    for (const Case& c : cases)
    {
        const ViewSize size = AdBannerView(c.adType).SizeThatFits(c.within);
        EXPECT_EQ(size.width, c.expected.width) << c.adType << " in " << c.within.width;
        EXPECT_EQ(size.height, c.expected.height) << c.adType << " in " << c.within.width;
    }
}

TEST(AdBannerView, EventsWithoutDelegateReachNothing)
{
    AdBannerView banner(kAdTypeBanner);
    EXPECT_FALSE(banner.FireActionShouldBegin(false));
    banner.FireActionDidFinish();
    banner.FireDidLoadAd();
    banner.FireDidFailToReceiveAd("offline");
}

TEST(AdInterstitial, RecordsPresentationsAndCountsAds)
{
    // Other tests in the process may have made ads already, so the total is compared with this
    // starting value.
    const int created = AdInterstitial::CreatedCount();
    {
        AdInterstitial ad;
        // This expects that no other interstitial is alive in the process.
        EXPECT_EQ(AdInterstitial::LiveCount(), 1);
        // Just an address to compare; the ad never looks behind the pointer.
        int presenter = 0;
        ad.PresentFromViewController(reinterpret_cast<ViewController*>(&presenter));
        EXPECT_EQ(ad.PresentedFrom(), reinterpret_cast<ViewController*>(&presenter));
        EXPECT_EQ(ad.PresentationCount(), 1);
        EXPECT_FALSE(ad.FireActionShouldBegin(true));
        ad.FireDidFailWithError("none");
        ad.FireDidUnload();
    }
    // The block has ended, so the ad is destroyed: the total keeps it, the live count does not.
    EXPECT_EQ(AdInterstitial::CreatedCount(), created + 1);
    EXPECT_EQ(AdInterstitial::LiveCount(), 0);
}
