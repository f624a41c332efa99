/*
 * Exercises sign-in, leaderboard queries, score reports and service screens against a file-backed
 * game service, checking the script messages and the pauses they cause. The service answers
 * asynchronously, so tests settle it before taking messages. Signing in sends a message of its
 * own, which most tests take and drop before the step they check. Leaderboard answers are examined
 * as text, by cutting the JSON at its array keys and collecting the ranks.
 */
#include "NativeKits/NativeKitEntries.h"
#include "NativeKits/QVGameCenter.h"
#include "NativeKits/Tests/KitTestFixture.h"

#include <cstdlib>
#include <fstream>
#include <regex>

using KitTests::KitFixture;

namespace
{
// Six tab-separated scores from 900 down to 400 in steps of 100, so a player's own score fixes the
// rank: 550 falls between 600 and 500 and comes 5th.
constexpr const char* kOthers = "S\tboard\tp1\t900\t0\nS\tboard\tp2\t800\t0\nS\tboard\tp3\t700\t0\n"
                                "S\tboard\tp4\t600\t0\nS\tboard\tp5\t500\t0\nS\tboard\tp6\t400\t0\n";

std::vector<int> Ranks(const std::string& part)
{
    std::vector<int> ranks;
    // A named regex, because the iterators keep a pointer to it for the whole loop.
    const std::regex rank("\"rank\":([0-9]+)");
    for (auto it = std::sregex_iterator(part.begin(), part.end(), rank); it != std::sregex_iterator(); ++it)
        ranks.push_back(std::stoi((*it)[1]));
    return ranks;
}

// The two arrays of a leaderboard answer, which the kit writes in this key order.
struct Answer
{
    std::vector<int> global;
    std::vector<int> friends;
};
Answer Split(const std::string& text)
{
    const size_t global = text.find("\"globalScores\":");
    const size_t friends = text.find("\"friendScores\":");
    // Without either key the result is two empty lists, which match none of the expected ranks, so
    // a malformed answer fails the test.
    if (global == std::string::npos || friends == std::string::npos)
        return {};
    return {Ranks(text.substr(global, friends - global)), Ranks(text.substr(friends))};
}

// Adds a board of known scores to the kit fixture, and a helper that runs one query from sign-in
// to answer.
class GameCenterKit : public KitFixture
{
protected:
    void StartBoard(const std::string& ownScore)
    {
        // An empty own score writes no row for "me", which is the case of a player who has not
        // scored yet.
        StartService(std::string(kOthers) + (ownScore.empty() ? "" : "S\tboard\tme\t" + ownScore + "\t0\n"));
        for (const char* id : {"p1", "p2", "p3", "p4", "p5", "p6"})
            service->AddPlayer(GamePlayer {id, std::string("Player-") + id, "", true});
    }

    // Signs in, asks for the scores around the player and answers the one message.
    std::vector<KitTests::Sent> AskAroundThePlayer()
    {
        QVGameCenter center;
        Settle();
        // Drops the sign-in message, so what is returned below belongs to the query alone.
        TakeSent();
        center.retrieve3ScoresAroundCurrentPlayerInLeaderboard(std::string("board"));
        Settle();
        return TakeSent();
    }
};
} // namespace

TEST_F(GameCenterKit, InitSignsInAndAnswersInALaterPass)
{
    StartService();
    QVGameCenterInit();
    // The answer waits for the service and then for the main queue: nothing inside the call.
    EXPECT_TRUE(TakeSent().empty());
    Settle();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].object, "QViOSRadirKit.GameCenterManager");
    EXPECT_EQ(sent[0].method, "LocalPlayerAuthenticatedHandler");
    EXPECT_EQ(sent[0].text, "");
    ASSERT_TRUE(QVGameCenter::sharedInstance().authenticatedPlayer().has_value());
    EXPECT_EQ(QVGameCenter::sharedInstance().authenticatedPlayer()->playerID, "me");
    // A sign-in that needs no view gives one resume and no pause before it.
    EXPECT_EQ(pauses, std::vector<bool>({false}));
}

TEST_F(GameCenterKit, AFailedSignInAndASignInThroughTheServiceView)
{
    StartService();
    // The failure switch must be set before the object is made, because constructing it starts the
    // sign-in.
    service->SetRequestFailing(GameServiceRequest::kSignIn, true);
    {
        // The inner scope ends the first object before the second signs in, so the later message
        // and pauses come from the second alone.
        QVGameCenter center;
        Settle();
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "LocalPlayerNotAuthenticatedHandler");
        EXPECT_FALSE(center.authenticatedPlayer().has_value());
    }
    service->SetRequestFailing(GameServiceRequest::kSignIn, false);
    service->SetSignInNeedsView(true);
    pauses.clear();
    QVGameCenter center;
    Settle();
    // The view is up: paused, and not a word to the scripts until it is closed.
    EXPECT_EQ(service->GetShownView().viewState, 2);
    EXPECT_NE(root.PresentedViewController(), nullptr);
    EXPECT_EQ(pauses, std::vector<bool>({true}));
    EXPECT_TRUE(TakeSent().empty());
    service->DismissView();
    Settle();
    // One pause when the view went up and one resume after it closed, in that order.
    EXPECT_EQ(pauses, std::vector<bool>({true, false}));
    EXPECT_EQ(root.PresentedViewController(), nullptr);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "LocalPlayerAuthenticatedHandler");
}

