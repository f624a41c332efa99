/*
 * Keeps one full-screen ad loaded, presents it on request and replaces it after use. Show
 * registers for view controller events, which pause the player when the game's view disappears and
 * resume it when the view is about to return. The ad's callbacks raise host events and start the
 * reloads.
 */
#include "Classes/UI/RadirInterstitialAd.h"

#include "Platform/AppKit/MainQueue.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <cstdio>

RadirInterstitialAd::RadirInterstitialAd(std::shared_ptr<ViewController> controller, bool autoReload)
    : _presentController(std::move(controller))
    , _autoReload(autoReload)
    , m_Self(std::make_shared<RadirInterstitialAd*>(this))
{
    m_Listener.viewDidDisappear = [this](const Notification& n) { ViewDidDisappear(n); };
    m_Listener.viewWillAppear = [this](const Notification& n) { ViewWillAppear(n); };
    _loadAD();
}

RadirInterstitialAd::~RadirInterstitialAd()
{
    // Once this is gone, a reload still waiting in the main queue finds nothing and does nothing.
    m_Self.reset();
    UnregisterViewControllerListener(&m_Listener);
    _unloadAD();
}

void RadirInterstitialAd::_loadAD()
{
    _unloadAD();
    _interstitial = std::make_shared<AdInterstitial>();
    _interstitial->SetDelegate(this);
}

void RadirInterstitialAd::_unloadAD()
{
    // Others may still hold the ad, so it must stop calling this object before the reference is
    // dropped.
    if (_interstitial != nullptr)
        _interstitial->SetDelegate(nullptr);
    _interstitial.reset();
}

void RadirInterstitialAd::_handleReloadAD()
{
    _unloadAD();
    if (_autoReload)
        _loadAD();
}

void RadirInterstitialAd::ReloadAD()
{
    _unloadAD();
    _loadAD();
}

void RadirInterstitialAd::Show()
{
    RegisterViewControllerListener(&m_Listener);
    _didShowAd = true;
    if (_interstitial != nullptr)
        _interstitial->PresentFromViewController(_presentController.get());
}

void RadirInterstitialAd::ViewDidDisappear(const Notification&)
{
    HostApiSetPaused(true);
}

void RadirInterstitialAd::ViewWillAppear(const Notification&)
{
    HostApiSetPaused(false);
    // Registration lasts from Show to this event, so other appearances of the view do not touch
    // the pause state.
    UnregisterViewControllerListener(&m_Listener);
}

bool RadirInterstitialAd::InterstitialAdActionShouldBegin(AdInterstitial*, bool)
{
    HostApiInterstitialWasViewed();
    return true;
}

void RadirInterstitialAd::InterstitialAdDidFailWithError(AdInterstitial*, const std::string& localizedDescription)
{
    std::printf("ADInterstitialAd error: %s\n", localizedDescription.c_str());
    // Auto-reload is not consulted here, unlike in _handleReloadAD.
    ReloadAD();
}

void RadirInterstitialAd::InterstitialAdDidLoad(AdInterstitial*)
{
    HostApiInterstitialWasLoaded();
}

void RadirInterstitialAd::InterstitialAdDidUnload(AdInterstitial*)
{
    _handleReloadAD();
}

void RadirInterstitialAd::InterstitialAdActionDidFinish(AdInterstitial*)
{
    // The flag allows one reload for each Show, even if the callback comes again.
    if (!_didShowAd)
        return;
    _didShowAd = false;
    // Reloading directly would drop this object's reference to the ad while the ad's own callback
    // is still running, so the work is posted. The weak pointer covers the object being freed
    // first.
    DispatchToMainQueue(
        [self = std::weak_ptr<RadirInterstitialAd*>(m_Self)]
        {
            if (const std::shared_ptr<RadirInterstitialAd*> alive = self.lock())
                (*alive)->_handleReloadAD();
        });
}
