#pragma once

#include "NativeKits/NewsClient/FNGameConfiguration.h"
#include "NativeKits/NewsClient/FNSupportResponse.h"
#include "NativeKits/NewsClient/FernNewsClientDelegate.h"
#include "Platform/AppKit/URLComponents.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNCampaign;
class FNClientDatabase;
class FNCreative;
class FNNativeCreative;
class FNView;
class JsonRequestManager;
class ViewController;

// The news client: fetches the game's news configuration, opens sessions that bring the
// campaigns to promote, picks and shows their creatives and reports each view to the news
// service, over HTTPS with JSON bodies. One shared instance; `Shared` holds the class interface
// that works on it. With no service host set nothing is sent.
//
// Threads: main thread only; the request completions arrive there. `delegate` and
// `sessionStartTime` are read under m_PropertyLock.
class FernNewsClient
{
public:
    static constexpr const char* kClientVersion = "1.3";
    using GameDetailsBlock = std::function<void(const nlohmann::json& answer)>;

    // The class interface: each call works on the shared instance.
    struct Shared
    {
        static void startSession(ViewController* viewController);
        static void changeViewController(ViewController* viewController);
        static void setDelegate(std::shared_ptr<FernNewsClientDelegate> delegate);
        static void setNotificationToken(const std::string& bytes);
        static std::optional<std::string> notificationToken();
        static bool launchedWithNotification(const nlohmann::json& notification);
        static void clearApplicationIconBadge();
        static int32_t availableCampaignCount();
        static bool hasPendingCreative();
        static bool hasPendingCreativeExplicit(bool explicitRequest);
        static bool hasPendingCreative(uint64_t creativeType);
        static bool hasPendingCreative(uint64_t creativeType, bool explicitRequest);
        static bool hasPushCampaign();
        static bool showPushCampaign();
        static void showCreative();
        static void showCreativeExplicit(bool explicitRequest);
        static std::shared_ptr<FNNativeCreative> getNativeCreative();
        static std::shared_ptr<FNNativeCreative> getNativeCreative(bool explicitRequest);
        static void showMoreGames();
        static std::optional<std::string> getSupportIdentifier();
        static std::vector<std::shared_ptr<FNSupportResponse>> getSupportResponses();
        static void acknowledgeSupportResponse(const std::shared_ptr<FNSupportResponse>& response);
    };

    // The shared instance, made on first use.
    static FernNewsClient& instance();
    static FernNewsClient& internal() { return instance(); }
    static FernNewsClient& debug() { return instance(); }
    // The news service's address with its query; the caller sets the path.
    static URLComponents baseComponents();

    // The news service host; empty (the default) sends nothing.
    static void SetServiceHost(const std::string& host);
    static std::string ServiceHost();
    // Tests reach a server of their own: another scheme ("http") and a port.
    static void SetServiceSchemeAndPortForTesting(const std::string& scheme, std::optional<int> port);
    // Tests: the next instance() starts afresh (its requests are cancelled).
    static void ResetSharedInstanceForTesting();

    FernNewsClient();
    ~FernNewsClient();
    FernNewsClient(const FernNewsClient&) = delete;
    FernNewsClient& operator=(const FernNewsClient&) = delete;

    // Less than 120 seconds since the last session answer.
    bool sessionStarted() const;
    void fetchGameDetailsWithCallbackBlock(GameDetailsBlock block);
    void startSession(ViewController* viewController);
    void setNotificationToken(const std::string& bytes);
    void parseGameDetails(const nlohmann::json& answer);
    void parseCampaigns(const nlohmann::json& answer);
    void parseUserIds(const nlohmann::json& answer);
    void parseSupportResponses(const nlohmann::json& answer);
    void updateInstalledGames();

    // Campaigns and creatives.
    int32_t availableCampaignCount();
    std::shared_ptr<FNCreative> getCreative(uint64_t creativeType, bool explicitRequest);
    bool hasPendingCreative(uint64_t creativeType, bool explicitRequest);
    bool hasPushCampaign() const { return _pushCampaignId >= 0; }
    bool showPushCampaign();
    void showCreativeExplicit(bool explicitRequest);
    std::shared_ptr<FNNativeCreative> getNativeCreative() { return getNativeCreative(false); }
    std::shared_ptr<FNNativeCreative> getNativeCreative(bool explicitRequest);
    void showMoreGames();
    std::optional<std::string> getSupportIdentifier() const;
    std::vector<std::shared_ptr<FNSupportResponse>>& getSupportResponses() { return supportResponses; }
    void acknowledgeSupportResponse(const std::shared_ptr<FNSupportResponse>& response);

    // Internal.
    std::shared_ptr<FNCreative> getCreativeWithId(int32_t identifier) const;
    void viewCompleted(const FNView& view);
    void changeViewControllerTo(ViewController* viewController) { this->viewController_ = viewController; }
    FNClientDatabase& database() { return *database_; }
    ViewController* viewController() const { return viewController_; }
    const std::map<std::string, std::optional<std::string>>& publishedGamesSchemes() const
    {
        return publishedGamesSchemes_;
    }
    void showAlert(const std::optional<std::string>& message);
    void alertView(int64_t /*clickedButtonAtIndex*/) { }

    // Debug.
    void resetCreativeViews();

    std::shared_ptr<FernNewsClientDelegate> delegate() const;
    void setDelegate(std::shared_ptr<FernNewsClientDelegate> delegate);
    int32_t pushCampaignId() const { return _pushCampaignId; }
    void setPushCampaignId(int32_t identifier) { _pushCampaignId = identifier; }
    std::optional<double> sessionStartTime() const;
    const FNGameConfiguration& gameConfig() const { return gameConfig_; }
    const std::vector<std::shared_ptr<FNCampaign>>& campaigns() const { return campaigns_; }
    // Requests sent whose completion has not run (tests).
    size_t requestsRunningForTesting() const;

private:
    // POSTs the parameters to the path; the blocks may be empty.
    void post(const char* path, const nlohmann::json& parameters, std::function<void(const nlohmann::json&)> success,
        bool logFailure);
    void openSession(nlohmann::json parameters, const nlohmann::json& configuration);
    void setSessionStartTime(std::optional<double> seconds);

    std::unique_ptr<JsonRequestManager> requestManager;
    std::unique_ptr<FNClientDatabase> database_;
    FNGameConfiguration gameConfig_;
    std::map<std::string, std::optional<std::string>> publishedGamesSchemes_;
    std::vector<std::shared_ptr<FNSupportResponse>> supportResponses;
    ViewController* viewController_ = nullptr; // the host's; never owned here
    std::vector<std::shared_ptr<FNCampaign>> campaigns_;
    int32_t _pushCampaignId = -1;
    std::shared_ptr<FernNewsClientDelegate> _delegate;
    std::optional<double> _sessionStartTime;
    mutable std::mutex m_PropertyLock;
};
