/*
 * Runs a news session against the service: fetches the game's configuration, posts the player's
 * details, and turns the answer into campaigns, user ids and support responses. startSession leads
 * through fetchGameDetailsWithCallbackBlock to openSession, where the session is posted once the
 * configuration has arrived; its start time is stamped last. View reports and support
 * acknowledgements go out through post. The service settings are file-level state read whenever an
 * address is built, so the host must be set before a session starts.
 */
#include "NativeKits/NewsClient/FernNewsClient.h"

#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNClientDatabase.h"
#include "NativeKits/NewsClient/FNCreative.h"
#include "NativeKits/NewsClient/FNExceptionGuard.h"
#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNLog.h"
#include "NativeKits/NewsClient/FNMoreGamesViewController.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FNView.h"
#include "Platform/AppKit/PlatformDate.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/AlertController.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/Http/JsonRequestManager.h"

#include <cstdlib>

namespace
{
constexpr double kSessionSeconds = 120.0;
// The deepest answer the client reads is a session's native creative: answer, campaigns, a
// campaign, natives, a native, then its data for the game, given ten levels of its own.
constexpr int kMaxAnswerDepth = 16;
constexpr const char* kShucks = "[FernNews] Shucks. %s";

// Service settings (main thread).
std::string gServiceHost;
std::string gServiceScheme = "https";
std::optional<int> gServicePort;

// Guards only the making and the resetting of gInstance; work on the returned reference runs
// outside it.
std::mutex gInstanceMutex;
std::unique_ptr<FernNewsClient> gInstance;

// The request manager gets this once, when the client is built, while AddressWithPath reads the
// settings anew for each request. An unset port adds nothing; port 8080 adds ":8080".
std::string BaseAddress()
{
    return gServiceScheme + "://" + gServiceHost
        + (gServicePort.has_value() ? ":" + std::to_string(*gServicePort) : "");
}

std::string AddressWithPath(const char* path)
{
    URLComponents components = FernNewsClient::baseComponents();
    components.path = path;
    return components.String();
}
} // namespace

FernNewsClient& FernNewsClient::instance()
{
    // Held while the constructor loads the database. The mutex is not recursive, so nothing that
    // runs in the constructor may call instance().
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (gInstance == nullptr)
        gInstance = std::make_unique<FernNewsClient>();
    return *gInstance;
}

URLComponents FernNewsClient::baseComponents()
{
    URLComponents components;
    components.scheme = gServiceScheme;
    components.host = gServiceHost;
    components.port = gServicePort;
    // Percent-encoded below, since a raw "&" or "=" would split the query. Without a bundle id the
    // parameter stays, with an empty value.
    const std::string bundleId = GetBundleInfoString("CFBundleIdentifier").value_or("");
    components.query
        = "platform=ios&bundle_id=" + URLComponents::PercentEncode(bundleId) + "&version=" + kClientVersion;
    return components;
}

void FernNewsClient::SetServiceHost(const std::string& host)
{
    gServiceHost = host;
}

std::string FernNewsClient::ServiceHost()
{
    return gServiceHost;
}

void FernNewsClient::SetServiceSchemeAndPortForTesting(const std::string& scheme, std::optional<int> port)
{
    gServiceScheme = scheme;
    gServicePort = port;
}

void FernNewsClient::ResetSharedInstanceForTesting()
{
    // Declared outside the locked block, so the old client is destroyed after gInstanceMutex is
    // released and its teardown cannot block on that lock.
    std::unique_ptr<FernNewsClient> old;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        old = std::move(gInstance);
    }
}

FernNewsClient::FernNewsClient()
    : requestManager(std::make_unique<JsonRequestManager>(BaseAddress(), kMaxAnswerDepth))
    , database_(FNClientDatabase::loadDatabase())
{
}

// Defined here because the header only forward-declares JsonRequestManager and FNClientDatabase,
// and unique_ptr needs the complete types to delete them.
FernNewsClient::~FernNewsClient() = default;

