/*
 * Passes ad-banner events from the host to script listeners and releases the native banner when
 * the managed object is finalised. An event enters through a static Fire method, which first has
 * the class initialised and then calls the handler held for that event, if there is one. The
 * handlers are static, so all banners share them, and a listener is not told which banner fired.
 * The class descriptions at the end give the runtime the managed names and access of these
 * members.
 */
#include "ScriptApi/iOS/ADBannerView.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

namespace RadirEngine::iOS
{
namespace
{
// Fired from native code, which does not run the class's first-use initialisation.
void EnsureBannerStatics()
{
    // Takes an exception raised by the initialiser; it is not rethrown to the native caller.
    managed::Exception* exception = nullptr;
    managed::ClassOf<ADBannerView>()->RunStaticConstructor(&exception);
}
} // namespace

void ADBannerView::Finalize()
{
    // A managed exception from the destroy call ends here and does not leave the finaliser; other
    // C++ exceptions still pass.
    try
    {
        Native_DestroyBanner(bannerView);
    }
    catch (const managed::ThrownException&)
    {
    }
}

void ADBannerView::FireBannerWasClicked()
{
    EnsureBannerStatics();
    if (onBannerWasClicked != nullptr)
        onBannerWasClicked->Invoke();
}

void ADBannerView::FireBannerWasLoaded()
{
    EnsureBannerStatics();
    if (onBannerWasLoaded != nullptr)
        onBannerWasLoaded->Invoke();
}

void ADBannerView::FireBannerFailedToLoad()
{
    EnsureBannerStatics();
    if (onBannerFailedToLoad != nullptr)
        onBannerFailedToLoad->Invoke();
}

void ADBannerView::Native_DestroyBanner(void* view)
{
    // The text names the managed signature, where void* is System.IntPtr; keep it in step with the
    // function type beside it.
    RADIR_INTERNAL_CALL(void (*)(void*), "RadirEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)")(view);
}

// Each handler is described as a sealed class nested in the banner class, as a C# delegate
// declared inside it would be.
#define RADIR_AD_HANDLER_CLASS(Type, Name)                                                                            \
    RADIR_MANAGED_CLASS(Type, managed::Object, "", Name)                                                             \
    {                                                                                                                  \
        builder.Sealed().NestedIn<ADBannerView>();                                                                     \
        RADIR_FIELD(function).Private();                                                                               \
        RADIR_FIELD(target).Private();                                                                                 \
        RADIR_METHOD(Invoke);                                                                                          \
    }

RADIR_AD_HANDLER_CLASS(BannerWasClickedHandler, "BannerWasClickedHandler")
RADIR_AD_HANDLER_CLASS(BannerWasLoadedHandler, "BannerWasLoadedHandler")
RADIR_AD_HANDLER_CLASS(BannerFailedToLoadHandler, "BannerFailedToLoadHandler")
#undef RADIR_AD_HANDLER_CLASS

RADIR_MANAGED_CLASS(ADBannerView, managed::Object, "RadirEngine.iOS", "ADBannerView")
{
    builder.Sealed();
    RADIR_FIELD(bannerView).Private();
    RADIR_STATIC_FIELD(onBannerWasClicked).Private();
    RADIR_STATIC_FIELD(onBannerWasLoaded).Private();
    RADIR_STATIC_FIELD(onBannerFailedToLoad).Private();
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(FireBannerWasClicked).Private();
    RADIR_METHOD(FireBannerWasLoaded).Private();
    RADIR_METHOD(FireBannerFailedToLoad).Private();
    RADIR_METHOD(Native_DestroyBanner).Private();
}
} // namespace RadirEngine::iOS
