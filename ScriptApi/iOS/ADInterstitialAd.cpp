/*
 * Gives the full-screen ad its script side: two static events coming in from the host and one
 * native view to release. Each Fire method initialises the class before it reads its static
 * handler, and an event without a handler is dropped. Both handlers belong to the class and not to
 * one ad, so setting one replaces the listener for every ad. Finalising the object hands its view
 * back to the host through the internal call.
 */
#include "ScriptApi/iOS/ADInterstitialAd.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

namespace RadirEngine::iOS
{
namespace
{
// Needed before a handler is read, because the host can enter a Fire method before any script has
// used the class.
void EnsureInterstitialStatics()
{
    managed::Exception* exception = nullptr;
    managed::ClassOf<ADInterstitialAd>()->RunStaticConstructor(&exception);
}
} // namespace

void ADInterstitialAd::Finalize()
{
    // The finaliser swallows managed exceptions, so a failed release of the view is not reported.
    try
    {
        Native_DestroyInterstitial(interstitialView);
    }
    catch (const managed::ThrownException&)
    {
    }
}

void ADInterstitialAd::FireInterstitialWasLoaded()
{
    EnsureInterstitialStatics();
    if (onInterstitialWasLoaded != nullptr)
        onInterstitialWasLoaded->Invoke();
}

void ADInterstitialAd::FireInterstitialWasViewed()
{
    EnsureInterstitialStatics();
    if (onInterstitialWasViewed != nullptr)
        onInterstitialWasViewed->Invoke();
}

void ADInterstitialAd::Native_DestroyInterstitial(void* view)
{
    RADIR_INTERNAL_CALL(
        void (*)(void*), "RadirEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)")(view);
}

// The outer class is fixed inside the macro, so it is undefined after its two uses and another ad
// class can define its own.
#define RADIR_AD_HANDLER_CLASS(Type, Name)                                                                            \
    RADIR_MANAGED_CLASS(Type, managed::Object, "", Name)                                                             \
    {                                                                                                                  \
        builder.Sealed().NestedIn<ADInterstitialAd>();                                                                 \
        RADIR_FIELD(function).Private();                                                                               \
        RADIR_FIELD(target).Private();                                                                                 \
        RADIR_METHOD(Invoke);                                                                                          \
    }

RADIR_AD_HANDLER_CLASS(InterstitialWasLoadedHandler, "InterstitialWasLoadedHandler")
RADIR_AD_HANDLER_CLASS(InterstitialWasViewedHandler, "InterstitialWasViewedHandler")
#undef RADIR_AD_HANDLER_CLASS

RADIR_MANAGED_CLASS(ADInterstitialAd, managed::Object, "RadirEngine.iOS", "ADInterstitialAd")
{
    builder.Sealed();
    RADIR_FIELD(interstitialView).Private();
    RADIR_STATIC_FIELD(onInterstitialWasLoaded).Private();
    RADIR_STATIC_FIELD(onInterstitialWasViewed).Private();
    RADIR_METHOD(Finalize).Override().Family();
    // The host finds the Fire methods by name: renaming one here also needs a change on the host's
    // side.
    RADIR_METHOD(FireInterstitialWasLoaded).Private();
    RADIR_METHOD(FireInterstitialWasViewed).Private();
    RADIR_METHOD(Native_DestroyInterstitial).Private();
}
} // namespace RadirEngine::iOS