size_t FernNewsClient::requestsRunningForTesting() const
{
    return requestManager->RunningRequestCount();
}

bool FernNewsClient::sessionStarted() const
{
    const std::optional<double> started = sessionStartTime();
    // The comparison is strict: an answer stamped at 1000 still counts at 1119 and no longer at
    // 1120.
    return started.has_value() && PlatformDateNow() - *started < kSessionSeconds;
}

void FernNewsClient::fetchGameDetailsWithCallbackBlock(GameDetailsBlock block)
{
    if (block == nullptr)
        return;
    FNGuarded("[FernNews] encountered exception while getting game details: %s",
        [&]
        {
            // The block is not called here, nor when the request fails, so a session that waits on
            // it simply does not open.
            if (gServiceHost.empty())
            {
                FNLog(kShucks, "no news service host is set");
                return;
            }
            requestManager->GET(AddressWithPath("/game/"), nullptr, std::move(block),
                [](const JsonRequestError& error) { FNLog(kShucks, error.description.c_str()); });
        });
}

void FernNewsClient::startSession(ViewController* viewController)
{
    // Returns before the controller is stored: during a running session a new one has to come
    // through changeViewControllerTo.
    if (sessionStarted())
        return;
    FNGuarded("[FernNews] encountered exception while starting session:%s",
        [&]
        {
            viewController_ = viewController;
            nlohmann::json parameters = {
                {"push_token", FNTextOrNull(database_->user().notificationToken())},
                {"language", PlatformLocaleLanguageCode()},
                {"country", PlatformLocaleCountryCode()},
            };
            // The lambda is mutable so that its own copy of the parameters can be moved on to
            // openSession instead of copied again.
            fetchGameDetailsWithCallbackBlock([this, parameters](const nlohmann::json& answer) mutable
                { openSession(std::move(parameters), answer); });
        });
}

void FernNewsClient::openSession(nlohmann::json parameters, const nlohmann::json& configuration)
{
    // Must come first: updateInstalledGames walks the games parsed here, and the childDirected
    // test below needs this answer's flag, not the previous one.
    parseGameDetails(configuration);
    updateInstalledGames();
    if (!gameConfig_.childDirected())
    {
        // The advertising id takes one of three forms: left out when tracking is limited, null
        // when the stored id is empty, otherwise the text itself.
        const FNStoredUser& user = database_->user();
        parameters["id"] = FNTextOrNull(user.identifier());
        // A user who limited ad tracking keeps the identifier to themselves.
        if (!user.advertisingLimitTracking())
            parameters["advertising_id"]
                = user.advertisingId().empty() ? nlohmann::json(nullptr) : nlohmann::json(user.advertisingId());
        parameters["advertising_limit_tracking"] = user.advertisingLimitTracking();
        // Made an array explicitly, so that no installed games are sent as [] and not as null.
        nlohmann::json games = nlohmann::json::array();
        for (const std::string& game : database_->installedGames())
            games.push_back(game);
        parameters["games"] = std::move(games);
    }
    requestManager->POST(
        AddressWithPath("/session/"), parameters,
        [this](const nlohmann::json& answer)
        {
            parseCampaigns(answer);
            parseUserIds(answer);
            parseSupportResponses(answer);
            // Stamped after the parsing, so an answer that throws midway does not count as a
            // session. A failed request leaves the old time, and startSession may try again.
            setSessionStartTime(PlatformDateNow());
        },
        [](const JsonRequestError& error) { FNLog(kShucks, error.description.c_str()); });
}

void FernNewsClient::post(const char* path, const nlohmann::json& parameters,
    std::function<void(const nlohmann::json&)> success, bool logFailure)
{
    if (gServiceHost.empty())
        return;
    // Stays an empty function when logFailure is false; view reports and acknowledgements are sent
    // that way, with no retry here.
    JsonRequestManager::Failure failure;
    if (logFailure)
        failure = [](const JsonRequestError& error) { FNLog(kShucks, error.description.c_str()); };
    requestManager->POST(AddressWithPath(path), parameters, std::move(success), std::move(failure));
}

