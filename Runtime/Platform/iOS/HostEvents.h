#pragma once

// Host events meant for scripts are never delivered from a platform callback: the callback sets
// the event's flag and the player loop's host-event step delivers it inside the next frame, once
// however often it was set. Main thread only.
enum HostEvent : int
{
    kHostEventDisplayListChanged,
    kHostEventBannerClicked,
    kHostEventBannerLoaded,
    kHostEventBannerFailedToLoad,
    kHostEventInterstitialLoaded,
    kHostEventInterstitialViewed,
    kHostEventWillResignActive,
    kHostEventDidBecomeActive,
    kHostEventCount,
};

void SetHostEventPending(HostEvent event);
bool IsHostEventPending(HostEvent event);
void ClearHostEvents();

// The deferred on-screen keyboard request, consumed by the frame's keyboard step.
void RequestDeferredKeyboard();
bool TakeDeferredKeyboardRequest();

// Delivers every pending event in the order of HostEvent and clears its flag: the managed
// display and ad events through their static methods, resign and become active as
// "OnApplicationPause" true and false to every active game object.
void DeliverHostEvents();

// Where delivered events go; the defaults reach scripts. Tests record instead.
struct HostEventSinks
{
    void (*invokeStaticScriptMethod)(HostEvent event) = nullptr;
    void (*sendApplicationPause)(bool paused) = nullptr;
};
void SetHostEventSinks(const HostEventSinks& sinks);
HostEventSinks DefaultHostEventSinks();
