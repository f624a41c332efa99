// FernNewsClient: picking, counting and showing the campaigns' creatives.
#include "NativeKits/NewsClient/FernNewsClient.h"

#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNClientDatabase.h"
#include "NativeKits/NewsClient/FNExceptionGuard.h"
#include "NativeKits/NewsClient/FNImageCreative.h"
#include "NativeKits/NewsClient/FNNativeCreative.h"
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "Platform/AppKit/PlatformDate.h"

namespace
{
// A campaign's creatives of the requested type; any other type asks for all of them.
std::vector<std::shared_ptr<FNCreative>> Candidates(const FNCampaign& campaign, uint64_t creativeType)
{
    // The braces pick vector's range constructor, which copies the pointers as base-class
    // pointers. Both iterators must belong to one container, so the accessors have to return
    // references. The default case includes native creatives, which getCreative filters out.
    switch (creativeType)
    {
    case kFNTextAlertCreative:
        return {campaign.textCreatives().begin(), campaign.textCreatives().end()};
    case kFNImageCreative:
        return {campaign.imageCreatives().begin(), campaign.imageCreatives().end()};
    case kFNVideoCreative:
        return {campaign.videoCreatives().begin(), campaign.videoCreatives().end()};
    case kFNNativeCreative:
        return {campaign.nativeCreatives().begin(), campaign.nativeCreatives().end()};
    default:
        return campaign.allCreatives();
    }
}
} // namespace

// Campaigns are visited last to first. The pick is the last eligible non-persistent creative in
// visiting order, or, when there is none, the first eligible persistent one: a later
// non-persistent creative replaces the pick, a persistent one never does.
std::shared_ptr<FNCreative> FernNewsClient::getCreative(uint64_t creativeType, bool explicitRequest)
{
    const std::optional<double> lastView = database_->user().lastViewTime();
    // With no view stored, elapsed becomes the span between the Unix epoch and the reference date,
    // some 31 years, so ordinary spacing does not hold back the first creative.
    const double elapsed = lastView.has_value() ? PlatformDateNow() - *lastView : kUnixSecondsAtReferenceDate;
    const double gameSeconds = double(gameConfig_.secondsBetweenViews());
    std::shared_ptr<FNCreative> selection;
    for (auto campaign = campaigns_.rbegin(); campaign != campaigns_.rend(); ++campaign)
    {
        // The longer of the two spacings governs. With 60 seconds for the game and 300 for the
        // campaign, a view 200 seconds ago is too soon, and so is one exactly 300 seconds ago.
        const bool tooSoon = elapsed <= gameSeconds || elapsed <= double((*campaign)->secondsBetweenViews());
        for (const std::shared_ptr<FNCreative>& creative : Candidates(**campaign, creativeType))
        {
            if (creativeType != kFNNativeCreative && creative->type() == kFNNativeCreative)
                continue;
            if (tooSoon && !creative->persistent())
                continue;
            if (!creative->isReady())
                continue;
            // A viewed creative comes back only when it is persistent and the request is explicit.
            if (creative->hasBeenViewed() && (!explicitRequest || !creative->persistent()))
                continue;
            // Within a campaign, creatives run front to back. If the first campaign holds N1 and
            // the second holds P1 and N2, with P1 persistent, the visits are P1, N2, N1 and the
            // pick ends as N1.
            if (selection == nullptr || !creative->persistent())
                selection = creative;
        }
    }
    return selection;
}

bool FernNewsClient::hasPendingCreative(uint64_t creativeType, bool explicitRequest)
{
    // Makes the full pick and drops it, marking nothing as viewed. A later show picks again, so
    // the outcome can differ once time has passed.
    return FNGuarded("[FernNews] exception encountered while checking for pending creative: %s", false,
        [&] { return getCreative(creativeType, explicitRequest) != nullptr; });
}

int32_t FernNewsClient::availableCampaignCount()
{
    int32_t count = 0;
    try
    {
        for (const std::shared_ptr<FNCampaign>& campaign : campaigns_)
        {
            for (const std::shared_ptr<FNCreative>& creative : campaign->allCreatives())
            {
                // Readiness and spacing are not checked, so the count can be above zero while
                // hasPendingCreative says false. The break makes it count campaigns: three unseen
                // creatives in one campaign add 1.
                if (creative->type() != kFNNativeCreative && !creative->hasBeenViewed())
                {
                    ++count;
                    break;
                }
            }
        }
    }
    catch (const std::exception& exception)
    {
        FNLog("[FernNews] exception getting campaign count: %s", exception.what());
    }
    catch (...)
    {
        // Of other kinds too: the count reached so far, without a line.
    }
    return count;
}

bool FernNewsClient::showPushCampaign()
{
    return FNGuarded("[FernNews] encountered exception checking push promotions: %s", false,
        [&]
        {
            if (!hasPushCampaign())
                return false;
            std::shared_ptr<FNCampaign> pushed;
            for (const std::shared_ptr<FNCampaign>& campaign : campaigns_)
            {
                if (campaign->identifier() == int64_t(_pushCampaignId))
                {
                    pushed = campaign;
                    break;
                }
            }
            // The pending id is kept, so the call can succeed later, once a session brings the
            // campaign.
            if (pushed == nullptr)
                return false;
            std::shared_ptr<FNCreative> taken;
            // Takes the first ready creative not yet viewed, or the last ready one when all were
            // viewed: viewed, viewed, unseen, unseen gives the third. Spacing between views is not
            // applied.
            for (const std::shared_ptr<FNCreative>& creative : pushed->allCreatives())
            {
                if (creative->type() == kFNNativeCreative || !creative->isReady())
                    continue;
                taken = creative;
                if (!creative->hasBeenViewed())
                    break;
            }
            if (taken == nullptr)
                return false;
            // Cleared before show(), so the campaign is no longer pending while its creative is
            // showing, or if show() throws.
            _pushCampaignId = -1;
            taken->show();
            return true;
        });
}

void FernNewsClient::showCreativeExplicit(bool explicitRequest)
{
    FNGuarded("[FernNews] encountered exception while showing creative: %s",
        [&]
        {
            // The unknown type asks for every kind except native. With nothing eligible, the call
            // does nothing.
            if (const std::shared_ptr<FNCreative> creative = getCreative(kFNUnknownCreative, explicitRequest))
                creative->show();
        });
}

std::shared_ptr<FNNativeCreative> FernNewsClient::getNativeCreative(bool explicitRequest)
{
    // A null pick stays null through the cast.
    return std::dynamic_pointer_cast<FNNativeCreative>(getCreative(kFNNativeCreative, explicitRequest));
}

std::shared_ptr<FNCreative> FernNewsClient::getCreativeWithId(int32_t identifier) const
{
    for (const std::shared_ptr<FNCampaign>& campaign : campaigns_)
    {
        for (const std::shared_ptr<FNCreative>& creative : campaign->allCreatives())
        {
            if (creative->identifier() == int64_t(identifier))
                return creative;
        }
    }
    return nullptr;
}
