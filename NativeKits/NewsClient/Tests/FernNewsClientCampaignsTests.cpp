/*
 * Drives the shared news client through choosing, showing and acting on creatives, with JSON
 * written in the tests instead of a server's answer. Answer feeds in the game's pacing and then
 * the campaign list; Picked or the public calls ask for a creative, and MarkViewed changes view
 * counts in between. The client, its database, the clock and the recorded presentations are shared
 * state, so the order of steps matters: system version and load errors are set before Answer, and
 * the main queue runs before the outcome of a download or sheet load is checked. RecordingDelegate
 * keeps the order of show and dismiss calls.
 */
#include "NativeKits/NewsClient/FNImageCreative.h"
#include "NativeKits/NewsClient/FNNativeCreative.h"
#include "NativeKits/NewsClient/FNTextCreative.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "NativeKits/NewsClient/FNView.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"
#include "Platform/AppKit/UI/AlertController.h"

#include <stdexcept>

namespace
{
class FernNewsClientCampaigns : public NewsClientFixture
{
protected:
    // Campaigns as the session answer lists them.
    static void Answer(const nlohmann::json& campaigns, uint64_t gameSeconds = 0)
    {
        // The default pacing of 0 still needs some time since the last view, because elapsed time
        // equal to the pacing counts as too soon. The campaign list replaces the one before it, so
        // a test can call this repeatedly and keep its view counts.
        Client().parseGameDetails({{"seconds_between_views", gameSeconds}});
        Client().parseCampaigns({{"campaigns", campaigns}});
    }

    // Gives the least a text alert needs to be picked: it has nothing to download, so it is ready
    // as soon as it is read.
    static nlohmann::json Text(int id, bool persistent = false)
    {
        return {{"id", id}, {"type", "textalert_creative"}, {"persistent", persistent}, {"title", "T"}, {"body", "B"}};
    }

    static int64_t Picked(uint64_t type = 0, bool explicitRequest = false)
    {
        // The result -1 stands for no creative, so the ids used in these tests are positive.
        const std::shared_ptr<FNCreative> creative = Client().getCreative(type, explicitRequest);
        return creative != nullptr ? creative->identifier() : -1;
    }

    static void MarkViewed(int id)
    {
        // Counts a view straight in the database, without showing anything or calling the
        // delegate. The id must be in the current list: the lookup gives null for an unlisted one,
        // and the view would then not count for that id.
        Client().database().incrementViewCountForCreative(Client().getCreativeWithId(id).get());
    }
};

// Records the delegate's calls; may throw from will-show.
struct RecordingDelegate : FernNewsClientDelegate
{
    std::vector<std::string> calls;
    bool throwOnShow = false;
    void willShowCreative(FNCreative& creative, bool mute) override
    {
        // The call is recorded before the possible throw, so a showing that fails still leaves its
        // entry.
        calls.push_back("show " + std::to_string(creative.identifier()) + (mute ? " muted" : ""));
        if (throwOnShow)
            throw std::runtime_error("boom");
    }
    void didDismissCreative(FNCreative& creative, bool positive) override
    {
        calls.push_back("dismiss " + std::to_string(creative.identifier()) + (positive ? " positive" : " negative"));
    }
};
} // namespace

// The pick is the last eligible non-persistent creative in visiting order (campaigns last to
// first), else the first eligible persistent one.
TEST_F(FernNewsClientCampaigns, SelectionPrefersTheLastNonPersistentThenTheFirstPersistent)
{
    // In the first row 1 is taken, persistent 2 does not displace it, and 3 then replaces 1. With
    // two campaigns, 20 is visited before 10: as non-persistent creatives the later 10 wins, as
    // persistent ones the earlier 20 stays.
    const struct
    {
        const char* name;
        nlohmann::json campaigns;
        int64_t picked;
    } cases[] = {
        {"A, B persistent, C", nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1), Text(2, true), Text(3)}}}}),
            3},
        {"only persistent B and D", nlohmann::json::array({{{"id", 1}, {"creatives", {Text(2, true), Text(4, true)}}}}),
            2},
        {"a later persistent never replaces",
            nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1), Text(2, true)}}}}), 1},
        // Campaign 2 is visited first, so campaign 1's creative comes later and replaces it.
        {"campaigns last to first",
            nlohmann::json::array({{{"id", 1}, {"creatives", {Text(10)}}}, {{"id", 2}, {"creatives", {Text(20)}}}}),
            10},
        {"persistent of the last campaign first",
            nlohmann::json::array(
                {{{"id", 1}, {"creatives", {Text(10, true)}}}, {{"id", 2}, {"creatives", {Text(20, true)}}}}),
            20},
        {"nothing", nlohmann::json::array(), -1},
    };
    for (const auto& c : cases)
    {
        // The rows share one client. The last row depends on an empty list removing the campaigns
        // of the row before, or 20 would still be picked.
        Answer(c.campaigns);
        EXPECT_EQ(Picked(), c.picked) << c.name;
    }
}

