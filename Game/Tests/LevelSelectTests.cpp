#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/LeaderboardScoreCache.h"
#include "Game/Flow/Screens/LevelSelectScreen.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <string>
#include <vector>

namespace LevelSelectCases
{
using Game::LevelRecord;
using Game::LevelSelectScreen;

LevelRecord* Unfinished(float progress)
{
    return LevelRecord::New(false, false, false, false, progress, 0.0f);
}

LevelRecord* Done(float time, bool a = false, bool b = false, bool c = false)
{
    return LevelRecord::New(true, a, b, c, 1.0f, time);
}

class LevelSelect : public GameTests::MenuTest
{
protected:
    // Both records of a level.
    void Both(int32_t world, int32_t level, LevelRecord* record)
    {
        Store()->SetLevelRecord(world, level, record);
        Store()->SetShownRecord(world, level, record);
    }
    Game::PopupDialog* NewPopup(const char* name)
    {
        auto* popup = NewComponent<Game::PopupDialog>(name);
        popup->animator = AnimatorOn(popup->get_gameObject());
        return popup;
    }
    // The level list scene, opened with the request (mode 0 unless given): its first frame runs
    // the entry.
    LevelSelectScreen* Open(int32_t world, int32_t level, int32_t mode = 0)
    {
        Game::MenuRequest::Set(mode, world, level);
        Store();
        m_Strip = NewStrip(1000.0f, 1000.0f);
        RadirEngine::GameObject* holder = NewGameObject("level list");
        holder->SetActive(false);
        auto* screen = holder->AddComponent<LevelSelectScreen>();
        screen->content = m_Strip.content;
        screen->tilePrefab = NewTilePrefab();
        screen->animator = AnimatorOn(holder);
        screen->controls = NewGameObject("controls");
        screen->scroller = m_Strip.scroller;
        screen->pager = m_Strip.pager;
        screen->goalCounter = NewComponent<Game::GoalCounter>("goals");
        screen->goalCounter->animator = AnimatorOn(screen->goalCounter->get_gameObject());
        screen->goalCounter->label = Ui<RadirEngine::UI::Text>("goal count");
        screen->goalsPopup = NewPopup("goals popup");
        screen->goalsNeededPopup = NewPopup("goals needed popup");
        screen->lockedPopup = NewPopup("locked popup");
        GameTests::GameLog().clear();
        holder->SetActive(true);
        m_Frames->Frame(kFrame);
        LinkAnimators(m_Strip.content->get_gameObject());
        return screen;
    }
    Game::LevelTile* Tile(LevelSelectScreen* screen, int32_t index) { return screen->tiles->Data()[index]; }
    // Hands the pending step of the tile (or its result overlay) its closing animation event.
    void Finish(Game::LevelTile* tile)
    {
        LinkAnimators(tile->get_gameObject());
        if (tile->pending != nullptr)
            tile->OnAnimationFinished();
        else if (tile->resultOverlay != nullptr)
            tile->resultOverlay->OnAnimationFinished();
    }
    std::vector<std::string> Steps() { return LoggedWith("trigger:"); }

