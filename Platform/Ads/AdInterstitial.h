#pragma once

#include <string>

class AdInterstitial;
class ViewController;

// What a full-screen ad tells its delegate.
class AdInterstitialDelegate
{
public:
    virtual ~AdInterstitialDelegate() = default;
    // True lets the ad's action run.
    virtual bool InterstitialAdActionShouldBegin(AdInterstitial* ad, bool willLeaveApplication) = 0;
    virtual void InterstitialAdDidFailWithError(AdInterstitial* ad, const std::string& localizedDescription) = 0;
    virtual void InterstitialAdDidLoad(AdInterstitial* ad) = 0;
    virtual void InterstitialAdDidUnload(AdInterstitial* ad) = 0;
    virtual void InterstitialAdActionDidFinish(AdInterstitial* ad) = 0;
};

// A full-screen ad, presented from a view controller. No ad network here: the ad records its
// presentations and tests fire the framework's events. The delegate is not owned; events with
// none reach nothing. Main thread only.
class AdInterstitial
{
public:
    AdInterstitial();
    ~AdInterstitial();
    AdInterstitial(const AdInterstitial&) = delete;
    AdInterstitial& operator=(const AdInterstitial&) = delete;

    AdInterstitialDelegate* Delegate() const { return m_Delegate; }
    void SetDelegate(AdInterstitialDelegate* delegate) { m_Delegate = delegate; }

    void PresentFromViewController(ViewController* controller);
    ViewController* PresentedFrom() const { return m_PresentedFrom; }
    int PresentationCount() const { return m_Presentations; }

    // Tests: the framework's events. The action's answer is the delegate's (false without one).
    bool FireActionShouldBegin(bool willLeaveApplication);
    void FireDidFailWithError(const std::string& localizedDescription);
    void FireDidLoad();
    void FireDidUnload();
    void FireActionDidFinish();

    // Tests: how many ads were made, and how many are alive.
    static int CreatedCount();
    static int LiveCount();

private:
    AdInterstitialDelegate* m_Delegate = nullptr;
    ViewController* m_PresentedFrom = nullptr;
    int m_Presentations = 0;
};
