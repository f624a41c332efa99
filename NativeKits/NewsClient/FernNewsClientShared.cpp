// FernNewsClient::Shared: the class interface, each call on the shared instance.
#include "NativeKits/NewsClient/FernNewsClient.h"

#include "NativeKits/NewsClient/FNClientDatabase.h"
#include "NativeKits/NewsClient/FNExceptionGuard.h"
#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNNativeCreative.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/SharedURLCache.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"

#include <stdexcept>

namespace
{
// 2 MiB in memory (2 * 1024 * 1024) and 100 MiB on disk (100 * 1024 * 1024).
constexpr uint64_t kURLCacheMemoryBytes = 2097152;
constexpr uint64_t kURLCacheDiskBytes = 104857600;

// The integer value of a notification's campaign id: a number or a text's leading number. A
// member that answers no integer value (an object, an array) is a fault of the payload.
int32_t CampaignIdOf(const nlohmann::json& member)
{
    // The throw ends in the guard of launchedWithNotification, which then answers false with the
    // pending campaign id unchanged.
    if (!member.is_number() && !member.is_string() && !member.is_boolean() && !member.is_null())
        throw std::invalid_argument(
            "\"campaign_id\" of type " + std::string(member.type_name()) + " has no integer value");
    return int32_t(FNIntegerValue(&member));
}
} // namespace

void FernNewsClient::Shared::startSession(ViewController* viewController)
{
    // The instance makes the same check, but testing here as well keeps a running session from
    // installing the cache and tidying the videos again.
    if (instance().sessionStarted())
        return;
    InstallSharedURLCache(kURLCacheMemoryBytes, kURLCacheDiskBytes);
    instance().startSession(viewController);
    // The tidying runs off the main thread and captures nothing, so it does not depend on the
    // client. It has a guard of its own because the caller's code has moved on by the time it
    // runs.
    DispatchToBackgroundQueue(
        []
        {
            FNGuarded("[FernNews] encountered exception while cleaning video cache: %s",
                [] { FNVideoCreative::tidyVideoCacheDirectory(); });
        });
}

void FernNewsClient::Shared::changeViewController(ViewController* viewController)
{
    // The pointer is kept but not owned: the host has to replace it before the controller is
    // destroyed.
    instance().changeViewControllerTo(viewController);
}

void FernNewsClient::Shared::setDelegate(std::shared_ptr<FernNewsClientDelegate> delegate)
{
    instance().setDelegate(std::move(delegate));
}

void FernNewsClient::Shared::setNotificationToken(const std::string& bytes)
{
    instance().setNotificationToken(bytes);
}

std::optional<std::string> FernNewsClient::Shared::notificationToken()
{
    // instance() is called inside the guard because its first use loads the database. An empty
    // result can mean either no token or a failed load.
    return FNGuarded("[FernNews] couldn't load push token from database: %s", std::optional<std::string>(),
        [] { return instance().database().user().notificationToken(); });
}

bool FernNewsClient::Shared::launchedWithNotification(const nlohmann::json& notification)
{
    return FNGuarded("[FernNews] couldn't parse push notification: %s", false,
        [&]
        {
            if (!notification.is_object())
                throw std::invalid_argument(
                    "the notification is a " + std::string(notification.type_name()) + ", not a dictionary");
            const auto found = notification.find("campaign_id");
            // A notification without a campaign id is not taken as one for this client, and the
            // badge is left alone.
            if (found == notification.end())
                return false;
            // Replaces an id still pending, so the latest notification wins. Reading the id comes
            // before clearing the badge, so a bad payload leaves the badge as it was.
            instance().setPushCampaignId(CampaignIdOf(*found));
            clearApplicationIconBadge();
            return true;
        });
}

void FernNewsClient::Shared::clearApplicationIconBadge()
{
    // Through 1, so that the change to 0 is a change even when the number is 0 already.
    SetApplicationIconBadgeNumber(1);
    SetApplicationIconBadgeNumber(0);
}

int32_t FernNewsClient::Shared::availableCampaignCount()
{
    return instance().availableCampaignCount();
}

bool FernNewsClient::Shared::hasPendingCreative()
{
    return instance().hasPendingCreative(kFNUnknownCreative, false);
}

bool FernNewsClient::Shared::hasPendingCreativeExplicit(bool explicitRequest)
{
    return instance().hasPendingCreative(kFNUnknownCreative, explicitRequest);
}

bool FernNewsClient::Shared::hasPendingCreative(uint64_t creativeType)
{
    // A bool would convert silently to the type: hasPendingCreative(true) asks for creative type
    // 1. Callers with a flag use hasPendingCreativeExplicit.
    return instance().hasPendingCreative(creativeType, false);
}

bool FernNewsClient::Shared::hasPendingCreative(uint64_t creativeType, bool explicitRequest)
{
    return instance().hasPendingCreative(creativeType, explicitRequest);
}

bool FernNewsClient::Shared::hasPushCampaign()
{
    return instance().hasPushCampaign();
}

bool FernNewsClient::Shared::showPushCampaign()
{
    // Needs the id from launchedWithNotification and the campaigns from a session answer; until
    // both are there it returns false.
    return instance().showPushCampaign();
}

void FernNewsClient::Shared::showCreative()
{
    // Not explicit, so a persistent creative that was already viewed is not shown again.
    instance().showCreativeExplicit(false);
}

void FernNewsClient::Shared::showCreativeExplicit(bool explicitRequest)
{
    instance().showCreativeExplicit(explicitRequest);
}

std::shared_ptr<FNNativeCreative> FernNewsClient::Shared::getNativeCreative()
{
    return instance().getNativeCreative();
}

std::shared_ptr<FNNativeCreative> FernNewsClient::Shared::getNativeCreative(bool explicitRequest)
{
    return instance().getNativeCreative(explicitRequest);
}

void FernNewsClient::Shared::showMoreGames()
{
    instance().showMoreGames();
}

std::optional<std::string> FernNewsClient::Shared::getSupportIdentifier()
{
    return instance().getSupportIdentifier();
}

std::vector<std::shared_ptr<FNSupportResponse>> FernNewsClient::Shared::getSupportResponses()
{
    // Copies the list but shares its elements, so a caller can acknowledge responses while looping
    // over the copy.
    return instance().getSupportResponses();
}

void FernNewsClient::Shared::acknowledgeSupportResponse(const std::shared_ptr<FNSupportResponse>& response)
{
    // Pass a pointer obtained from getSupportResponses: an equal object made by the caller is
    // posted but removes nothing from the list.
    instance().acknowledgeSupportResponse(response);
}
