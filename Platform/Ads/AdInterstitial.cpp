/*
 * Stands in for a full-screen ad: it notes who presented it and how often, and forwards fired
 * events to the delegate if there is one. Two counters shared by all ads follow construction and
 * destruction.
 */
#include "Platform/Ads/AdInterstitial.h"

namespace
{
// This count never goes down, so callers compare it with an earlier reading.
int gCreatedInterstitials = 0;
int gLiveInterstitials = 0;
} // namespace

AdInterstitial::AdInterstitial()
{
    ++gCreatedInterstitials;
    ++gLiveInterstitials;
}

AdInterstitial::~AdInterstitial()
{
    --gLiveInterstitials;
}

void AdInterstitial::PresentFromViewController(ViewController* controller)
{
    // The controller is stored but not used, and a later presentation replaces it.
    m_PresentedFrom = controller;
    ++m_Presentations;
}

bool AdInterstitial::FireActionShouldBegin(bool willLeaveApplication)
{
    return m_Delegate != nullptr && m_Delegate->InterstitialAdActionShouldBegin(this, willLeaveApplication);
}

void AdInterstitial::FireDidFailWithError(const std::string& localizedDescription)
{
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidFailWithError(this, localizedDescription);
}

void AdInterstitial::FireDidLoad()
{
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidLoad(this);
}

void AdInterstitial::FireDidUnload()
{
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidUnload(this);
}

void AdInterstitial::FireActionDidFinish()
{
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdActionDidFinish(this);
}

int AdInterstitial::CreatedCount()
{
    return gCreatedInterstitials;
}

int AdInterstitial::LiveCount()
{
    return gLiveInterstitials;
}
