/*
 * Passes C calls from the scripts on to the shared news client, turning raw bytes and JSON text
 * into C++ values on the way in and results into allocated text on the way out. Support responses
 * are read as a walk: ask for the current id, fetch the message by that id, then acknowledge to
 * move on. The bridge keeps the walk's position itself, and a session start sends it back to the
 * beginning. Entries that present something first give the client the host's present root view
 * controller.
 */
#include "NativeKits/FNBridge.h"

#include "NativeKits/NativeKitHost.h"
#include "NativeKits/NewsCallbackDelegate.h"
#include "NativeKits/NewsClient/FNLog.h"
#include "NativeKits/NewsClient/FNNativeCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "NativeKits/QViOSRadirKit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace
{
// The responses acknowledged through the bridge since the last session start: the walk's
// position. Main thread.
std::vector<std::shared_ptr<FNSupportResponse>> gAcknowledged;

// Returns the first response, in the client's order, that is not yet acknowledged: with A and B
// listed and A acknowledged, it is B. Responses are compared by object, not by id, so the same id
// in a new object counts as unacknowledged. An empty or finished list gives null.
std::shared_ptr<FNSupportResponse> CurrentSupportResponse()
{
    for (const std::shared_ptr<FNSupportResponse>& response : FernNewsClient::Shared::getSupportResponses())
    {
        if (std::find(gAcknowledged.begin(), gAcknowledged.end(), response) == gAcknowledged.end())
            return response;
    }
    return nullptr;
}

// The cast gives null both for a missing creative and for one of another type, so a call with such
// an id does nothing.
void NativeCreativeViewed(int32_t creativeId, bool positive)
{
    const auto creative
        = std::dynamic_pointer_cast<FNNativeCreative>(FernNewsClient::internal().getCreativeWithId(creativeId));
    if (creative != nullptr)
        creative->viewed(positive);
}
} // namespace

extern "C"
{
    void FNBridgeStartSession(ViewController* viewController, void (*show)(bool), void (*dismiss)(bool))
    {
        // The delegate and the walk are renewed even when the client ignores the start.
        FernNewsClient::Shared::setDelegate(NewsCallbackDelegate::initWithShowCallback(show, dismiss));
        FernNewsClient::Shared::startSession(viewController != nullptr ? viewController : KitRootViewController());
        gAcknowledged.clear();
    }

    void FNBridgeSetPushToken(const void* bytes, int32_t length)
    {
        // Null bytes are accepted only with length 0. That case is not ignored: it sets an empty
        // token.
        if (length < 0 || (bytes == nullptr && length > 0))
            return;
        // The explicit length keeps zero bytes inside the token, which a terminated string would
        // cut off.
        FernNewsClient::Shared::setNotificationToken(
            length == 0 ? std::string() : std::string(static_cast<const char*>(bytes), size_t(length)));
    }

    int32_t FNBridgeAvailableCampaignCount()
    {
        return FernNewsClient::Shared::availableCampaignCount();
    }

    bool FNBridgeHasPendingCreative(bool explicitRequest)
    {
        return FernNewsClient::Shared::hasPendingCreativeExplicit(explicitRequest);
    }

    void FNBridgeShowCreative(bool explicitRequest)
    {
        // The root view controller can have changed since the session started, so it is looked up
        // again before showing.
        FernNewsClient::Shared::changeViewController(KitRootViewController());
        FernNewsClient::Shared::showCreativeExplicit(explicitRequest);
    }

    void FNBridgeShowMoreGames()
    {
        FernNewsClient::Shared::changeViewController(KitRootViewController());
        FernNewsClient::Shared::showMoreGames();
    }

    void FNBridgeLaunchedWithNotification(const char* json)
    {
        try
        {
            // Null is parsed as empty text, which throws and ends in the log below. Valid JSON of
            // another kind, such as [1], parses but is logged as well and never reaches the
            // client.
            const nlohmann::json notification = nlohmann::json::parse(json != nullptr ? json : "");
            if (notification.is_object())
            {
                FernNewsClient::Shared::launchedWithNotification(notification);
                return;
            }
            FNLog("Error parsing push notification JSON from radir: %s", "the text is not a JSON object");
        }
        catch (const nlohmann::json::exception& error)
        {
            FNLog("Error parsing push notification JSON from radir: %s", error.what());
        }
    }

    bool FNBridgeHasPushCampaign()
    {
        return FernNewsClient::Shared::hasPushCampaign();
    }

    bool FNBridgeShowPushCampaign()
    {
        FernNewsClient::Shared::changeViewController(KitRootViewController());
        return FernNewsClient::Shared::showPushCampaign();
    }

    char* FNBridgeSupportIdentifier()
    {
        // A missing identifier comes back as an empty text, not as null.
        return createUTF8String(FernNewsClient::Shared::getSupportIdentifier().value_or(std::string()));
    }

    int32_t FNBridgeCurrentSupportResponseId()
    {
        const std::shared_ptr<FNSupportResponse> current = CurrentSupportResponse();
        // -1 tells the scripts that no response is left in the walk.
        return current != nullptr ? current->supportId() : -1;
    }

    // Searches the whole list, acknowledged responses included, so a message stays readable after
    // the walk has passed it. An unknown id and a missing or empty message all answer null.
    char* FNBridgeSupportResponseMessage(int32_t supportId)
    {
        for (const std::shared_ptr<FNSupportResponse>& response : FernNewsClient::Shared::getSupportResponses())
        {
            if (response->supportId() != supportId)
                continue;
            if (!response->message() || response->message()->empty())
                return nullptr;
            return createUTF8String(*response->message());
        }
        return nullptr;
    }

    void FNBridgeAcknowledgeSupportResponse()
    {
        const std::shared_ptr<FNSupportResponse> current = CurrentSupportResponse();
        if (current == nullptr)
            return;
        // Keeping the shared pointer, not just an address, holds the response alive, so a later
        // response cannot reuse its address and be taken for an acknowledged one.
        gAcknowledged.push_back(current);
        FernNewsClient::Shared::acknowledgeSupportResponse(current);
    }

    char* FNBridgeNativeCreativeJSON()
    {
        const std::shared_ptr<FNNativeCreative> creative = FernNewsClient::Shared::getNativeCreative();
        if (creative == nullptr)
            return nullptr;
        // The throw below is caught in this same function, so null contents and text that dump
        // rejects, such as invalid UTF-8, share one path: a log line and a null answer. No such
        // exception crosses the C boundary.
        try
        {
            if (creative->contents().is_null())
                throw std::runtime_error("the creative has no contents");
            return createUTF8String(creative->contents().dump());
        }
        catch (const std::exception& error)
        {
            FNLog("Error getting native creative's JSON for RadirIOSBridge: %s", error.what());
            return nullptr;
        }
    }

    void FNBridgeNativeCreativeViewedPositive(int32_t creativeId)
    {
        NativeCreativeViewed(creativeId, true);
    }

    void FNBridgeNativeCreativeViewedNegative(int32_t creativeId)
    {
        NativeCreativeViewed(creativeId, false);
    }

    void FNBridgeResetCreativeViews()
    {
        FernNewsClient::debug().resetCreativeViews();
    }
}
