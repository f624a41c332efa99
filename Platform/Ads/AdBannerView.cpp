/*
 * Works out a banner's size from its ad type and the space offered, and passes fired events on to
 * the delegate, if one is set.
 */
#include "Platform/Ads/AdBannerView.h"

ViewSize AdBannerView::SizeThatFits(const ViewSize& size) const
{
    if (m_AdType == kAdTypeMediumRectangle)
        return ViewSize {300.0, 250.0};
    double height = 50.0;
    // Width is tested first, so a 1024 by 300 space gives 66 and not 32. 480 by 320 gives 32, and
    // 320 by 480 gives 50.
    if (size.width >= 768.0)
        height = 66.0;
    else if (size.width > size.height && size.height < 400.0)
        height = 32.0;
    return ViewSize {size.width, height};
}

bool AdBannerView::FireActionShouldBegin(bool willLeaveApplication)
{
    return m_Delegate != nullptr && m_Delegate->BannerViewActionShouldBegin(this, willLeaveApplication);
}

void AdBannerView::FireActionDidFinish()
{
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewActionDidFinish(this);
}

void AdBannerView::FireDidLoadAd()
{
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidLoadAd(this);
}

void AdBannerView::FireDidFailToReceiveAd(const std::string& localizedDescription)
{
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidFailToReceiveAd(this, localizedDescription);
}
