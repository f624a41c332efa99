#pragma once

#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Platform/Ads/AdInterstitial.h"
#include "Runtime/Platform/iOS/ScriptOwnedHostObject.h"

#include <memory>

class ViewController;

// A full-screen ad presented over the game from a view controller. It loads an ad at once; after
// the ad's action finishes or the ad unloads it loads a new one only with auto-reload, after a
// failure always. The player is paused while the ad covers the game's view. Its events reach
// scripts through the host events. Main thread only.
class RadirInterstitialAd : public ScriptOwnedHostObject, public AdInterstitialDelegate
{
public:
    RadirInterstitialAd(std::shared_ptr<ViewController> controller, bool autoReload);
    ~RadirInterstitialAd() override;
    RadirInterstitialAd(const RadirInterstitialAd&) = delete;
    RadirInterstitialAd& operator=(const RadirInterstitialAd&) = delete;

    // Shared: the framework may hold an ad on screen after its owner let go.
    const std::shared_ptr<AdInterstitial>& GetInterstitial() const { return _interstitial; }

    void ReloadAD();
    void Show();

    void ViewDidDisappear(const Notification& notification);
    void ViewWillAppear(const Notification& notification);

    bool InterstitialAdActionShouldBegin(AdInterstitial* ad, bool willLeaveApplication) override;
    void InterstitialAdDidFailWithError(AdInterstitial* ad, const std::string& localizedDescription) override;
    void InterstitialAdDidLoad(AdInterstitial* ad) override;
    void InterstitialAdDidUnload(AdInterstitial* ad) override;
    void InterstitialAdActionDidFinish(AdInterstitial* ad) override;

private:
    void _loadAD();
    void _unloadAD();
    void _handleReloadAD();

    std::shared_ptr<AdInterstitial> _interstitial;
    std::shared_ptr<ViewController> _presentController;
    bool _autoReload = false;
    bool _didShowAd = false;
    RadirViewControllerListener m_Listener;
    // Work posted to the main queue finds the object through this, gone once it is freed.
    std::shared_ptr<RadirInterstitialAd*> m_Self;
};