    Strip m_Strip;
};

// A first completion with goals A and B: the bar fills, the result shows (no goals yet), goal A,
// then goal B, the counter rising by one with a bump each, then the next level unlocks. Each step
// is written to the shown record before it animates.
TEST_F(LevelSelect, AFirstCompletionRevealsBarResultGoalsAndTheUnlockInOrder)
{
    Store()->SetLevelRecord(1, 0, Done(40.0f, true, true));
    LevelSelectScreen* screen = Open(1, 0);
    Game::LevelTile* first = Tile(screen, 0);
    EXPECT_TRUE(Store()->GetShownRecord(1, 0)->get_Completed()) << "written before the fill";
    EXPECT_FALSE(screen->controls->get_activeSelf());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(first->progressOverlay->get_Fill(), 1.0f);
    EXPECT_EQ(Steps(), std::vector<std::string> {"trigger:Result"});
    ASSERT_NE(first->resultOverlay, nullptr);
    EXPECT_EQ(screen->goalCounter->Value(), 0);

    Finish(first);
    EXPECT_EQ(screen->goalCounter->Value(), 1);
    EXPECT_TRUE(Store()->GetShownRecord(1, 0)->Goal(LevelRecord::kGoalA));
    EXPECT_FALSE(Store()->GetShownRecord(1, 0)->Goal(LevelRecord::kGoalB));
    Finish(first);
    EXPECT_EQ(screen->goalCounter->Value(), 2);
    Finish(first);
    EXPECT_EQ(Steps(),
        (std::vector<std::string> {
            "trigger:Result", "trigger:Bump", "trigger:GoalA", "trigger:Bump", "trigger:GoalB"}));
    EXPECT_TRUE(Store()->GetShownRecord(1, 0)->Equals(Store()->GetLevelRecord(1, 0)));

    Seconds(0.5);
    EXPECT_NEAR(m_Strip.scroller->ContentOffset(), 400.0f, 0.5f) << "scrolled to the unlocked level";
    EXPECT_EQ(Steps().back(), "trigger:Unlock");
    ASSERT_NE(Tile(screen, 1)->progressOverlay, nullptr);
    EXPECT_FALSE(screen->controls->get_activeSelf());
    Finish(Tile(screen, 1));
    EXPECT_TRUE(screen->controls->get_activeSelf()) << "the chain ended";
    EXPECT_EQ(Steps().size(), 6u) << "level 2 stays locked";
    Seconds(0.6);
    EXPECT_TRUE(m_Probe->loads.empty()) << "the last world never returns by itself";
}

TEST_F(LevelSelect, ABetterTimeAloneChangesNothingVisible)
{
    Both(1, 0, Done(40.0f, true));
    Store()->SetLevelRecord(1, 0, Done(35.0f, true));
    LevelSelectScreen* screen = Open(1, 0);
    EXPECT_TRUE(Steps().empty());
    EXPECT_TRUE(screen->controls->get_activeSelf()) << "nothing to reveal";
    EXPECT_FLOAT_EQ(Store()->GetShownRecord(1, 0)->get_BestTime(), 35.0f) << "taken silently";
    EXPECT_EQ(TextOf(Tile(screen, 0)->resultOverlay->timeText), "0:35.000") << "the tile shows the saved best";
}

// Only the first level that differs is revealed in one visit; the next waits for the next visit.
TEST_F(LevelSelect, OneDifferingLevelIsRevealedPerVisit)
{
    Both(0, 0, Done(20.0f));
    Both(0, 1, Done(30.0f));
    Store()->SetLevelRecord(0, 1, Done(30.0f, true));
    Both(0, 2, Unfinished(0.3f));
    Store()->SetLevelRecord(0, 2, Unfinished(0.6f));
    LevelSelectScreen* screen = Open(0, 0);
    EXPECT_NEAR(m_Strip.scroller->ContentOffset(), 400.0f, 0.5f) << "jumped to the first differing level";
    EXPECT_EQ(Steps(), std::vector<std::string> {"trigger:Bump"}) << "then goal A, before the test's animators";
    EXPECT_TRUE(Store()->GetShownRecord(0, 1)->Goal(LevelRecord::kGoalA));
    EXPECT_NE(Tile(screen, 1)->resultOverlay->pending, nullptr);
    Finish(Tile(screen, 1));
    EXPECT_TRUE(screen->controls->get_activeSelf());
    EXPECT_FLOAT_EQ(Store()->GetShownRecord(0, 2)->get_Progress(), 0.3f) << "left for the next visit";

    RadirEngine::Object::DestroyNow(screen->get_gameObject());
    FlushDestroy();
    screen = Open(0, 2);
    EXPECT_FLOAT_EQ(Store()->GetShownRecord(0, 2)->get_Progress(), 0.6f);
    Seconds(0.2);
    EXPECT_TRUE(screen->controls->get_activeSelf()) << "0.3 to 0.6 fills in 0.15 s";
    EXPECT_FLOAT_EQ(Tile(screen, 2)->progressOverlay->get_Fill(), 0.6f);
}

TEST_F(LevelSelect, AWorldOfOneLevelHasOnePage)
{
    Store()->catalog = MakeCatalog({{GameTests::LevelSpec {}}, {GameTests::LevelSpec {}}});
    LevelSelectScreen* screen = Open(0, 0);
    EXPECT_EQ(screen->pager->get_PageCount(), 1);
    EXPECT_FLOAT_EQ(m_Strip.content->get_rect().m_Width, 1000.0f) << "as wide as the view";
    screen->OnNextPressed();
    EXPECT_FLOAT_EQ(m_Strip.scroller->get_Target(), 0.0f);
}

// Tile 5 is centred 5 × 400 from the first page's centre; the strip opens there without a scroll.
TEST_F(LevelSelect, TheRequestedLevelOpensCentred)
{
    LevelSelectScreen* screen = Open(0, 5);
    EXPECT_FLOAT_EQ(m_Strip.content->get_rect().m_Width, 12 * 400.0f + 1000.0f - 400.0f);
    EXPECT_NEAR(m_Strip.scroller->ContentOffset(), 2000.0f, 0.5f);
    m_Frames->Frame(kFrame);
    EXPECT_EQ(screen->pager->get_CurrentPage(), 5);
    RadirEngine::RectTransform* tile = RectOf(Tile(screen, 5)->get_gameObject());
    EXPECT_FLOAT_EQ(tile->get_anchoredPosition().x - 2000.0f, 500.0f) << "in the middle of the view";
    EXPECT_FLOAT_EQ(tile->get_rect().m_Width, 460.0f);
}

// Finishing a world that is not the last, the first time, returns to the world select once the
// reveal ends; a later visit stays.
TEST_F(LevelSelect, FinishingAWorldReturnsToTheWorldSelectOnlyTheFirstTime)
{
    for (int32_t level = 0; level < 11; ++level)
        Both(0, level, Done(20.0f));
    Store()->SetLevelRecord(0, 11, Done(25.0f));
    LevelSelectScreen* screen = Open(0, 11);
    Seconds(0.6);
    Finish(Tile(screen, 11));
    Seconds(0.6);
    EXPECT_EQ(m_Probe->loads, std::vector<std::string> {"WorldSelect single async"});

    RadirEngine::Object::DestroyNow(screen->get_gameObject());
    FlushDestroy();
    m_Probe.emplace();
    Game::SceneLoader::isLoading = false;
    screen = Open(0, 11);
    Seconds(0.6);
    EXPECT_TRUE(screen->controls->get_activeSelf());
    EXPECT_TRUE(m_Probe->loads.empty()) << "already shown completed";
}

// The last level's goal bump ends after the reveal has sent the player back: the goals popup stays
// shut rather than flash for the scene change's delay. Before that the bump opens it.
TEST_F(LevelSelect, TheGoalsPopupStaysShutWhileTheWorldSelectIsOnItsWay)
{
    for (int32_t level = 0; level < 11; ++level)
        Both(0, level, Done(20.0f));
    Store()->SetLevelRecord(0, 11, Done(25.0f, true));
    LevelSelectScreen* screen = Open(0, 11);
    Game::PopupDialog* popup = screen->goalsPopup;
    popup->get_gameObject()->SetActive(false);
    Seconds(0.6);
    Finish(Tile(screen, 11));
    ASSERT_EQ(Steps().back(), "trigger:GoalA");
    screen->goalCounter->OnBumpFinished();
    EXPECT_TRUE(popup->get_gameObject()->get_activeSelf()) << "a bump during the reveal shows the popup";
    popup->OnShowFinished();
    popup->Hide();
    popup->OnHideFinished();

    Finish(Tile(screen, 11));
    ASSERT_TRUE(Game::SceneLoader::get_IsLoading()) << "the world's first finish returns at once";
    screen->goalCounter->OnBumpFinished();
    EXPECT_FALSE(popup->get_gameObject()->get_activeSelf());
}

// A locked level explains itself: the goals it needs first, else the previous level.
TEST_F(LevelSelect, ALockedLevelShowsWhyItIsLocked)
{
    m_Catalog->GetLevel(0, 3)->goalsRequired = 3;
    Both(0, 0, Done(20.0f));
    LevelSelectScreen* screen = Open(0, 0);
    screen->TryStartLevel(3);
    EXPECT_TRUE(screen->goalsNeededPopup->busy) << "even with the previous level not completed";
    EXPECT_FALSE(screen->lockedPopup->busy);
    Tile(screen, 2)->OnClicked();
    EXPECT_TRUE(screen->lockedPopup->busy);
    screen->TryStartLevel(40);
    screen->TryStartLevel(-1);
    Seconds(0.6);
    EXPECT_TRUE(m_Probe->loads.empty());

    Tile(screen, 1)->OnClicked();
    EXPECT_FALSE(screen->controls->get_activeSelf());
    EXPECT_EQ(Steps().back(), "trigger:LevelStart");
    Seconds(0.6);
    EXPECT_EQ(m_Probe->loads.size(), 1u) << "the open level launched";
}

// Paging across tiles fetches afresh only the leaderboard of the tile where the pager rests 0.7 s;
// the others show cached scores only.
TEST_F(LevelSelect, TheLeaderboardLoadsOnlyWhereThePagerRests)
{
    std::vector<std::string> loads;
    Game::LeaderboardScoreCache cache([&](const std::string& id, auto) { loads.push_back(id); });
    Game::SetLeaderboardScoreCache(&cache);
    m_Service.signedIn = true;
    for (int32_t level = 0; level < 4; ++level)
        Both(0, level, Done(20.0f));
    LevelSelectScreen* screen = Open(0, 0);
    EXPECT_TRUE(loads.empty()) << "cache-only at entry";
    ASSERT_NE(Tile(screen, 1)->leaderboardPanel, nullptr) << "completed levels carry a panel";
    EXPECT_EQ(Tile(screen, 0)->leaderboardPanel, nullptr) << "not the special level";
    for (int32_t page = 1; page <= 3; ++page)
    {
        m_Strip.scroller->SetPosition(m_Strip.scroller->PagePosition(page, 400.0f), 0.0f);
        Seconds(0.3);
    }
    Seconds(1.0);
    EXPECT_EQ(loads, std::vector<std::string> {"board.0.3"});
    Game::SetLeaderboardScoreCache(nullptr);
}
} // namespace LevelSelectCases

namespace LevelSelectCases
{
// A world without levels opens an empty strip: no tile, no page, nothing thrown, no return.
TEST_F(LevelSelect, AnEmptyWorldOpensAnEmptyStrip)
{
    Store()->catalog = MakeCatalog({{}, {GameTests::LevelSpec {}}});
    LevelSelectScreen* screen = Open(0, 3, 2);
    Seconds(0.5);
    EXPECT_EQ(screen->tiles->GetLength(), 0u);
    EXPECT_TRUE(screen->controls->get_activeSelf());
    screen->OnPlayPressed();
    screen->OnNextPressed();
    screen->ShowAllLeaderboardPanels(false);
    Seconds(0.5);
    EXPECT_TRUE(m_Probe->loads.empty());
}
} // namespace LevelSelectCases
