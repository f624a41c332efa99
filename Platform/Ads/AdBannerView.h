#pragma once

#include "Platform/AppKit/UI/View.h"

#include <string>

class AdBannerView;

// Ad types as the framework numbers them.
inline constexpr int kAdTypeBanner = 0;
inline constexpr int kAdTypeMediumRectangle = 1;

// What a banner view tells its delegate.
class AdBannerViewDelegate
{
public:
    virtual ~AdBannerViewDelegate() = default;
    // True lets the ad's action run.
    virtual bool BannerViewActionShouldBegin(AdBannerView* banner, bool willLeaveApplication) = 0;
    virtual void BannerViewActionDidFinish(AdBannerView* banner) = 0;
    virtual void BannerViewDidLoadAd(AdBannerView* banner) = 0;
    virtual void BannerViewDidFailToReceiveAd(AdBannerView* banner, const std::string& localizedDescription) = 0;
};

// A view showing ads of one type. No ad network here: tests fire the events the framework would.
// The delegate is not owned; events with none reach nothing. Main thread only.
class AdBannerView : public View
{
public:
    explicit AdBannerView(int adType)
        : m_AdType(adType)
    {
    }

    int AdType() const { return m_AdType; }
    AdBannerViewDelegate* Delegate() const { return m_Delegate; }
    void SetDelegate(AdBannerViewDelegate* delegate) { m_Delegate = delegate; }

    // The size the banner takes within `size`: a medium rectangle is 300 x 250; a banner spans
    // the width, 66 points high on a screen at least 768 wide, 32 in a short landscape one
    // (under 400 high and wider than high) and 50 otherwise.
    ViewSize SizeThatFits(const ViewSize& size) const;

    // Tests: the framework's events. The action's answer is the delegate's (false without one).
    bool FireActionShouldBegin(bool willLeaveApplication);
    void FireActionDidFinish();
    void FireDidLoadAd();
    void FireDidFailToReceiveAd(const std::string& localizedDescription);

private:
    int m_AdType;
    AdBannerViewDelegate* m_Delegate = nullptr;
};
