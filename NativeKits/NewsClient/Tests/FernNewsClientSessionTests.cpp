/*
 * Runs the client's network side against a local HTTP server and checks both the requests it
 * received and the state they left in the client. A session start sends a GET to /game/ and, once
 * that answer is accepted, a POST to /session/; views and acknowledgements are posted later on
 * their own paths. Tests set answers and platform values before starting, then use DrainUntil to
 * run the main queue until the expected requests have come in. Where the client's state is checked
 * next, they also wait for no running requests, since a request reaches the server before its
 * answer has been read. Request counts add up within a test.
 */
#include "NativeKits/NewsClient/FNMoreGamesViewController.h"
#include "NativeKits/NewsClient/FNNativeCreative.h"
#include "NativeKits/NewsClient/FNView.h"
#include "NativeKits/NewsClient/Tests/NewsServerFixture.h"
#include "Platform/AppKit/UI/AlertController.h"

#include <map>
#include <mutex>

namespace
{
class FernNewsClientSession : public NewsServerFixture
{
};

// What the service was sent, member by member, for a first launch.
TEST_F(FernNewsClientSession, ConfigurationThenSessionCarryTheWireMembers)
{
    // Has to precede the start: the session body names games by whether their scheme is installed.
    // Here "games" holds "my"; the next test installs no scheme and gets an empty array.
    SetPlatformSchemeInstalled("mygame", true);
    StartAndWaitForTheSession(&m_Controller);

    const auto game = RequestsTo("/game/");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0].method, "GET");
    EXPECT_EQ(game[0].target, "/game/?platform=ios&bundle_id=com.example.runner&version=1.3");
    EXPECT_EQ(game[0].body, "");
    EXPECT_EQ(game[0].Header("Accept-Language"), "en-GB;q=1");
    EXPECT_NE(game[0].Header("User-Agent").find("; iOS 9.3; Scale/2.00)"), std::string::npos);

    const auto session = RequestsTo("/session/");
    ASSERT_EQ(session.size(), 1u);
    EXPECT_EQ(session[0].method, "POST");
    EXPECT_EQ(session[0].target, "/session/?platform=ios&bundle_id=com.example.runner&version=1.3");
    EXPECT_EQ(session[0].Header("Content-Type"), "application/json");
    // Tracking is limited by default: no advertising identifier goes out.
    EXPECT_EQ(nlohmann::json::parse(session[0].body),
        nlohmann::json({{"push_token", nullptr}, {"language", "en"}, {"country", "GB"}, {"id", nullptr},
            {"advertising_limit_tracking", true}, {"games", {"my"}}}));

    // The answer was read: configuration, campaigns, ids and support responses.
    EXPECT_EQ(Client().gameConfig().secondsBetweenViews(), 30u);
    ASSERT_EQ(Client().campaigns().size(), 1u);
    EXPECT_EQ(Client().campaigns()[0]->identifier(), 5);
    EXPECT_EQ(Client().database().user().identifier(), "user-7");
    EXPECT_EQ(FernNewsClient::Shared::getSupportIdentifier(), "S-1");
    const auto responses = FernNewsClient::Shared::getSupportResponses();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0]->supportId(), 3);
    EXPECT_EQ(responses[0]->message(), "Fixed!");
    EXPECT_EQ(responses[0]->identifiers(), (std::vector<std::string> {"a", "2"}));
    EXPECT_EQ(Client().viewController(), &m_Controller);
    // These are 2 MiB (2 * 1024 * 1024) in memory and 100 MiB (100 * 1024 * 1024) on disk.
    EXPECT_EQ(GetSharedURLCacheCapacity().memoryBytes, 2097152u);
    EXPECT_EQ(GetSharedURLCacheCapacity().diskBytes, 104857600u);
}

