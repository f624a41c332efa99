#include "Runtime/Platform/iOS/AdBindings.h"

#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Platform/iOS/ScriptOwnedHostObject.h"

namespace
{
// Both classes hold their host object the same way; a banner's null pointer does nothing too,
// as a script object that never got a banner still reaches its finaliser.
void AddAdInternalCalls()
{
    const void* release = reinterpret_cast<const void*>(&ScriptOwnedHostObject::ReleaseScriptPointer);
    ScriptingAddInternalCall("RadirEngine.iOS.ADBannerView::Native_DestroyBanner", release);
    ScriptingAddInternalCall("RadirEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial", release);
}
} // namespace

void RegisterAdInternalCalls()
{
    AddEngineInternalCallRegistration(&AddAdInternalCalls);
}
