/*
 * Turns one campaign's JSON into creatives sorted into a list per kind, and merges those lists
 * back into server order on request. Each element is first reduced to the fields a creative reads,
 * then given the values that come from the campaign or from its position, and only then built.
 * Creatives receive the campaign as a shared pointer, so the campaign must already be owned by one
 * when it is read.
 */
#include "NativeKits/NewsClient/FNCampaign.h"

#include "NativeKits/NewsClient/FNImageCreative.h"
#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNNativeCreative.h"
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Kind selects both the factory and the list type, so one body serves all four kinds. The campaign
// is set before the creative becomes visible in the list.
template<class Kind>
void AppendCreative(std::vector<std::shared_ptr<Kind>>& list, const nlohmann::json& element,
    const std::shared_ptr<FNCampaign>& campaign)
{
    std::shared_ptr<Kind> creative = Kind::creativeWithDictionary(element);
    creative->setCampaign(campaign);
    list.push_back(std::move(creative));
}

// The members a creative reads (the base's, then each kind's): only these are copied from the
// answer, so that nothing else of it is held or walked again.
constexpr const char* kCreativeFields[] = {"id", "type", "branded", "persistent", "positive_action", "positive_text",
    "negative_text", "title", "body", "image_url", "video_url", "data"};

nlohmann::json CreativeFields(const nlohmann::json& element)
{
    nlohmann::json fields = nlohmann::json::object();
    for (const char* key : kCreativeFields)
    {
        // An absent member stays absent in the copy, so the creative sees the same gaps as in the
        // answer.
        if (const nlohmann::json* value = FNMember(element, key))
            fields[key] = *value;
    }
    return fields;
}
} // namespace

std::shared_ptr<FNCampaign> FNCampaign::campaignWithDictionary(const nlohmann::json& dictionary)
{
    // The constructor is private, so make_shared cannot reach it. The shared pointer must exist
    // before initWithDictionary(), because addCreative() calls shared_from_this(), which throws on
    // an object no shared pointer owns.
    std::shared_ptr<FNCampaign> campaign(new FNCampaign());
    campaign->initWithDictionary(dictionary);
    return campaign;
}

void FNCampaign::initWithDictionary(const nlohmann::json& dictionary)
{
    _identifier = FNIntegerValue(FNMember(dictionary, "id"));
    _secondsBetweenViews = FNUnsignedValue(FNMember(dictionary, "seconds_between_views"));
    const nlohmann::json* promoted = FNMember(dictionary, "promoted_game_identifier");
    // An explicit JSON null counts as no promoted game.
    const bool hasPromoted = promoted != nullptr && !promoted->is_null();
    if (const nlohmann::json* creatives = FNMember(dictionary, "creatives");
        creatives != nullptr && creatives->is_array())
    {
        uint64_t position = 0;
        for (const nlohmann::json& element : *creatives)
        {
            // The position advances before any check, so skipped elements leave gaps: in [text, 7,
            // image] the text gets order 0 and the image order 2.
            const uint64_t order = position++;
            if (!element.is_object())
                continue;
            nlohmann::json copy = CreativeFields(element);
            if (hasPromoted)
                copy["promoted_game_identifier"] = *promoted;
            // Set from the loop, as a "server_order" in the answer is not among the copied fields.
            copy["server_order"] = order;
            const uint64_t type = FNCreative::typeFromString(FNTextValue(FNMember(copy, "type")));
            // Elements of an unknown type are dropped here, though they have used up a position.
            if (type != kFNUnknownCreative)
                addCreative(type, copy);
        }
    }
    if (const nlohmann::json* natives = FNMember(dictionary, "natives"); natives != nullptr && natives->is_array())
    {
        for (const nlohmann::json& element : *natives)
        {
            if (!element.is_object())
                continue;
            nlohmann::json copy = CreativeFields(element);
            if (hasPromoted)
                copy["promoted_game_identifier"] = *promoted;
            // Natives take their kind from the list they came in, whatever their "type" says, and
            // get no "server_order".
            addCreative(kFNNativeCreative, copy);
        }
    }
}

void FNCampaign::addCreative(uint64_t type, const nlohmann::json& element)
{
    const std::shared_ptr<FNCampaign> self = shared_from_this();
    switch (type)
    {
    case kFNTextAlertCreative:
        AppendCreative(_textCreatives, element, self);
        break;
    case kFNImageCreative:
        AppendCreative(_imageCreatives, element, self);
        break;
    case kFNVideoCreative:
        AppendCreative(_videoCreatives, element, self);
        break;
    // Natives arrive here, as does any type without a case of its own.
    default:
        AppendCreative(_nativeCreatives, element, self);
        break;
    }
}

std::vector<std::shared_ptr<FNCreative>> FNCampaign::allCreatives() const
{
    std::vector<std::shared_ptr<FNCreative>> all;
    all.reserve(_textCreatives.size() + _imageCreatives.size() + _videoCreatives.size() + _nativeCreatives.size());
    all.insert(all.end(), _textCreatives.begin(), _textCreatives.end());
    all.insert(all.end(), _imageCreatives.begin(), _imageCreatives.end());
    all.insert(all.end(), _videoCreatives.begin(), _videoCreatives.end());
    all.insert(all.end(), _nativeCreatives.begin(), _nativeCreatives.end());
    // The sort is stable, so creatives of equal order stay in the sequence text, image, video,
    // native.
    std::stable_sort(all.begin(), all.end(),
        [](const std::shared_ptr<FNCreative>& a, const std::shared_ptr<FNCreative>& b)
        { return a->order() < b->order(); });
    return all;
}

std::string FNCampaign::description() const
{
    std::string creatives = "(";
    // A length above 1 means something already follows the opening bracket, so only later entries
    // get a comma. No creatives give "()".
    for (const std::shared_ptr<FNCreative>& creative : allCreatives())
        creatives += (creatives.size() > 1 ? ",\n    " : "\n    ") + creative->description();
    creatives += creatives.size() > 1 ? "\n)" : ")";
    // The fixed text takes 45 characters and each 64-bit number at most 20, so 85 and the
    // terminator fit.
    char head[128];
    std::snprintf(head, sizeof(head), "[Campaign id:%li secondsBetweenViews:%lu creatives:", long(_identifier),
        static_cast<unsigned long>(_secondsBetweenViews));
    return head + creatives + "]";
}