TEST_F(FernNewsClientSession, TheAdvertisingIdentifierGoesOnlyWhenTrackingIsAllowed)
{
    // The identifier alone is not enough: tracking has to be enabled as well for it to be sent.
    // Both are set before the start, because the session body is built from them.
    SetPlatformAdvertisingIdentifier("12345678-1234-1234-1234-123456789ABC");
    SetPlatformAdvertisingTrackingEnabled(true);
    // The token is raw bytes, given with an explicit length. It is sent as two lowercase hex
    // digits per byte, so 0x0a keeps its leading zero and the result is "0aff".
    FernNewsClient::Shared::setNotificationToken(std::string("\x0a\xff", 2));
    StartAndWaitForTheSession(&m_Controller);
    const nlohmann::json body = nlohmann::json::parse(RequestsTo("/session/").at(0).body);
    EXPECT_EQ(body["advertising_id"], "12345678-1234-1234-1234-123456789ABC");
    EXPECT_EQ(body["advertising_limit_tracking"], false);
    EXPECT_EQ(body["push_token"], "0aff");
    EXPECT_EQ(body["games"], nlohmann::json::array());
}

TEST_F(FernNewsClientSession, AChildDirectedGameSendsOnlyTheTokenAndTheLocale)
{
    Answer("/game/", R"({"child_directed": true})");
    StartAndWaitForTheSession(&m_Controller);
    // The exact comparison shows that the user id, the games and both advertising members are
    // absent, not sent as null.
    EXPECT_EQ(nlohmann::json::parse(RequestsTo("/session/").at(0).body),
        nlohmann::json({{"push_token", nullptr}, {"language", "en"}, {"country", "GB"}}));

    // Its view reports carry no user id either.
    Client().getNativeCreative()->viewed(false);
    ASSERT_TRUE(DrainUntil([&] { return RequestsTo("/campaign_view/").size() == 1; }));
    EXPECT_EQ(nlohmann::json::parse(RequestsTo("/campaign_view/")[0].body).count("id"), 0u);
}

// The 120 seconds count from the session answer: calls before it each fetch again; calls within
// them change nothing, not even the view controller.
TEST_F(FernNewsClientSession, TheSessionGuardCountsFromTheAnswer)
{
    // Neither call has an answer yet, so the second is not held back and a second configuration
    // and session request go out.
    FernNewsClient::Shared::startSession(&m_Controller);
    FernNewsClient::Shared::startSession(&m_Controller);
    // The clock moves after both calls but before the draining below reads an answer. The start
    // time can therefore show which moment was used.
    SetPlatformDateNowForTesting(kNow + 10.0);
    ASSERT_TRUE(
        DrainUntil([&] { return RequestsTo("/session/").size() == 2 && Client().requestsRunningForTesting() == 0; }));
    EXPECT_EQ(RequestsTo("/game/").size(), 2u);
    EXPECT_EQ(Client().sessionStartTime(), kNow + 10.0) << "set when the answer arrived, not when asked";
    const size_t sent = RequestCount();

    ViewController other;
    // 119 seconds after the answer is still within the guard. Both the static and the instance
    // call are tried, as either could reach the network.
    SetPlatformDateNowForTesting(kNow + 10.0 + 119.0);
    FernNewsClient::Shared::startSession(&other);
    Client().startSession(&other);
    // Gives anything the two calls might have queued a chance to run before the count is compared.
    RunMainQueue();
    EXPECT_EQ(RequestCount(), sent);
    EXPECT_EQ(Client().viewController(), &m_Controller);
    // One installation for each of the first two starts; the guarded calls return before reaching
    // that step.
    EXPECT_EQ(SharedURLCacheInstallCount(), 2);

    // Exactly 120 seconds is already outside the guard, which covers elapsed times below that. The
    // new view controller is taken at once, before any answer arrives.
    SetPlatformDateNowForTesting(kNow + 10.0 + 120.0);
    FernNewsClient::Shared::startSession(&other);
    EXPECT_EQ(Client().viewController(), &other);
    ASSERT_TRUE(DrainUntil([&] { return RequestsTo("/game/").size() == 3; }));
}