// E equal to G is too soon: only persistent creatives remain; a viewed non-persistent creative
// is never picked again, a viewed persistent one only on explicit requests.
TEST_F(FernNewsClientCampaigns, PacingAndViewsDecideEligibility)
{
    Answer(nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1), Text(2, true)}}}}), 60);
    // Elapsed time is exactly 60 against a pacing of 60, which blocks non-persistent creative 1
    // and leaves persistent 2. Half a second more, 60.5, is enough for 1 to win again.
    Client().database().setLastViewTime(kNow - 60.0);
    EXPECT_EQ(Picked(), 2) << "E == G is too soon";
    Client().database().setLastViewTime(kNow - 60.5);
    EXPECT_EQ(Picked(), 1);
    // The last view is still 60.5 seconds ago. That passes the game's 60 but not the campaign's
    // 100, so a creative has to satisfy both pacings.
    Answer(
        nlohmann::json::array({{{"id", 1}, {"seconds_between_views", 100}, {"creatives", {Text(1), Text(2, true)}}}}),
        60);
    EXPECT_EQ(Picked(), 2) << "the campaign's own pacing";

    // No last view stored: E is the reference date's Unix time, so only a longer pacing blocks.
    FernNewsClient::ResetSharedInstanceForTesting();
    // The reset drops the client holding the last view time set above, and this text carries no
    // view time, so the next client starts without one.
    SetPreferenceValue("user_store", PreferenceValue::Text("none"));
    // The reference date is 978307200 in Unix time. A pacing one second shorter lets the creative
    // through; the equal one below is too soon again.
    Answer(nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1)}}}}), 978307199);
    EXPECT_EQ(Picked(), 1);
    Answer(nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1)}}}}), 978307200);
    EXPECT_EQ(Picked(), -1);

    // Back to a pacing of 0, so from here on the view counts alone decide. With 1 viewed the
    // choice falls to persistent 2, and with both viewed nothing is left for an ordinary request.
    Answer(nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1), Text(2, true)}}}}));
    MarkViewed(1);
    EXPECT_EQ(Picked(0, false), 2);
    MarkViewed(2);
    EXPECT_EQ(Picked(0, false), -1);
    EXPECT_EQ(Picked(0, true), 2) << "a viewed persistent creative answers explicit requests";
    // Creative 1 is listed anew but keeps its count from the earlier list: reading campaigns does
    // not clear views.
    Answer(nlohmann::json::array({{{"id", 1}, {"creatives", {Text(1)}}}}));
    EXPECT_EQ(Picked(0, true), -1) << "a viewed non-persistent one never again";
    EXPECT_FALSE(FernNewsClient::Shared::hasPendingCreativeExplicit(true));
    // Clearing the counts makes the same listed creative pending again, without a new answer.
    Client().resetCreativeViews();
    EXPECT_TRUE(FernNewsClient::Shared::hasPendingCreative());
}

