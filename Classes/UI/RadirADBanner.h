#pragma once

#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Platform/Ads/AdBannerView.h"
#include "Runtime/Platform/iOS/ScriptOwnedHostObject.h"

#include <cstdint>
#include <memory>

// A banner ad over the game view, placed by a layout code: -1 manual (the banner's centre is
// the user layout centre); otherwise bits 0-1 the vertical place (0 top, 1 bottom, 2 centre,
// 3 manual) and bits 2-3 the horizontal one (0 left, 1 right, 2 centre, 3 manual). Only the
// medium rectangle (ad type 1) reads both fields; other banners read bit 0 and are centred.
//
//       code 5, type 1           code 5, type 0           code 10, type 1
//     +--------------+         +--------------+         +--------------+
//     |              |         |              |         |     [BB]     |
//     |          [BB]|         |     [BB]     |         |              |
//     +--------------+         +--------------+         +--------------+
//
// A banner that is not showing waits below the parent's bottom edge. It hides while the
// interface rotates. Its events reach scripts through the host events. Main thread only.
class RadirADBanner : public ScriptOwnedHostObject, public AdBannerViewDelegate
{
public:
    struct Point
    {
        double x = 0.0, y = 0.0;
    };

    // The banner joins the parent, not showing; ad type 0 without one.
    RadirADBanner(View* parent, int32_t layout, int adType = kAdTypeBanner);
    ~RadirADBanner() override;
    RadirADBanner(const RadirADBanner&) = delete;
    RadirADBanner& operator=(const RadirADBanner&) = delete;

    AdBannerView* GetView() const { return _view.get(); }
    bool AdVisible() const { return _showingBanner; }

    void LayoutBanner(int32_t layout);
    void PositionForUserLayout(Point center);
    // False moves the banner below the parent rather than hiding it.
    void ShowBanner(bool show);

    void InterfaceWillChangeOrientation(const Notification& notification);
    void InterfaceDidChangeOrientation(const Notification& notification);

    bool BannerViewActionShouldBegin(AdBannerView* banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(AdBannerView* banner) override;
    void BannerViewDidLoadAd(AdBannerView* banner) override;
    void BannerViewDidFailToReceiveAd(AdBannerView* banner, const std::string& localizedDescription) override;

private:
    void InitImpl(View* parent, int32_t layout, int adType);
    void LayoutBannerImpl();
    float LayoutXImpl(const View& parent) const;
    float LayoutYImpl(const View& parent) const;

    // Shared so that the removal posted at destruction can keep the view until it runs.
    std::shared_ptr<AdBannerView> _view;
    Point _userLayoutCenter;
    int32_t _bannerLayout = 0;
    bool _showingBanner = false;
    RadirViewControllerListener m_Listener;
};