// Failures are logged and leave the client unstarted, so the next call tries again.
TEST_F(FernNewsClientSession, FailedRequestsLogAndLeaveTheSessionUnstarted)
{
    // A failed configuration ends the attempt: one request in total, and the session is never
    // asked for.
    Answer("/game/", "{}", 500);
    testing::internal::CaptureStderr();
    FernNewsClient::Shared::startSession(&m_Controller);
    ASSERT_TRUE(DrainUntil([&] { return Client().requestsRunningForTesting() == 0 && RequestCount() == 1; }));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[FernNews] Shucks. Request failed: internal server error (500)\n"), std::string::npos) << log;
    EXPECT_FALSE(Client().sessionStarted());
    EXPECT_TRUE(RequestsTo("/session/").empty());

    // The clock has not moved since the failure, so this start would be held back if a failed
    // attempt set the start time. Now the configuration succeeds and the session request fails
    // instead.
    Answer("/game/", "{}");
    Answer("/session/", "{}", 404);
    testing::internal::CaptureStderr();
    FernNewsClient::Shared::startSession(&m_Controller);
    ASSERT_TRUE(
        DrainUntil([&] { return Client().requestsRunningForTesting() == 0 && RequestsTo("/session/").size() == 1; }));
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[FernNews] Shucks. Request failed: not found (404)\n"), std::string::npos) << log;
    EXPECT_FALSE(Client().sessionStarted());
}

// Answers that are no JSON objects of the expected members run the failure block or lose only
// the member; nothing crashes.
TEST_F(FernNewsClientSession, BadAnswersAreIgnoredOrFail)
{
    // A raw row gives the whole response, headers included; the others give just the body. The cut
    // one promises 50 bytes and delivers 9, and the wrong type is valid JSON refused for its
    // content type. A body that is empty or no object still lets the session start, with nothing
    // read from it.
    const struct
    {
        const char* name;
        std::string game;
        bool rawGame;
        std::string session;
        bool started;
    } cases[] = {
        {"html configuration", "<html>", false, "{}", false},
        {"cut configuration", std::string("HTTP/1.1 200 OK\r\n") + kJsonType + "Content-Length: 50\r\n\r\n{\"games\":",
            true, "{}", false},
        {"wrong type", std::string("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}"), true,
            "{}", false},
        {"members of other types", R"({"games": null, "seconds_between_views": "x", "child_directed": [1]})", false,
            R"({"campaigns": {"id": 1}, "id": 5, "support_id": [], "support_responses": "no"})", true},
        {"elements of other types", R"({"games": {"a": 5, "b": {}}})", false,
            R"({"campaigns": [1, null, "x", {"creatives": 3, "natives": {"a": 1}}, {"creatives": [null, 2, {"type": 4}]}],
                "support_responses": [1, {"identifiers": {"a": 1}}]})",
            true},
        {"answers that are no objects", "[1, 2]", false, "7", true},
        {"null answers", "", false, "", true},
    };
    for (const auto& c : cases)
    {
        // A row that started a session would otherwise hold back the next row for 120 seconds.
        FernNewsClient::ResetSharedInstanceForTesting();
        if (c.rawGame)
            AnswerRaw("/game/", c.game);
        else
            Answer("/game/", c.game);
        Answer("/session/", c.session);
        // The server counts across rows, so each row waits for a difference: two requests if the
        // session starts, one if the configuration already fails.
        const size_t before = RequestCount();
        testing::internal::CaptureStderr();
        FernNewsClient::Shared::startSession(&m_Controller);
        ASSERT_TRUE(DrainUntil([&]
            { return Client().requestsRunningForTesting() == 0 && RequestCount() == before + (c.started ? 2 : 1); }))
            << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Client().sessionStarted(), c.started) << c.name;
        EXPECT_EQ(log.find("[FernNews] Shucks. ") != std::string::npos, !c.started) << c.name << log;
        // The row with the longest list holds five elements, of which two are objects; the number,
        // the null and the text cannot become campaigns.
        EXPECT_LE(Client().campaigns().size(), 2u) << c.name;
        EXPECT_EQ(FernNewsClient::Shared::availableCampaignCount(), 0) << c.name;
    }
}