// Type 0 asks for every kind but native; a type asks only for its own; not-ready creatives wait.
TEST_F(FernNewsClientCampaigns, TypesAndReadinessDecideTheCandidates)
{
    // Set before the answer is read, so that the image request which follows from it fails.
    ImageDownloader::Shared().SetDownloadsFailForTesting(true);
    Answer(nlohmann::json::array({{{"id", 1},
        {"creatives",
            {{{"id", 4}, {"type", "native_creative"}},
                {{"id", 2}, {"type", "image_creative"}, {"image_url", "http://i/x.png"}},
                {{"id", 3}, {"type", "video_creative"}, {"video_url", "http://v/x.mp4"}}}},
        {"natives", {{{"id", 5}, {"type", "native_creative"}, {"data", {{"k", 1}}}}}}}}));
    EXPECT_EQ(Picked(0), -1) << "the image is not downloaded, the video not cached, natives are never type 0";
    // There is one request for three creatives and a native, so the video does not go through the
    // image downloader. The assertion also guards the indexing below.
    ASSERT_EQ(ImageDownloader::Shared().Requests().size(), 1u);
    EXPECT_EQ(ImageDownloader::Shared().Requests()[0].url, "http://i/x.png");
    EXPECT_TRUE(
        ImageDownloader::Shared().Requests()[0].highPriority && ImageDownloader::Shared().Requests()[0].useURLCache);
    // Delivers the outcome of the download. Until the queue runs, the image creative is not ready
    // and cannot be picked.
    RunMainQueue();
    EXPECT_EQ(Picked(0), 2) << "a failed download still makes the image ready";
    EXPECT_EQ(Picked(kFNImageCreative), 2);
    EXPECT_EQ(Picked(kFNTextAlertCreative), -1);
    EXPECT_EQ(Picked(kFNVideoCreative), -1);
    // Both natives are non-persistent, so the usual rule applies and the later one, 5, replaces 4.
    EXPECT_EQ(Picked(kFNNativeCreative), 5) << "type 4 looks only at the native creatives: 4, then 5 of \"natives\"";
    ASSERT_NE(FernNewsClient::Shared::getNativeCreative(), nullptr);
    EXPECT_EQ(FernNewsClient::Shared::getNativeCreative()->identifier(), 5);
    EXPECT_TRUE(FernNewsClient::Shared::hasPendingCreative(kFNNativeCreative));
    EXPECT_EQ(FernNewsClient::Shared::availableCampaignCount(), 1);
}

// Reading: an unknown type is skipped but uses up its position; natives get order 0; the
// promoted game overrides each element's own.
TEST_F(FernNewsClientCampaigns, CampaignsAreReadWithServerOrder)
{
    // Positions run 0 to 4 over the creatives. Ids 2 and 3 are dropped for an unknown and a null
    // type but still use up 1 and 2, so 4 gets order 3 and 5 gets order 4. The entry in "natives"
    // needs no type to be read as a native.
    Answer(nlohmann::json::array({{{"id", 7}, {"seconds_between_views", 30}, {"promoted_game_identifier", "555"},
        {"creatives",
            {Text(1), {{"id", 2}, {"type", "hologram_creative"}}, {{"id", 3}, {"type", nullptr}}, Text(4),
                {{"id", 5}, {"type", "native_creative"}, {"promoted_game_identifier", "999"}}}},
        {"natives", {{{"id", 6}}}}}}));
    ASSERT_EQ(Client().campaigns().size(), 1u);
    const FNCampaign& campaign = *Client().campaigns()[0];
    EXPECT_EQ(campaign.secondsBetweenViews(), 30u);
    ASSERT_EQ(campaign.textCreatives().size(), 2u);
    EXPECT_EQ(campaign.textCreatives()[0]->order(), 0u);
    EXPECT_EQ(campaign.textCreatives()[1]->order(), 3u);
    EXPECT_EQ(campaign.textCreatives()[1]->title(), "T");
    EXPECT_EQ(campaign.textCreatives()[1]->message(), "B");
    ASSERT_EQ(campaign.nativeCreatives().size(), 2u);
    EXPECT_EQ(campaign.nativeCreatives()[0]->order(), 4u);
    EXPECT_EQ(campaign.nativeCreatives()[1]->order(), 0u);
    std::vector<int64_t> all;
    for (const auto& creative : campaign.allCreatives())
        all.push_back(creative->identifier());
    // The combined list is sorted by order across kinds: 1 and 6 both have order 0, then 4 with 3
    // and 5 with 4. In the tie, the text creative comes before the native.
    EXPECT_EQ(all, (std::vector<int64_t> {1, 6, 4, 5}));
    // One load for each of the four creatives kept. The campaign's "555" appears in place of the
    // "999" that creative 5 brought itself.
    EXPECT_EQ(StoreProductSheet::RecordedLoads(), (std::vector<std::string>(4, "555")));
    // A creative can be traced back to its campaign, while the skipped id 2 cannot be looked up at
    // all.
    EXPECT_EQ(Client().getCreativeWithId(5)->campaign()->identifier(), 7);
    EXPECT_EQ(Client().getCreativeWithId(2), nullptr);
    EXPECT_EQ(FNCreative::creativeWithId(4), Client().getCreativeWithId(4));
    EXPECT_EQ(FNCreative::keyOfCreativeType(9), "unknown_creative");
    EXPECT_EQ(FNCreative::typeFromString(std::string("video_creative")), kFNVideoCreative);
    EXPECT_NE(campaign.description().find("[Campaign id:7 secondsBetweenViews:30 creatives:("), std::string::npos);
    EXPECT_NE(campaign.description().find("Creative Type:textalert_creative\n  isReady = 1\n  viewCount = 0"),
        std::string::npos);
}

