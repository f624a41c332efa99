/*
 * Records one showing of a creative, from its start time to its action and length. The ids are
 * copied at construction, so the view does not hold the creative. start() has to run before
 * finish(): otherwise the length would count from the reference date.
 */
#include "NativeKits/NewsClient/FNView.h"

#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNClientDatabase.h"
#include "NativeKits/NewsClient/FNCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/PlatformDate.h"

std::string FNView::stringForAction(uint64_t action)
{
    if (action == kFNViewActionPositive)
        return "positive";
    if (action == kFNViewActionNegative)
        return "negative";
    return "unknown";
}

std::shared_ptr<FNView> FNView::viewForCreative(const FNCreative& creative)
{
    return std::make_shared<FNView>(creative);
}

void FNView::initForCreative(const FNCreative& creative)
{
    const std::shared_ptr<FNCampaign> campaign = creative.campaign();
    _campaignId = campaign != nullptr ? campaign->identifier() : 0;
    _creativeId = creative.identifier();
}

void FNView::start()
{
    startTime = PlatformDateNow();
    FernNewsClient::internal().database().setLastViewTime(startTime);
}

void FNView::finish(uint64_t action)
{
    const double now = PlatformDateNow();
    const double milliseconds = (now - startTime) * 1000.0;
    // A clock set back during the showing gives a negative span, stored as 0; 2.5 seconds are
    // stored as 2500.
    _impressionMilliseconds = milliseconds > 0.0 ? uint64_t(milliseconds) : 0;
    _action = action;
    FernNewsClient::internal().viewCompleted(*this);
    FernNewsClient::internal().database().setLastViewTime(PlatformDateNow());
}
