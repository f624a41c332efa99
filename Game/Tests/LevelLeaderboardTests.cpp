/*
 * Drives the leaderboard panel through its Show and button handlers down to a game service reading
 * from a temporary folder, and checks the panel's texts, tab colours and logged animator calls. A
 * show goes to the score cache, which may call its loader; here the loader is ServiceBoards, which
 * runs its queries at once but holds the answer until a test calls Deliver, so a test decides when
 * and in what order answers arrive. The service, the boards and the cache depend on one another in
 * that order, and the cache is published through a global pointer that must be cleared before the
 * cache dies. Cache age runs on a clock the tests move by hand.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Screens/LeaderboardScoreCache.h"
#include "Game/Flow/Screens/LevelLeaderboardPanel.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Platform/GameService/GameService.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Controls/Button.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

namespace LevelLeaderboardCases
{
using Game::LeaderboardLine;
using Game::LeaderboardScoreCache;
using Game::LevelLeaderboardPanel;
using Game::LevelScores;

// Other players' names as the game service keeps them: one with markup, one of 30 characters.
constexpr const char* kPlayers = "local\tme\tMe\t\t0\n"
                                 "player\teve\t<color=red>Eve</color>\t\t0\n"
                                 "player\tlong\tabcdefghijklmnopqrstuvwxyz0123\t\t1\n";

// The level boards over the game-service stand-in: the top three and the three around the local
// player, names from the players' aliases. Answers wait in order until the test hands them over,
// as the service's answers arrive later.
class ServiceBoards
{
public:
    explicit ServiceBoards(GameService& service)
        : m_Service(service)
    {
    }
    // Both lists are read at call time, so a score reported between Load and Deliver doesn't
    // appear in the answer. The answer always holds a value here; a failed load is not something
    // this class can produce.
    void Load(const std::string& id, std::function<void(std::optional<LevelScores>)> done)
    {
        LevelScores scores;
        scores.top = Query(id, 1);
        // This wider query serves just to find the local player's own score and rank; its rows are
        // not used.
        GameLeaderboardResult all = Scores(id, 1, 100);
        // Starting one rank above the player puts the player in the middle: rank 5 asks for 4, 5
        // and 6. Rank 1 would start at 0 and is raised to 1, and a board without a score of the
        // player starts at 1 too, so in both cases this list equals the top three.
        const int32_t around = all.localPlayerScore ? std::max(1, all.localPlayerScore->rank - 1) : 1;
        scores.around = Query(id, around);
        m_Pending.push_back({id, std::move(scores), std::move(done)});
        ++loads;
    }
    // Hands over the answer for `id` (the oldest waiting one).
    void Deliver(const std::string& id)
    {
        // An id with no waiting answer runs through the loop and does nothing.
        for (auto at = m_Pending.begin(); at != m_Pending.end(); ++at)
        {
            if (at->id != id)
                continue;
            // The entry leaves the queue before its callback runs, because the callback may start
            // another load, and a push into the deque would invalidate the iterator.
            Pending pending = std::move(*at);
            m_Pending.erase(at);
            pending.done(std::move(pending.scores));
            return;
        }
    }
    // Counts requests, whether or not they were delivered, so a test can tell an answer from the
    // cache from a new request.
    int loads = 0;

private:
    struct Pending
    {
        std::string id;
        LevelScores scores;
        std::function<void(std::optional<LevelScores>)> done;
    };
    // Turns the callback interface into a blocking call. The lambda may capture the local promise
    // by reference because the function waits for it to be set before returning; if the callback
    // never ran, the test would hang here.
    GameLeaderboardResult Scores(const std::string& id, int32_t from, int32_t count)
    {
        std::promise<GameLeaderboardResult> answer;
        GameLeaderboardQuery query;
        query.leaderboardID = id;
        query.from = from;
        query.count = count;
        m_Service.LoadScores(query, [&](GameLeaderboardResult result, GameServiceError) { answer.set_value(result); });
        return answer.get_future().get();
    }
    std::vector<LeaderboardLine> Query(const std::string& id, int32_t from)
    {
        GameLeaderboardResult result = Scores(id, from, 3);
        std::vector<std::string> ids;
        for (const GameScore& score : result.scores)
            ids.push_back(score.playerID);
        std::promise<std::vector<GamePlayer>> players;
        m_Service.LoadPlayers(ids, [&](std::vector<GamePlayer> found, GameServiceError) { players.set_value(found); });
        std::vector<GamePlayer> known = players.get_future().get();
        // The local player goes in last, and the name loop below has no break, so this entry's
        // alias wins if the player was also found by LoadPlayers. A score that matches nobody
        // keeps the line's initial name.
        known.push_back(m_Service.GetLocalPlayer());
        const std::string local = m_Service.GetLocalPlayer().playerID;
        std::vector<LeaderboardLine> lines;
        for (const GameScore& score : result.scores)
        {
            LeaderboardLine line;
            line.rank = score.rank;
            for (const GamePlayer& player : known)
            {
                if (player.playerID == score.playerID)
                    line.name = managed::String::NewFromUTF8(player.alias)->View();
            }
            line.score = managed::String::NewFromUTF8(score.formattedValue)->View();
            line.isLocalPlayer = score.playerID == local;
            lines.push_back(line);
        }
        return lines;
    }

    // Held by reference, so the service has to outlive the boards; TearDown resets them in that
    // order.
    GameService& m_Service;
    std::deque<Pending> m_Pending;
};

class Boards : public GameTests::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folders,
        // and the removal below clears what an earlier run with the same id left behind.
        m_Folder = std::filesystem::temp_directory_path() / ("radir-boards-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        std::ofstream(m_Folder / "players.txt") << kPlayers;
        // Higher is better on the stand-in's boards unless a board says otherwise.
        std::ofstream(m_Folder / "store.txt") << "S\tboard.a\tme\t900\t1\n"
                                                 "S\tboard.a\teve\t800\t1\n"
                                                 "S\tboard.a\tlong\t700\t1\n"
                                                 "S\tboard.b\teve\t50\t1\n"
                                                 "S\tboard.time\teve\t7300\t1\n"
                                                 "S\tboard.time\tlong\t7900\t1\n";
        // Both text files are written before the service is constructed on the folder, so that it
        // finds the players and scores there.
        m_Service.emplace(m_Folder.string());
        std::promise<void> signedIn;
        m_Service->Authenticate([&](bool, GameServiceError) { signedIn.set_value(); });
        // Waits for the sign-in, since the boards ask for the local player's id as soon as a panel
        // loads.
        signedIn.get_future().get();
        m_Boards.emplace(*m_Service);
        // The loader looks up m_Boards when it is called, and the clock returns m_Now, so a test
        // ages cached scores by adding seconds to that field.
        m_Cache.emplace([this](const std::string& id, auto done) { m_Boards->Load(id, std::move(done)); },
            [this] { return m_Now; });
        Game::SetLeaderboardScoreCache(&*m_Cache);
        // This recording client is a different object from m_Service: the panel's signed-in check
        // goes by it, while the scores come from the other.
        m_Service_.signedIn = true;
        Game::SetGameServiceClient(&m_Service_);
        // Choice 0 is the top list and 1 the list around the player. It is a saved setting, so a
        // value left by another test would change which list a panel shows.
        Game::GameSettings::set_OptionChoice(0);
    }
    void TearDown() override
    {
        // The global pointer goes first, then the objects in reverse order of dependence, and the
        // folder after the service that was opened on it.
        Game::SetLeaderboardScoreCache(nullptr);
        m_Cache.reset();
        m_Boards.reset();
        m_Service.reset();
        std::filesystem::remove_all(m_Folder);
        MenuTest::TearDown();
    }
    // The references are wired after AddComponent, and one frame then runs, so a test receives a
    // panel that has been through a frame with its parts in place.
    LevelLeaderboardPanel* NewPanel()
    {
        RadirEngine::GameObject* made = NewUiObject("panel");
        auto* panel = made->AddComponent<LevelLeaderboardPanel>();
        panel->canvasGroup = made->AddComponent<RadirEngine::CanvasGroup>();
        panel->namesText = Ui<RadirEngine::UI::Text>("names");
        panel->scoresText = Ui<RadirEngine::UI::Text>("scores");
        panel->topTab = Ui<RadirEngine::UI::Button>("top");
        panel->aroundTab = Ui<RadirEngine::UI::Button>("around");
        panel->animator = AnimatorOn(made);
        m_Frames->Frame(kFrame);
        return panel;
    }
    void Show(LevelLeaderboardPanel* panel, const char* id, bool cacheOnly)
    {
        panel->Show(managed::String::NewFromUTF8(id), cacheOnly);
    }

    std::filesystem::path m_Folder;
    std::optional<GameService> m_Service;
    std::optional<ServiceBoards> m_Boards;
    std::optional<LeaderboardScoreCache> m_Cache;
    GameTests::RecordingGameService m_Service_;
    double m_Now = 1000.0;
};

// Markup goes, a 30-character name shows 22, and the local player ranked first gets the local
// highlight, not the top one.
TEST_F(Boards, NamesFromOtherPlayersReachThePanelSafely)
{
    LevelLeaderboardPanel* panel = NewPanel();
    GameTests::GameLog().clear();
    Show(panel, "board.a", false);
    // The answer is still waiting in the queue, so at this point the loading display is on and
    // nothing has been shown.
    EXPECT_EQ(LoggedWith("bool:Loading"), std::vector<std::string> {"bool:Loading:1"});
    m_Boards->Deliver("board.a");
    EXPECT_EQ(TextOf(panel->namesText), "<color=#ffd24a>1. Me</color>\n2. Eve\n3. abcdefghijklmnopqrstuv");
    EXPECT_EQ(TextOf(panel->scoresText), "<color=#ffd24a>900</color>\n800\n700");
    // Loading goes off before the panel is shown, and the order in the log is part of the check.
    EXPECT_EQ(LoggedWith("bool:"), (std::vector<std::string> {"bool:Loading:1", "bool:Loading:0", "bool:Shown:1"}));
    EXPECT_EQ(LoggedWith("update:"), std::vector<std::string> {"update:0.01"});
    EXPECT_TRUE(Enabled(panel->animator));
}

// A level's board is a time board, lowest first, as the service is configured for the game: of
// the player's three times the fastest is kept and shown at its rank, between the two others.
TEST_F(Boards, ATimeBoardShowsThePlayersFastestTimeAtItsRank)
{
    // The order is set before the reports, as it decides which of the player's times counts as
    // best; with higher first, 7580 would be kept. The best time is neither the first nor the last
    // reported, so keeping either of those would fail too.
    m_Service->SetLeaderboardOrder("board.time", GameLeaderboardOrder::kLowerFirst);
    for (int64_t milliseconds : {7580, 7500, 7560})
    {
        GameScore score;
        score.leaderboardID = "board.time";
        score.value = milliseconds;
        m_Service->ReportScore(score, [](GameServiceError error) { EXPECT_FALSE(error); });
    }
    // Load reads the scores when the panel is shown, so the three reports have to be finished by
    // then.
    m_Service->WaitUntilIdle();
    LevelLeaderboardPanel* panel = NewPanel();
    Show(panel, "board.time", false);
    m_Boards->Deliver("board.time");
    EXPECT_EQ(TextOf(panel->namesText),
        "<color=#ffffff>1. Eve</color>\n<color=#ffd24a>2. Me</color>\n3. abcdefghijklmnopqrstuv");
    EXPECT_EQ(TextOf(panel->scoresText), "<color=#ffffff>7300</color>\n<color=#ffd24a>7500</color>\n7900");
}

// The tab choice is a saved setting: switching it on one panel switches every panel.
TEST_F(Boards, TheTabChoiceIsSharedByEveryPanel)
{
    LevelLeaderboardPanel* first = NewPanel();
    LevelLeaderboardPanel* second = NewPanel();
    Show(first, "board.a", false);
    Show(second, "board.b", false);
    m_Boards->Deliver("board.a");
    m_Boards->Deliver("board.b");
    EXPECT_EQ(TextOf(second->namesText), "<color=#ffffff>1. Eve</color>");
    EXPECT_NEAR(first->topTab->GetStateColors().m_NormalColor.a, 1.0f, 1e-6f);
    EXPECT_NEAR(first->aroundTab->GetStateColors().m_NormalColor.a, 0.3f, 1e-6f);

    // The lists themselves don't change here: on board.a the player is first, so the list around
    // them starts at rank 1, and board.b has no score of the player. The tab alphas, 1 for the
    // chosen tab and 0.3 for the other, are what show that the second panel followed.
    first->OnAroundTabPressed();
    EXPECT_EQ(Game::GameSettings::get_OptionChoice(), 1);
    EXPECT_EQ(TextOf(first->namesText), "<color=#ffd24a>1. Me</color>\n2. Eve\n3. abcdefghijklmnopqrstuv")
        << "around the player, who is first";
    EXPECT_EQ(TextOf(second->namesText), "<color=#ffffff>1. Eve</color>");
    EXPECT_NEAR(second->aroundTab->GetStateColors().m_NormalColor.a, 1.0f, 1e-6f);
    EXPECT_NEAR(second->topTab->GetStateColors().m_HighlightedColor.a, 0.3f, 1e-6f);
    EXPECT_NEAR(second->topTab->GetStateColors().m_DisabledColor.a, 0.3f, 1e-6f);
    // Pressed on the other panel this time, to show that the choice travels in both directions.
    second->OnTopTabPressed();
    EXPECT_EQ(Game::GameSettings::get_OptionChoice(), 0);
    EXPECT_NEAR(first->topTab->GetStateColors().m_NormalColor.a, 1.0f, 1e-6f);
}

// Scores loaded at most 300 s ago answer at once, without a request; older ones, or none, leave a
// cache-only show unanswered for good.
TEST_F(Boards, ACacheOnlyShowAnswersOnlyFromFreshScores)
{
    LevelLeaderboardPanel* panel = NewPanel();
    GameTests::GameLog().clear();
    Show(panel, "board.a", true);
    EXPECT_EQ(m_Boards->loads, 0) << "cache-only never asks the service";
    EXPECT_TRUE(LoggedWith("bool:").empty()) << "never loaded: no answer, no loading display";
    EXPECT_TRUE(Enabled(panel->animator));

    // This load fills the cache while the clock stands at 1000, so the next two shows see scores
    // aged 300 and 300.01 seconds. Both sums below are compared against an inclusive limit.
    Show(panel, "board.a", false);
    m_Boards->Deliver("board.a");
    GameTests::GameLog().clear();
    m_Now += 300.0;
    Show(panel, "board.a", true);
    EXPECT_EQ(LoggedWith("bool:"), (std::vector<std::string> {"bool:Loading:0", "bool:Shown:1"}))
        << "exactly 300 s: still fresh";
    EXPECT_EQ(m_Boards->loads, 1);

    GameTests::GameLog().clear();
    m_Now += 0.01;
    Show(panel, "board.a", true);
    EXPECT_TRUE(LoggedWith("bool:").empty()) << "older than 300 s: never answers";
    EXPECT_EQ(m_Boards->loads, 1);
}

// Of two quick shows only the second fills the panel, whichever answer comes first.
TEST_F(Boards, OnlyTheLastShowFillsThePanel)
{
    LevelLeaderboardPanel* panel = NewPanel();
    Show(panel, "board.a", false);
    Show(panel, "board.b", false);
    // The newer show is answered first; the older answer then arrives at a panel that has moved on
    // to board.b and must not replace its text.
    m_Boards->Deliver("board.b");
    m_Boards->Deliver("board.a");
    EXPECT_EQ(TextOf(panel->namesText), "<color=#ffffff>1. Eve</color>");
    Show(panel, "board.a", false);
    Show(panel, "board.b", false);
    EXPECT_EQ(TextOf(panel->namesText), "<color=#ffffff>1. Eve</color>") << "b came from the cache";
    EXPECT_EQ(panel->get_CurrentId()->ToUTF8(), "board.b");
}

// Signed out, a fresh show fails at once and hides the panel; an answer after the panel is gone
// is dropped.
TEST_F(Boards, FailedOrLateAnswersHideOrAreDropped)
{
    // While signed out the loader isn't reached at all, which the load count of 0 shows; the
    // disabled animator is the sign of the failure.
    LevelLeaderboardPanel* panel = NewPanel();
    m_Service_.signedIn = false;
    Show(panel, "board.a", false);
    EXPECT_FALSE(Enabled(panel->animator));
    EXPECT_EQ(m_Boards->loads, 0);

    m_Service_.signedIn = true;
    Show(panel, "board.a", false);
    RadirEngine::Object::DestroyNow(panel->get_gameObject());
    FlushDestroy();
    // The waiting callback was made by a panel that has since been destroyed. There is no text
    // left to compare, so the test passes by getting through this call.
    m_Boards->Deliver("board.a");
    SUCCEED() << "the late answer found no panel";
}

// The default cache has no loader: signed in or not, a fresh show fails and a cache-only show
// never answers.
TEST_F(Boards, TheDefaultCacheAnswersAsTheServiceWouldWithoutAGlue)
{
    // Passing null selects the default cache. SetUp has left the client signed in, so the failure
    // below isn't caused by the sign-in check.
    Game::SetLeaderboardScoreCache(nullptr);
    LevelLeaderboardPanel* panel = NewPanel();
    Show(panel, "board.a", true);
    EXPECT_TRUE(Enabled(panel->animator));
    Show(panel, "board.a", false);
    EXPECT_FALSE(Enabled(panel->animator));
}

// Calls the handlers directly instead of clicking. The whole log is compared after the open press,
// so an extra animator call or a second event would fail the test as well.
TEST_F(Boards, TheOpenButtonRaisesItsEventAndTheHiddenEventStopsTheAnimator)
{
    LevelLeaderboardPanel* panel = NewPanel();
    panel->add_OpenRequested(Noted("open"));
    GameTests::GameLog().clear();
    panel->OnOpenPressed();
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {"open"});
    panel->OnHidden();
    EXPECT_FALSE(Enabled(panel->animator));
    panel->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(panel->canvasGroup->get_alpha(), 0.25f);
}
} // namespace LevelLeaderboardCases

namespace LevelLeaderboardCases
{
// Lone surrogates and markup in names the service hands over are drawn safely.
TEST_F(Boards, BrokenNamesAreDrawnSafely)
{
    LevelScores broken;
    LeaderboardLine line;
    line.rank = 1;
    line.name = std::u16string(u"<b>Zo") + char16_t(0xD83D) + u"e<";
    line.score = u"12";
    broken.top.push_back(line);
    // This loader answers inside the call, so Show fills the panel without a Deliver.
    LeaderboardScoreCache cache([&](const std::string&, auto done) { done(broken); });
    Game::SetLeaderboardScoreCache(&cache);
    LevelLeaderboardPanel* panel = NewPanel();
    Show(panel, "board.x", false);
    // The tag and the trailing "<" are gone, and the lone surrogate has become U+FFFD, which is EF
    // BF BD in UTF-8. The literal is split before the "e" because a hex escape takes in all hex
    // digits that follow, and "e" is one.
    EXPECT_TRUE(TextOf(panel->namesText)
        == "<color=#ffffff>1. Zo\xEF\xBF\xBD"
           "e</color>")
        << TextOf(panel->namesText);
    // Changing the setting is enough to redraw the panel; no tab is pressed. The list around the
    // player was never filled in this answer.
    Game::GameSettings::set_OptionChoice(1);
    EXPECT_EQ(TextOf(panel->namesText), "") << "an empty list: empty texts";
    // The local cache dies at the end of this body, before TearDown runs, so the global pointer
    // has to leave it here.
    Game::SetLeaderboardScoreCache(&*m_Cache);
}
} // namespace LevelLeaderboardCases
