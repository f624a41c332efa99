#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/iOS/AdEventHandler.h"

namespace RadirEngine::iOS
{
using BannerWasClickedHandler = AdEventHandler<0>;
using BannerWasLoadedHandler = AdEventHandler<1>;
using BannerFailedToLoadHandler = AdEventHandler<2>;
RADIR_MANAGED_TYPE(BannerWasClickedHandler);
RADIR_MANAGED_TYPE(BannerWasLoadedHandler);
RADIR_MANAGED_TYPE(BannerFailedToLoadHandler);

// A banner of the platform's ad framework. The host fires its events through the static Fire
// methods, which pass them to the listeners scripts set.
struct ADBannerView : managed::Object
{
    void* bannerView;

    static inline BannerWasClickedHandler* onBannerWasClicked = nullptr;
    static inline BannerWasLoadedHandler* onBannerWasLoaded = nullptr;
    static inline BannerFailedToLoadHandler* onBannerFailedToLoad = nullptr;

    void Finalize();
    static void FireBannerWasClicked();
    static void FireBannerWasLoaded();
    static void FireBannerFailedToLoad();
    static void Native_DestroyBanner(void* view);
};
RADIR_MANAGED_TYPE(ADBannerView);
} // namespace RadirEngine::iOS