// A 200 KB answer nested 100,000 deep is refused as it parses; a native's data nested as deep as
// the client reads still arrives.
TEST_F(FernNewsClientSession, AnswersNestedDeeperThanTheClientReadsAreRefused)
{
    // 100,000 opening and as many closing brackets make 200,000 bytes: small to send, but very
    // deep to parse.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Answer("/game/", "{}");
    Answer("/session/", R"({"campaigns": [{"id": 1, "natives": [{"id": 2, "data": )" + deep + "}]}]}");
    testing::internal::CaptureStderr();
    FernNewsClient::Shared::startSession(&m_Controller);
    ASSERT_TRUE(
        DrainUntil([&] { return Client().requestsRunningForTesting() == 0 && RequestsTo("/session/").size() == 1; }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        log.find("[FernNews] Shucks. The data couldn't be read because it is nested too deeply.\n"), std::string::npos)
        << log;
    EXPECT_FALSE(Client().sessionStarted());
    // The whole answer is refused, not just the native's data, so the campaign around it is
    // missing too.
    EXPECT_TRUE(Client().campaigns().empty());

    FernNewsClient::ResetSharedInstanceForTesting();
    // Ten arrays around the 7. The answer adds five levels outside them (object, campaign list,
    // campaign, native list, native), which makes fifteen.
    const std::string data = std::string(10, '[') + "7" + std::string(10, ']');
    Answer("/session/", R"({"campaigns": [{"id": 1, "natives": [{"id": 2, "data": )" + data + "}]}]}");
    FernNewsClient::Shared::startSession(&m_Controller);
    // The refused session request is still counted, so the second attempt brings the total to two.
    ASSERT_TRUE(
        DrainUntil([&] { return Client().requestsRunningForTesting() == 0 && RequestsTo("/session/").size() == 2; }));
    EXPECT_TRUE(Client().sessionStarted());
    ASSERT_EQ(Client().campaigns().size(), 1u);
}

TEST_F(FernNewsClientSession, WithNoHostNothingIsSent)
{
    FernNewsClient::SetServiceHost("");
    testing::internal::CaptureStderr();
    FernNewsClient::Shared::startSession(&m_Controller);
    RunMainQueue();
    // View reports and acknowledgements have their own paths to the network, apart from the
    // session start, so they are tried here as well.
    Client().viewCompleted(FNView(*FNNativeCreative::creativeWithDictionary({{"id", 1}})));
    Client().acknowledgeSupportResponse(std::make_shared<FNSupportResponse>());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[FernNews] Shucks. no news service host is set\n"), std::string::npos) << log;
    // A request that must not come cannot be waited for. The short pause lets one sent on another
    // thread reach the server before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(RequestCount(), 0u);
}

// A positive view is reported with its action, ids and length, and counted.
TEST_F(FernNewsClientSession, AViewIsReportedAndCounted)
{
    StartAndWaitForTheSession(&m_Controller);
    const std::shared_ptr<FNNativeCreative> native = FernNewsClient::Shared::getNativeCreative();
    ASSERT_NE(native, nullptr);
    // Reports a view without a showing first, which is why the impression length below is 0.
    native->viewed(true);
    ASSERT_TRUE(DrainUntil([&] { return RequestsTo("/campaign_view/").size() == 1; }));
    const LocalHttpRequest report = RequestsTo("/campaign_view/")[0];
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(nlohmann::json::parse(report.body),
        nlohmann::json({{"action", "positive"}, {"impression_milliseconds", 0}, {"campaign_id", 5}, {"creative_id", 9},
            {"id", "user-7"}}));
    EXPECT_EQ(native->viewCount(), 1u);
    // The view also sets the last view time, from which the pacing of later picks is measured.
    EXPECT_EQ(Client().database().user().lastViewTime(), kNow);
    EXPECT_EQ(FernNewsClient::Shared::getNativeCreative(), nullptr) << "a viewed non-persistent creative is done";
    EXPECT_EQ(FNView::stringForAction(1), "negative");
    EXPECT_EQ(FNView::stringForAction(7), "unknown");
}

// A view whose creative left the list with a new answer is still reported, and counted under 0/0.
TEST_F(FernNewsClientSession, AViewOfACreativeNoLongerListedIsCountedUnderZero)
{
    StartAndWaitForTheSession(&m_Controller);
    const std::shared_ptr<FNNativeCreative> native = FernNewsClient::Shared::getNativeCreative();
    // Starts the impression. The local pointer then keeps the creative alive while the next line
    // empties the client's list.
    native->show();
    Client().parseCampaigns({{"campaigns", nlohmann::json::array()}});
    // The clock moves 1.25 seconds between the showing and the action, which is reported as 1250
    // milliseconds.
    SetPlatformDateNowForTesting(kNow + 1.25);
    native->doNegativeAction();
    ASSERT_TRUE(DrainUntil([&] { return RequestsTo("/campaign_view/").size() == 1; }));
    const nlohmann::json report = nlohmann::json::parse(RequestsTo("/campaign_view/")[0].body);
    EXPECT_EQ(report["action"], "negative");
    EXPECT_EQ(report["impression_milliseconds"], 1250);
    // The report still names campaign 5, although the client no longer lists it.
    EXPECT_EQ(report["campaign_id"], 5);
    // Asking for the count of a null creative reads the 0/0 entry, where this view went.
    EXPECT_EQ(Client().database().getViewCountForCreative(nullptr), 1u);
}

TEST_F(FernNewsClientSession, AcknowledgingAResponsePostsItAndShowsItsMessage)
{
    StartAndWaitForTheSession(&m_Controller);
    const std::shared_ptr<FNSupportResponse> response = FernNewsClient::Shared::getSupportResponses().at(0);
    FernNewsClient::Shared::acknowledgeSupportResponse(response);
    // Checked before any draining: the response leaves the list at once, without waiting for the
    // server to confirm.
    EXPECT_TRUE(FernNewsClient::Shared::getSupportResponses().empty());
    ASSERT_TRUE(DrainUntil([&] { return RequestsTo("/ack_content/").size() == 1; }));
    EXPECT_EQ(nlohmann::json::parse(RequestsTo("/ack_content/")[0].body),
        nlohmann::json({{"id", "user-7"}, {"support_ids", {3}}}));
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    const auto* alert = dynamic_cast<const AlertController*>(GetViewPresentations()[0].presented.get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(GetViewPresentations()[0].presenter, &m_Controller);
    EXPECT_EQ(alert->Title(), "Fernhollow Support");
    EXPECT_EQ(alert->Message(), "Fixed!");
    ASSERT_EQ(alert->Actions().size(), 1u);
    EXPECT_EQ(alert->Actions()[0].title, "OK");
    alert->Tap(0);

    // With no message the acknowledgement still goes, with no alert; with no user id, "id" is null.
    ResetViewPresentationsForTesting();
    Client().database().setUserId(std::nullopt);
    // This response was never in the client's list, and it is posted all the same.
    auto silent = std::make_shared<FNSupportResponse>();
    silent->setSupportId(8);
    Client().acknowledgeSupportResponse(silent);
    ASSERT_TRUE(DrainUntil([&] { return RequestsTo("/ack_content/").size() == 2; }));
    EXPECT_EQ(nlohmann::json::parse(RequestsTo("/ack_content/")[1].body),
        nlohmann::json({{"id", nullptr}, {"support_ids", {8}}}));
    EXPECT_TRUE(GetViewPresentations().empty());

    // Systems before alert controllers show a system alert view.
    SetPlatformSystemVersion("7.1");
    Client().showAlert(std::string("Old"));
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    // A system alert view needs no presenting view controller, so the presenter is null, unlike
    // the alert above.
    EXPECT_EQ(GetViewPresentations()[0].presenter, nullptr);
    EXPECT_TRUE(static_cast<const AlertController&>(*GetViewPresentations()[0].presented).IsSystemAlertView());
}

TEST_F(FernNewsClientSession, MoreGamesPresentsThePageOfTheService)
{
    // No session is started here. The page needs just a view controller to present it and the
    // service's address.
    FernNewsClient::Shared::changeViewController(&m_Controller);
    FernNewsClient::Shared::showMoreGames();
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    const auto* page = dynamic_cast<const FNMoreGamesViewController*>(GetViewPresentations()[0].presented.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->url(),
        "http://127.0.0.1:" + std::to_string(m_Server->Port())
            + "/more_games/?platform=ios&bundle_id=com.example.runner&version=1.3");
    // The page is loaded once, from the same address it reports, by the time it has been
    // presented.
    ASSERT_EQ(page->webView()->Loads().size(), 1u);
    EXPECT_EQ(page->webView()->Loads()[0].url, page->url());
    EXPECT_TRUE(GetViewPresentations()[0].animated);
}
} // namespace