// App Store web links preload the store sheet of their item; other links none, and none at all
// before system version 8 (where only the promoted game does).
TEST_F(FernNewsClientCampaigns, StoreLinksPreloadTheirItem)
{
    // The rows show how an item is found: "id" matches in either case, and the first match wins,
    // so ID=123 beats id=9. In the path nine digits are taken, so id1234567890 gives 123456789 and
    // id12345 is too short; in the query three digits are enough.
    const struct
    {
        const char* link;
        const char* version;
        std::vector<std::string> loads;
    } cases[] = {
        {"https://itunes.apple.com/us/app/runner/id1234567890?mt=8", "9.3", {"123456789"}},
        {"https://itunes.apple.com/app/x?ID=123&id=9", "9.3", {"123"}},
        {"https://ITUNES.apple.com/app/ID987654321", "8.0", {"987654321"}},
        {"https://itunes.apple.com/app/id12345", "9.3", {}},
        {"https://example.com/app/id1234567890", "9.3", {}},
        {"https://itunes.apple.com/app/id1234567890", "7.1", {}},
    };
    for (const auto& c : cases)
    {
        // Loads add up across answers, so the record is emptied for each row. The version has to
        // be set before Answer, because the decision to preload is made while the creative is
        // read.
        StoreProductSheet::ResetForTesting();
        SetPlatformSystemVersion(c.version);
        Answer(nlohmann::json::array(
            {{{"id", 1}, {"creatives", {{{"id", 1}, {"type", "textalert_creative"}, {"positive_action", c.link}}}}}}));
        EXPECT_EQ(StoreProductSheet::RecordedLoads(), c.loads) << c.link << " on " << c.version;
    }
    // The system version is still 7.1 from the last row, where links preload nothing. The promoted
    // game loads all the same, and its number 42 is turned into text.
    StoreProductSheet::ResetForTesting();
    Answer(nlohmann::json::array({{{"id", 1}, {"promoted_game_identifier", 42}, {"creatives", {Text(1)}}}}));
    EXPECT_EQ(StoreProductSheet::RecordedLoads(), std::vector<std::string> {"42"}) << "the promoted game on 7.1";
}