TEST_F(GameCenterKit, ScoresAroundThePlayerGiveTheLeaderAndTheTwoAboveOrTheTopFour)
{
    const struct
    {
        const char* ownScore;
        std::vector<int> ranks;
    } cases[] = {
        {"550", {1, 3, 4, 5}}, // 5th
        {"650", {1, 2, 3, 4}}, // 4th
        {"1000", {1, 2, 3, 4}}, // 1st
        {"", {1, 2, 3, 4}}, // no score
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ownScore);
        StartBoard(c.ownScore);
        const auto sent = AskAroundThePlayer();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler");
        const Answer answer = Split(sent[0].text);
        EXPECT_EQ(answer.global, c.ranks);
        EXPECT_EQ(answer.friends, c.ranks);
        EXPECT_NE(sent[0].text.find("\"error\":0"), std::string::npos);
        // Each case starts a new service on the same path. The old one is idle and destroyed
        // before its file is removed, so no score from this case counts in the next.
        service->WaitUntilIdle();
        service.reset();
        std::filesystem::remove(m_Folder + "/store.txt");
    }
}

TEST_F(GameCenterKit, AnswersAreCompactJsonWithOnlyThePlayersOwnRowMarked)
{
    StartBoard("550");
    const auto sent = AskAroundThePlayer();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& text = sent[0].text;
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
    const std::string path = m_Folder + "/answer.json";
    // The unnamed stream closes at the end of this statement, so the file is complete when the
    // next line reads it.
    std::ofstream(path) << text;
    // An outside parser exits with 0 for valid JSON, so the check does not lean on the kit's own
    // writer; it needs python3 on the path.
    EXPECT_EQ(std::system(("python3 -m json.tool " + path + " > /dev/null").c_str()), 0) << text;

    // Excluding "}" keeps a match inside one row, so an id cannot be paired with the flag of the
    // row after it.
    const std::regex row("\"playerID\":\"([a-z0-9]+)\",[^}]*\"isLocalPlayer\":([01])");
    int marked = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
    {
        const bool own = (*it)[1] == "me";
        EXPECT_EQ((*it)[2], own ? "1" : "0") << (*it)[1];
        marked += own ? 1 : 0;
    }
    EXPECT_EQ(marked, 2); // the player's row in each scope
    EXPECT_NE(text.find("\"playerDisplayName\":\"Me\""), std::string::npos);
}

TEST_F(GameCenterKit, AFailedFriendsQueryAnswersAnErrorAndNeverAsksForEveryone)
{
    StartBoard("550");
    QVGameCenter center;
    Settle();
    TakeSent();
    service->SetRequestFailing(GameServiceRequest::kLoadFriendScores, true);
    // Both query kinds run under the same failure and must give the same text, with both arrays
    // present but empty.
    for (int query = 0; query < 2; ++query)
    {
        if (query == 0)
            center.retrieveTop3ScoresInLeaderboard(std::string("board"));
        else
            center.retrieve3ScoresAroundCurrentPlayerInLeaderboard(std::string("board"));
        Settle();
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].text, "{\"leaderboardID\":\"board\",\"globalScores\":[],\"friendScores\":[],\"error\":1}");
    }
    // A count of zero after two queries shows that the friends request goes first and that its
    // failure ends the query.
    EXPECT_EQ(service->GetRequestCount(GameServiceRequest::kLoadScores), 0);
}

TEST_F(GameCenterKit, ScoreReportsEchoTheScoreAndCarryTheMaskedContext)
{
    StartService();
    QVGameCenter center;
    Settle();
    TakeSent();
    // The mask is static and so shared by all objects; it is set to another value again before the
    // checks, so a failed one cannot leave 0x1234 behind.
    QVGameCenter::SetScoreContextMask(0x1234);
    center.reportScore(77, "board");
    Settle();
    // Set after the first report has settled, so 77 is stored and 78 fails; the failed answer
    // still echoes its score.
    service->SetRequestFailing(GameServiceRequest::kReportScore, true);
    center.reportScore(78, "board");
    Settle();
    QVGameCenter::SetScoreContextMask(0x5A3C9);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, "{\"leaderboardID\":\"board\",\"score\":77,\"error\":0}");
    EXPECT_EQ(sent[1].text, "{\"leaderboardID\":\"board\",\"score\":78,\"error\":1}");
    std::ifstream store(m_Folder + "/store.txt");
    std::string line;
    std::getline(store, line);
    // The context is the last field of the stored row: 77 is 0x4D, and 0x4D ^ 0x1234 is 0x1279,
    // written as 4729.
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), std::to_string(77 ^ 0x1234));
}

TEST_F(GameCenterKit, ServiceScreensPauseUntilClosedAndNullIdentifiersAreIgnored)
{
    StartService();
    QVGameCenter center;
    Settle();
    TakeSent();
    // Clears the resume that signing in recorded, leaving the pauses of the screen alone.
    pauses.clear();
    center.presentLeaderboardViewController("board");
    EXPECT_EQ(service->GetShownView().viewState, 0);
    EXPECT_EQ(service->GetShownView().leaderboardID, "board");
    EXPECT_NE(root.PresentedViewController(), nullptr);
    EXPECT_EQ(pauses, std::vector<bool>({true}));
    service->DismissView();
    Settle();
    EXPECT_EQ(pauses, std::vector<bool>({true, false}));
    EXPECT_EQ(root.PresentedViewController(), nullptr);

    // The entries with an identifier do nothing for a null one.
    QVGameCenterReportScore(nullptr, 5);
    QVGameCenterRetrieveTop3Scores(nullptr);
    QVGameCenterShowLeaderboard(nullptr);
    Settle();
    EXPECT_TRUE(TakeSent().empty());
    // The message list alone could miss a request whose answer was dropped, so the service's own
    // count is checked too.
    EXPECT_EQ(service->GetRequestCount(GameServiceRequest::kReportScore), 0);
}
