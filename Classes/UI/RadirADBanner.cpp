/*
 * Places a banner ad inside a parent view and passes its events on to the host. The layout code,
 * the user centre and the showing flag are the state; the methods that change them then call
 * LayoutBannerImpl, which recomputes the centre and size from them. Showing and not showing differ
 * by position, while the view's hidden flag serves interface rotation. Ad callbacks pause or
 * resume the player and raise host events.
 */
#include "Classes/UI/RadirADBanner.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <cstdio>

RadirADBanner::RadirADBanner(View* parent, int32_t layout, int adType)
{
    InitImpl(parent, layout, adType);
}

RadirADBanner::~RadirADBanner()
{
    // The listener's callbacks and the view's delegate both point at this object, so they are
    // disconnected before it goes away. The posted block takes over this object's reference to the
    // view, which keeps the view alive until it has left its parent.
    UnregisterViewControllerListener(&m_Listener);
    HostApiDropViewTouchProcessing(_view->TouchSurface());
    _view->SetDelegate(nullptr);
    DispatchToMainQueue([view = std::move(_view)] { view->RemoveFromSuperview(); });
}

void RadirADBanner::InitImpl(View* parent, int32_t layout, int adType)
{
    m_Listener.interfaceWillChangeOrientation = [this](const Notification& n) { InterfaceWillChangeOrientation(n); };
    m_Listener.interfaceDidChangeOrientation = [this](const Notification& n) { InterfaceDidChangeOrientation(n); };
    RegisterViewControllerListener(&m_Listener);

    _view = std::make_shared<AdBannerView>(adType);
    _view->SetContentScaleFactor(Screen::MainScreen()->Scale());
    if (parent != nullptr)
        _view->SetBounds(parent->Bounds());
    _view->SetAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    _view->SetDelegate(this);

    _bannerLayout = layout;
    _showingBanner = false;

    // The view must have its parent before the layout below, which returns at once without a
    // superview.
    if (parent != nullptr)
        parent->AddSubview(_view.get());
    LayoutBannerImpl();
    HostApiSetViewTouchProcessing(_view->TouchSurface(), 1);
}

void RadirADBanner::LayoutBanner(int32_t layout)
{
    _bannerLayout = layout;
    LayoutBannerImpl();
}

void RadirADBanner::PositionForUserLayout(Point center)
{
    _userLayoutCenter = center;
    LayoutBannerImpl();
}

void RadirADBanner::ShowBanner(bool show)
{
    // Needed even when show is false: the banner may still be hidden from a rotation, and from
    // here on its position alone keeps it out of sight.
    _view->SetHidden(false);
    _showingBanner = show;
    LayoutBannerImpl();
}

float RadirADBanner::LayoutXImpl(const View& parent) const
{
    const double parentWidth = parent.Bounds().width;
    const double bannerWidth = _view->Bounds().width;
    const bool mediumRectangle = _view->AdType() == kAdTypeMediumRectangle;
    if (_bannerLayout == -1)
        return float(mediumRectangle ? _userLayoutCenter.x : parentWidth / 2.0);
    if (!mediumRectangle)
        return float(parentWidth / 2.0);
    // Code 5 is binary 0101: bits 2-3 give 1, the right edge. In a parent 1024 wide, a banner 300
    // wide is centred at 1024 - 150 = 874.
    switch ((_bannerLayout >> 2) & 3)
    {
    case 0:
        return float(bannerWidth / 2.0);
    case 1:
        return float(parentWidth - bannerWidth / 2.0);
    case 2:
        return float(parentWidth / 2.0);
    default:
        return float(_userLayoutCenter.x);
    }
}

float RadirADBanner::LayoutYImpl(const View& parent) const
{
    const double parentHeight = parent.Bounds().height;
    const double bannerHeight = _view->Bounds().height;
    // With a parent 480 high and a banner 50 high the centre is 530, so the banner's top edge, at
    // 505, lies below the parent.
    if (!_showingBanner)
        return float(parentHeight + bannerHeight);
    // This must come before the masks: -1 & 1 is 1, which would send a banner of another type to
    // the bottom edge.
    if (_bannerLayout == -1)
        return float(_userLayoutCenter.y);
    const int vertical = _view->AdType() == kAdTypeMediumRectangle ? (_bannerLayout & 3) : (_bannerLayout & 1);
    switch (vertical)
    {
    case 0:
        return float(bannerHeight / 2.0);
    case 1:
        return float(parentHeight - bannerHeight / 2.0);
    case 2:
        return float(parentHeight / 2.0);
    default:
        return float(_userLayoutCenter.y);
    }
}

void RadirADBanner::LayoutBannerImpl()
{
    View* parent = _view->Superview();
    if (parent == nullptr)
        return;
    const float x = LayoutXImpl(*parent);
    const float y = LayoutYImpl(*parent);
    const ViewSize fits = _view->SizeThatFits(ViewSize {parent->Bounds().width, parent->Bounds().height});
    _view->SetCenter(x, y);
    const Rect bounds = _view->Bounds();
    _view->SetBounds(Rect {bounds.x, bounds.y, fits.width, fits.height});
    // The platform keeps a view's centre when its bounds change; the stand-in keeps the origin.
    _view->SetCenter(x, y);
    parent->LayoutSubviews();
}

void RadirADBanner::InterfaceWillChangeOrientation(const Notification&)
{
    _view->SetHidden(true);
}

void RadirADBanner::InterfaceDidChangeOrientation(const Notification&)
{
    // A banner that is not showing stays hidden after the rotation until ShowBanner reveals it.
    // The layout runs in both cases because the parent's size may have changed.
    if (_showingBanner)
        _view->SetHidden(false);
    LayoutBannerImpl();
}

bool RadirADBanner::BannerViewActionShouldBegin(AdBannerView*, bool willLeaveApplication)
{
    // The player is paused here only for an action that stays inside the application. The finish
    // callback resumes it in either case.
    if (!willLeaveApplication)
        HostApiSetPaused(true);
    return true;
}

void RadirADBanner::BannerViewActionDidFinish(AdBannerView*)
{
    HostApiSetPaused(false);
    HostApiBannerWasClicked();
}

void RadirADBanner::BannerViewDidLoadAd(AdBannerView*)
{
    HostApiBannerWasLoaded();
}

void RadirADBanner::BannerViewDidFailToReceiveAd(AdBannerView*, const std::string& localizedDescription)
{
    std::printf("ADBannerView error: %s\n", localizedDescription.c_str());
    // The flag is cleared before the layout so that the banner moves below the parent. A later
    // successful load does not bring it back; that takes ShowBanner(true).
    _showingBanner = false;
    HostApiBannerFailedToLoad();
    LayoutBannerImpl();
}