// The positive action presents a loaded store sheet; otherwise it opens the link, but only a web
// or store link: a server-chosen scheme of another application is never opened.
TEST_F(FernNewsClientCampaigns, PositiveActionsOpenTheSheetOrATrustedLink)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    FernNewsClient::Shared::setDelegate(delegate);
    ViewController root;
    FernNewsClient::Shared::changeViewController(&root);
    // The load starts when the creative is read, so the error must be in place before Answer. The
    // capture also begins beforehand, and it ends after the main queue has delivered the failure.
    StoreProductSheet::SetLoadErrorForTesting(StoreProductLoadError {"no network", "{code = 7}"});
    testing::internal::CaptureStderr();
    Answer(nlohmann::json::array({{{"id", 1},
        {"creatives",
            {{{"id", 1}, {"type", "textalert_creative"},
                 {"positive_action", "https://itunes.apple.com/app/id123456789"}},
                {{"id", 2}, {"type", "textalert_creative"}, {"positive_action", "otherapp://run?as=admin"}},
                {{"id", 3}, {"type", "textalert_creative"},
                    {"positive_action", "itms-apps://itunes.apple.com/app/id1"}},
                {{"id", 4}, {"type", "textalert_creative"}, {"positive_action", "not a link"}}}}}}));
    RunMainQueue();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[FernNews] Error no network with User Info {code = 7}.\n"),
        std::string::npos);
    // Creative 1 falls back to its link because its sheet failed to load, and 3 opens its store
    // link. 2 and 4 open nothing, but their positive action still dismisses them, which gives
    // eight delegate calls: a show and a dismiss for each of the four.
    for (int id : {1, 2, 3, 4})
    {
        Client().getCreativeWithId(id)->show();
        Client().getCreativeWithId(id)->doPositiveAction();
    }
    EXPECT_EQ(GetOpenedURLs(),
        (std::vector<std::string> {
            "https://itunes.apple.com/app/id123456789", "itms-apps://itunes.apple.com/app/id1"}));
    // Only the four alerts were presented: no store sheet.
    EXPECT_EQ(GetViewPresentations().size(), 4u);
    for (const ViewPresentation& presentation : GetViewPresentations())
        EXPECT_NE(dynamic_cast<AlertController*>(presentation.presented.get()), nullptr);
    // Empties the record so that the counts of presentations below start from nothing.
    ResetViewPresentationsForTesting();
    EXPECT_EQ(delegate->calls.size(), 8u);
    EXPECT_EQ(delegate->calls[0], "show 1");
    EXPECT_EQ(delegate->calls[1], "dismiss 1 positive");

    // A sheet that loaded is presented over the current context instead of opening the link.
    StoreProductSheet::SetLoadErrorForTesting(std::nullopt);
    // The links opened above have to go, or the later check that the sheet replaced the link would
    // fail.
    ClearOpenedURLs();
    Answer(nlohmann::json::array({{{"id", 1},
        {"creatives",
            {{{"id", 1}, {"type", "video_creative"},
                {"positive_action", "https://itunes.apple.com/app/id123456789"}}}}}}));
    // The sheet becomes ready only once its load has been delivered through the queue. An unready
    // sheet would send the positive action back to opening the link.
    RunMainQueue();
    const std::shared_ptr<FNCreative> video = Client().getCreativeWithId(1);
    ASSERT_TRUE(video->storeProductViewControllerReady());
    video->show();
    // The video's screen goes first, as its positive button would take it away.
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    DismissPresentedViewController(&root, true);
    FinishViewAnimations();
    ASSERT_TRUE(GetViewPresentations().empty());
    video->doPositiveAction();
    EXPECT_TRUE(GetOpenedURLs().empty());
    ASSERT_EQ(GetViewPresentations().size(), 1u);
    EXPECT_EQ(GetViewPresentations()[0].presenter, &root);
    EXPECT_EQ(video->storeProductViewController()->PresentationStyle(),
        StoreProductSheet::ModalPresentationStyle::kOverCurrentContext);
    // Entries 0 to 7 belong to the four text alerts above, so the video's showing is entry 8.
    EXPECT_EQ(delegate->calls[8], "show 1 muted") << "video creatives mute the game";
    video->storeProductViewController()->Finish();
    EXPECT_TRUE(GetViewPresentations().empty());
}

// The campaign id from a launch notification waits in the client until one of that campaign's
// creatives is shown, so the notification may arrive before the campaign list. A failed attempt
// keeps the id; a successful showing sets it back to -1.
TEST_F(FernNewsClientCampaigns, PushCampaignsShowTheirFirstUnviewedCreative)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    FernNewsClient::Shared::setDelegate(delegate);
    EXPECT_FALSE(FernNewsClient::Shared::showPushCampaign());
    // The id may be text or a number: "42" is read as 42 here, and a plain 42 is used further
    // down. The badge of 3 in the payload does not end up on the icon.
    EXPECT_TRUE(FernNewsClient::Shared::launchedWithNotification({{"campaign_id", "42"}, {"aps", {{"badge", 3}}}}));
    EXPECT_EQ(Client().pushCampaignId(), 42);
    EXPECT_EQ(GetApplicationIconBadgeNumber(), 0);
    // A notification without a campaign id is turned down and leaves the waiting 42 untouched.
    EXPECT_FALSE(FernNewsClient::Shared::launchedWithNotification({{"other", 1}}));
    EXPECT_EQ(Client().pushCampaignId(), 42);

    EXPECT_FALSE(FernNewsClient::Shared::showPushCampaign()) << "not in the list yet";
    EXPECT_TRUE(FernNewsClient::Shared::hasPushCampaign());
    // Native creative 1 is passed over and 2 is already viewed, so 3 is shown. The huge pacing
    // would block an ordinary pick.
    Answer(nlohmann::json::array({{{"id", 42}, {"seconds_between_views", 1000000000},
        {"creatives", {{{"id", 1}, {"type", "native_creative"}}, Text(2), Text(3)}}}}));
    MarkViewed(2);
    EXPECT_TRUE(FernNewsClient::Shared::showPushCampaign()) << "pacing plays no part";
    EXPECT_EQ(delegate->calls, std::vector<std::string> {"show 3"});
    EXPECT_EQ(Client().pushCampaignId(), -1);
    EXPECT_FALSE(FernNewsClient::Shared::hasPushCampaign());

    // With every creative viewed, the last ready one.
    FernNewsClient::Shared::launchedWithNotification({{"campaign_id", 42}});
    MarkViewed(3);
    // Both text alerts are viewed now. The fallback takes 3, the later one, rather than 2.
    EXPECT_TRUE(FernNewsClient::Shared::showPushCampaign());
    EXPECT_EQ(delegate->calls.back(), "show 3");
}

