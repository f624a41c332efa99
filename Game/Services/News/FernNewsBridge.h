#pragma once

#include "Game/Services/News/NewsCallbacks.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/iOS/RemoteNotification.h"

#include <cstdint>

namespace Game
{
// The game's way to the news client: static wrappers of the client's native entries, its two
// notifications as script events, and the digest of push notifications that carry a campaign.
// No instance state. Main thread.
struct FernNewsBridge : RadirEngine::MonoBehaviour
{
    // The user-info key of a news push notification: the campaign's id, a boxed 32-bit integer.
    static constexpr const char* kNewsCampaignKey = "fn_campaign_id";

    static inline ShowCallback* WillShowCreative = nullptr;
    static inline DismissCallback* DidDismissCreative = nullptr;
    // The handlers handed to the native side, kept here for the process's life: the native side
    // only holds their function pointers.
    static inline ShowCallback* showHandler = nullptr;
    static inline DismissCallback* dismissHandler = nullptr;

    static void add_WillShowCreative(ShowCallback* handler);
    static void remove_WillShowCreative(ShowCallback* handler);
    static void add_DidDismissCreative(DismissCallback* handler);
    static void remove_DidDismissCreative(DismissCallback* handler);

    // Over the root view controller.
    static void StartSession();
    static void StartSessionWithViewController(void* viewController);
    static bool IsNewsNotification(RadirEngine::iOS::RemoteNotification* notification);
    static void HandleRemoteNotification(RadirEngine::iOS::RemoteNotification* notification);
    static void SetPushToken(managed::ArrayOf<uint8_t>* token);
    static void OnWillShowCreative(bool muteAudio);
    static void OnDidDismissCreative(bool positiveActionTaken);

    static void ShowCreative();
    static void ShowCreativeExplicit(bool explicitRequest);
    static void ShowMoreGames();
    static bool ShowPushCampaign();
    static managed::String* GetSupportIdentifier();
    static int32_t GetCurrentSupportResponseId();
    static managed::String* GetSupportResponseMessage(int32_t supportId);
    static void AcknowledgeSupportResponse(int32_t supportId);
    static managed::String* GetNativeCreativeJSON();
    static bool HasPendingCreative();
    static bool HasPendingCreativeExplicit(bool explicitRequest);
    static bool HasPushCampaign();
    static int32_t GetAvailableCampaignCount();
    static void NativeCreativeViewedPositive(int32_t creativeId);
    static void NativeCreativeViewedNegative(int32_t creativeId);
    static void ResetCreativeViews();
};
RADIR_MANAGED_TYPE(FernNewsBridge);
} // namespace Game
