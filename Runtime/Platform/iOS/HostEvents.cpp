#include "Runtime/Platform/iOS/HostEvents.h"

#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"

namespace
{
bool gPendingHostEvents[kHostEventCount] = {};
bool gDeferredKeyboardRequested = false;

ScriptingMethodPtr HostEventScriptMethod(HostEvent event)
{
    const CoreScriptingClasses& classes = GetCoreScriptingClasses();
    switch (event)
    {
    case kHostEventDisplayListChanged:
        return classes.fireDisplaysUpdated;
    case kHostEventBannerClicked:
        return classes.fireBannerWasClicked;
    case kHostEventBannerLoaded:
        return classes.fireBannerWasLoaded;
    case kHostEventBannerFailedToLoad:
        return classes.fireBannerFailedToLoad;
    case kHostEventInterstitialLoaded:
        return classes.fireInterstitialWasLoaded;
    case kHostEventInterstitialViewed:
        return classes.fireInterstitialWasViewed;
    default:
        return nullptr;
    }
}

void InvokeHostEventScriptMethod(HostEvent event)
{
    // A script library without the class (no ads, no displays) has nobody to tell.
    if (ScriptingMethodPtr method = HostEventScriptMethod(event))
        InvokeAndLogException(method, nullptr, nullptr);
}

void SendApplicationPauseToGameObjects(bool paused)
{
    MessageArgument argument = MessageArgument::Bool(paused);
    DispatchMessageToAllActiveGameObjects(kApplicationPause, argument);
}

HostEventSinks gHostEventSinks = DefaultHostEventSinks();
} // namespace

void SetHostEventPending(HostEvent event)
{
    gPendingHostEvents[event] = true;
}

bool IsHostEventPending(HostEvent event)
{
    return gPendingHostEvents[event];
}

void ClearHostEvents()
{
    for (bool& pending : gPendingHostEvents)
        pending = false;
    gDeferredKeyboardRequested = false;
}

void RequestDeferredKeyboard()
{
    gDeferredKeyboardRequested = true;
}

bool TakeDeferredKeyboardRequest()
{
    const bool requested = gDeferredKeyboardRequested;
    gDeferredKeyboardRequested = false;
    return requested;
}

void DeliverHostEvents()
{
    for (int index = 0; index < kHostEventCount; ++index)
    {
        if (!gPendingHostEvents[index])
            continue;
        // Cleared first: a handler that raises the event again gets it delivered next frame.
        gPendingHostEvents[index] = false;
        const HostEvent event = HostEvent(index);
        if (event == kHostEventWillResignActive || event == kHostEventDidBecomeActive)
        {
            if (gHostEventSinks.sendApplicationPause != nullptr)
                gHostEventSinks.sendApplicationPause(event == kHostEventWillResignActive);
        }
        else if (gHostEventSinks.invokeStaticScriptMethod != nullptr)
            gHostEventSinks.invokeStaticScriptMethod(event);
    }
}

void SetHostEventSinks(const HostEventSinks& sinks)
{
    gHostEventSinks = sinks;
}

HostEventSinks DefaultHostEventSinks()
{
    HostEventSinks sinks;
    sinks.invokeStaticScriptMethod = &InvokeHostEventScriptMethod;
    sinks.sendApplicationPause = &SendApplicationPauseToGameObjects;
    return sinks;
}