// Each public operation catches what goes wrong inside it, logs its own line and answers its
// neutral result.
TEST_F(FernNewsClientCampaigns, ExceptionsAreLoggedWithTheOperationsLine)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->throwOnShow = true;
    FernNewsClient::Shared::setDelegate(delegate);
    Answer(nlohmann::json::array({{{"id", 9}, {"creatives", {Text(1)}}}}));
    // Each row pairs an operation with the line it must log. The first two end in the delegate's
    // "boom"; the last two fail while the notification is being read, before anything is shown.
    const struct
    {
        const char* line;
        std::function<void()> operation;
    } cases[] = {
        {"[FernNews] encountered exception while showing creative: boom\n",
            [] { FernNewsClient::Shared::showCreative(); }},
        {"[FernNews] encountered exception checking push promotions: boom\n",
            []
            {
                // Sets the waiting id directly, so that this row tests the showing alone and not
                // the reading of a notification.
                Client().setPushCampaignId(9);
                EXPECT_FALSE(FernNewsClient::Shared::showPushCampaign());
            }},
        {"[FernNews] couldn't parse push notification: the notification is a array, not a dictionary\n",
            [] { EXPECT_FALSE(FernNewsClient::Shared::launchedWithNotification(nlohmann::json::array({1}))); }},
        {"[FernNews] couldn't parse push notification: \"campaign_id\" of type object has no integer value\n",
            [] {
                EXPECT_FALSE(FernNewsClient::Shared::launchedWithNotification({{"campaign_id", {{"a", 1}}}}));
            }},
    };
    for (const auto& c : cases)
    {
        // Captures per row, so a line logged by one operation cannot satisfy the check of another.
        testing::internal::CaptureStderr();
        c.operation();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
    FernNewsClient::Shared::setDelegate(nullptr);
    // A counted view would keep non-persistent creative 1 from ever being pending again, so the
    // counts are cleared before the client is asked.
    Client().debug().resetCreativeViews();
    SetPlatformDateNowForTesting(kNow + 1.0); // past the showing's start, the last view
    // With a pacing of 0, one second since the last view is enough; no elapsed time at all would
    // be too soon.
    EXPECT_TRUE(FernNewsClient::Shared::hasPendingCreative());
}

// Being available is a looser condition than being pickable: readiness is not asked for. Campaign
// 1 counts for its video and 2 for its text alert, while 3 has just a native and 4 has no
// creatives. Viewing 2 then leaves campaign 1.
TEST_F(FernNewsClientCampaigns, AvailableCampaignsHoldAnUnviewedCreativeThatIsNotNative)
{
    Answer(nlohmann::json::array({
        {{"id", 1}, {"creatives", {{{"id", 1}, {"type", "video_creative"}}}}},
        {{"id", 2}, {"creatives", {Text(2)}}},
        {{"id", 3}, {"natives", {{{"id", 3}, {"type", "native_creative"}}}}},
        {{"id", 4}},
    }));
    EXPECT_EQ(FernNewsClient::Shared::availableCampaignCount(), 2) << "a video not cached yet still counts";
    MarkViewed(2);
    EXPECT_EQ(FernNewsClient::Shared::availableCampaignCount(), 1);
}