void FernNewsClient::setNotificationToken(const std::string& bytes)
{
    // The argument holds raw bytes in a std::string, not text; the stored form is hex. Nothing is
    // sent now: the token travels as push_token with the next session.
    database_->setNotificationToken(FNClientDatabase::hexStringFromData(bytes));
}

void FernNewsClient::parseGameDetails(const nlohmann::json& answer)
{
    gameConfig_.setSecondsBetweenViews(FNUnsignedValue(FNMember(answer, "seconds_between_views")));
    gameConfig_.setChildDirected(FNBoolValue(FNMember(answer, "child_directed")));
    // Cleared before the member is checked, so an answer without a games object leaves no games,
    // and updateInstalledGames then stores an empty list.
    publishedGamesSchemes_.clear();
    if (const nlohmann::json* games = FNMember(answer, "games"); games != nullptr && games->is_object())
    {
        for (const auto& [key, scheme] : games->items())
            publishedGamesSchemes_[key] = FNTextValue(&scheme);
    }
}

void FernNewsClient::parseCampaigns(const nlohmann::json& answer)
{
    // Built aside and moved in at the end: a throw while parsing leaves the previous campaigns
    // whole. An answer without a campaigns array empties the list.
    std::vector<std::shared_ptr<FNCampaign>> parsed;
    if (const nlohmann::json* list = FNMember(answer, "campaigns"); list != nullptr && list->is_array())
    {
        parsed.reserve(list->size());
        for (const nlohmann::json& element : *list)
        {
            if (element.is_object())
                parsed.push_back(FNCampaign::campaignWithDictionary(element));
        }
    }
    campaigns_ = std::move(parsed);
}

void FernNewsClient::parseUserIds(const nlohmann::json& answer)
{
    // A member of another type is ignored; null stores none.
    const nlohmann::json* identifier = FNMember(answer, "id");
    // A missing member takes the same path as null, while a number, for example, leaves the stored
    // id as it was.
    if (identifier == nullptr || identifier->is_null() || identifier->is_string())
        database_->setUserId(FNTextValue(identifier));
    const nlohmann::json* supportId = FNMember(answer, "support_id");
    if (supportId == nullptr || supportId->is_null() || supportId->is_string())
        database_->setSupportId(FNTextValue(supportId));
}

void FernNewsClient::parseSupportResponses(const nlohmann::json& answer)
{
    std::vector<std::shared_ptr<FNSupportResponse>> parsed;
    if (const nlohmann::json* list = FNMember(answer, "support_responses"); list != nullptr && list->is_array())
    {
        for (const nlohmann::json& element : *list)
        {
            if (!element.is_object())
                continue;
            auto response = std::make_shared<FNSupportResponse>();
            response->setSupportId(int32_t(FNIntegerValue(FNMember(element, "id"))));
            response->setMessage(FNTextValue(FNMember(element, "message")));
            if (const nlohmann::json* identifiers = FNMember(element, "identifiers");
                identifiers != nullptr && identifiers->is_array())
            {
                // Identifiers that are not strings are kept as their JSON text, so the number 42
                // becomes "42".
                for (const nlohmann::json& identifier : *identifiers)
                    response->identifiers().push_back(
                        identifier.is_string() ? identifier.get<std::string>() : identifier.dump());
            }
            parsed.push_back(std::move(response));
        }
    }
    supportResponses = std::move(parsed);
}

void FernNewsClient::updateInstalledGames()
{
    std::vector<std::string> installed;
    for (const auto& [key, scheme] : publishedGamesSchemes_)
    {
        // Only the key decides whether a game counts as installed; the scheme stored beside it is
        // not consulted.
        if (FNUtils::checkAppInstalled(key))
            installed.push_back(key);
    }
    database_->setInstalledGames(installed);
}

