#pragma once

#include "Platform/AppKit/UI/StoreProductSheet.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class FNCampaign;
class FNView;

// Creative types as the service names them in "type".
using FNCreativeType = uint64_t;
inline constexpr FNCreativeType kFNUnknownCreative = 0;
inline constexpr FNCreativeType kFNTextAlertCreative = 1;
inline constexpr FNCreativeType kFNImageCreative = 2;
inline constexpr FNCreativeType kFNVideoCreative = 3;
inline constexpr FNCreativeType kFNNativeCreative = 4;

// One way a campaign promotes its game: read from the session answer, shown by the client, its
// outcome reported as a view. A creative whose game has a store id preloads the store's product
// sheet for the positive action. Main thread; the readiness flags of the kinds may be set from
// their download and cache queues.
class FNCreative : public StoreProductSheetDelegate, public std::enable_shared_from_this<FNCreative>
{
public:
    ~FNCreative() override;

    static std::string keyOfCreativeType(FNCreativeType type);
    // The first type whose key is the text; 0 for none or no match.
    static FNCreativeType typeFromString(const std::optional<std::string>& key);
    // The creative of that id in the shared client's campaigns.
    static std::shared_ptr<FNCreative> creativeWithId(int32_t identifier);
    static std::shared_ptr<FNCreative> creativeWithDictionary(const nlohmann::json& dictionary);

    virtual void initWithDictionary(const nlohmann::json& dictionary);
    // The store item id of an App Store web link: its "id" query item, else the nine digits after
    // "id" in its path; none before system version 8.
    std::optional<std::string> tryParseItunesIdFromLink() const;
    bool hasBeenViewed() const { return viewCount() != 0; }
    uint64_t viewCount() const;
    virtual bool isReady() const { return false; }

    // Starts a view and tells the delegate; each kind then shows its screen.
    virtual void show();
    // Ends the view as positive, then opens the store sheet or the link.
    void doPositiveAction();
    bool positiveActionURLIsValid() const;
    void doNegativeAction();
    void productViewControllerDidFinish(StoreProductSheet& sheet) override;
    virtual std::string description() const;

    int64_t identifier() const { return _identifier; }
    FNCreativeType type() const { return _type; }
    bool branded() const { return _branded; }
    bool persistent() const { return _persistent; }
    const std::optional<std::string>& positiveAction() const { return _positiveAction; }
    const std::optional<std::string>& positiveText() const { return _positiveText; }
    const std::optional<std::string>& negativeText() const { return _negativeText; }
    uint64_t order() const { return _order; }
    std::shared_ptr<FNView> view() const;
    void setView(std::shared_ptr<FNView> view);
    std::shared_ptr<FNCampaign> campaign() const;
    void setCampaign(const std::shared_ptr<FNCampaign>& campaign);
    const std::shared_ptr<StoreProductSheet>& storeProductViewController() const { return _storeProductViewController; }
    bool storeProductViewControllerReady() const { return _storeProductViewControllerReady; }

protected:
    template<class Kind> static std::shared_ptr<Kind> makeFromDictionary(const nlohmann::json& dictionary)
    {
        std::shared_ptr<Kind> creative(new Kind());
        creative->initWithDictionary(dictionary);
        return creative;
    }

    FNCreative() = default;

private:
    void preloadStoreSheet(const std::string& storeId);
    // Opens the link only when its scheme is one the client trusts.
    void openPositiveAction() const;

    std::shared_ptr<StoreProductSheet> _storeProductViewController;
    bool _storeProductViewControllerReady = false;
    bool _branded = false;
    bool _persistent = false;
    int64_t _identifier = 0;
    FNCreativeType _type = kFNUnknownCreative;
    std::optional<std::string> _positiveAction;
    std::optional<std::string> _positiveText;
    std::optional<std::string> _negativeText;
    uint64_t _order = 0;
    // `view` and `campaign` are read from the cache queues too: both are swapped under
    // m_PropertyLock.
    std::shared_ptr<FNView> _view;
    // Weak, so a campaign and its creatives do not keep each other alive after a new answer.
    std::weak_ptr<FNCampaign> _campaign;
    mutable std::mutex m_PropertyLock;
};
