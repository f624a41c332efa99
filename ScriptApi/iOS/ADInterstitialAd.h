#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/iOS/AdEventHandler.h"

namespace RadirEngine::iOS
{
using InterstitialWasLoadedHandler = AdEventHandler<10>;
using InterstitialWasViewedHandler = AdEventHandler<11>;
RADIR_MANAGED_TYPE(InterstitialWasLoadedHandler);
RADIR_MANAGED_TYPE(InterstitialWasViewedHandler);

// A full-screen ad of the platform's ad framework; the host fires its events by name.
struct ADInterstitialAd : managed::Object
{
    void* interstitialView;

    static inline InterstitialWasLoadedHandler* onInterstitialWasLoaded = nullptr;
    static inline InterstitialWasViewedHandler* onInterstitialWasViewed = nullptr;

    void Finalize();
    static void FireInterstitialWasLoaded();
    static void FireInterstitialWasViewed();
    static void Native_DestroyInterstitial(void* view);
};
RADIR_MANAGED_TYPE(ADInterstitialAd);
} // namespace RadirEngine::iOS