void FernNewsClient::showMoreGames()
{
    FNGuarded("[FernNews] encountered exception showing more games: %s",
        [&]
        {
            auto page = std::make_shared<FNMoreGamesViewController>();
            page->initWithNibName("MoreGames", FNUtils::newsBundle());
            // The address has to be in place before viewDidLoad below, which starts the load.
            page->setUrl(AddressWithPath("/more_games/"));
            // Loaded once up, so that a load failing at once closes this page.
            PresentViewController(viewController_, page, true);
            page->viewDidLoad();
        });
}

std::optional<std::string> FernNewsClient::getSupportIdentifier() const
{
    return database_->user().supportIdentifier();
}

void FernNewsClient::acknowledgeSupportResponse(const std::shared_ptr<FNSupportResponse>& response)
{
    FNGuarded("[FernNews] encountered exception acknowledging support response: %s",
        [&]
        {
            if (response == nullptr)
                return;
            // Compares pointers, not contents. `response` must be the caller's own pointer and not
            // a reference into supportResponses, because erasing shifts the elements and the lines
            // below still read it.
            std::erase(supportResponses, response);
            const nlohmann::json parameters = {
                {"id", FNTextOrNull(database_->user().identifier())},
                {"support_ids", nlohmann::json::array({response->supportId()})},
            };
            post("/ack_content/", parameters, nullptr, false);
            showAlert(response->message());
        });
}

void FernNewsClient::showAlert(const std::optional<std::string>& message)
{
    if (!message.has_value())
        return;
    auto alert = std::make_shared<AlertController>("Fernhollow Support", *message, AlertController::Style::kAlert);
    // atoi reads the leading number: "7.1.2" gives 7 and takes the system alert below, "10.2"
    // gives 10. Comparing as text would put "10" before "8".
    if (std::atoi(PlatformSystemVersion().c_str()) >= 8)
    {
        alert->AddAction({"OK", AlertAction::Style::kDefault, [] {}});
        PresentViewController(viewController_, std::move(alert), true);
        return;
    }
    alert->AddAction({"OK", AlertAction::Style::kCancel, [this] { alertView(0); }});
    alert->SetSystemAlertView(true);
    // The system alert view needs no presenting controller, hence the null.
    PresentViewController(nullptr, std::move(alert), false);
}

void FernNewsClient::viewCompleted(const FNView& view)
{
    FNGuarded("[FernNews] encountered exception completing view: %s",
        [&]
        {
            // Searches the current campaigns only. The report's ids come from the view itself, not
            // from this lookup.
            const std::shared_ptr<FNCreative> creative = getCreativeWithId(int32_t(view.creativeId()));
            database_->incrementViewCountForCreative(creative.get());
            nlohmann::json report = {
                {"action", FNView::stringForAction(view.action())},
                {"impression_milliseconds", view.impressionMilliseconds()},
                {"campaign_id", view.campaignId()},
                {"creative_id", view.creativeId()},
            };
            // A child-directed game's report carries no user id, as in openSession.
            if (!gameConfig_.childDirected())
                report["id"] = FNTextOrNull(database_->user().identifier());
            post("/campaign_view/", report, nullptr, false);
        });
}

void FernNewsClient::resetCreativeViews()
{
    FNLog("[FernNews] Reset creative views");
    database_->resetCreativeViews();
}

std::shared_ptr<FernNewsClientDelegate> FernNewsClient::delegate() const
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    // Returns a copy of the shared pointer, so the delegate stays alive for the caller even if
    // setDelegate replaces it meanwhile.
    return _delegate;
}

void FernNewsClient::setDelegate(std::shared_ptr<FernNewsClientDelegate> delegate)
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    // The old delegate's last reference may go here, under the lock, so its destructor must not
    // call delegate() or sessionStartTime() on this client.
    _delegate = std::move(delegate);
}

std::optional<double> FernNewsClient::sessionStartTime() const
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    return _sessionStartTime;
}

void FernNewsClient::setSessionStartTime(std::optional<double> seconds)
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    _sessionStartTime = seconds;
}
