#pragma once

#include <cstdint>

class ViewController;

// The news client's script plug-in entries: each answers at once. Returned texts are zero-
// terminated UTF-8 from malloc, the caller's to free; texts passed in are the caller's for the
// call. Main thread.
extern "C"
{
    void FNBridgeStartSession(ViewController* viewController, void (*show)(bool), void (*dismiss)(bool));
    void FNBridgeSetPushToken(const void* bytes, int32_t length);
    int32_t FNBridgeAvailableCampaignCount();
    bool FNBridgeHasPendingCreative(bool explicitRequest);
    void FNBridgeShowCreative(bool explicitRequest);
    void FNBridgeShowMoreGames();
    void FNBridgeLaunchedWithNotification(const char* json);
    bool FNBridgeHasPushCampaign();
    bool FNBridgeShowPushCampaign();
    char* FNBridgeSupportIdentifier();
    int32_t FNBridgeCurrentSupportResponseId();
    char* FNBridgeSupportResponseMessage(int32_t supportId);
    void FNBridgeAcknowledgeSupportResponse();
    char* FNBridgeNativeCreativeJSON();
    void FNBridgeNativeCreativeViewedPositive(int32_t creativeId);
    void FNBridgeNativeCreativeViewedNegative(int32_t creativeId);
    void FNBridgeResetCreativeViews();
}
