/*
 * Drives one level tile at a time through its placement in the strip, its overlays and its reveal
 * animations. NewTile copies a prefab, puts it at a known place and sets it up; the tests then
 * call the tile or its overlays directly and read back transforms, texts and active flags.
 * Animated steps are followed through the shared game log, where triggers and finished callbacks
 * leave entries, so tests that count entries clear it first. Fills advance with the frames the
 * test runs, while the reveals wait for a closing event that the test sends by hand.
 */
#include "Game/Flow/Screens/LevelTile.h"
#include "Game/Tests/MenuTestSupport.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/CanvasGroup.h"

#include <cmath>
#include <string>
#include <vector>

namespace LevelTileCases
{
using Game::LevelTile;

class Tiles : public GameTests::MenuTest
{
protected:
    // Makes a tile ready to use. State 0 brings the lock overlay, 1 the progress overlay and 2 the
    // result overlay, which a special tile goes without. World 1 and level 4 count from zero and
    // show as "II-5"; the time 75.25 shows as "1:15.250".
    LevelTile* NewTile(int32_t state, float progress = 0.0f, bool special = false, int32_t goalsRequired = 0)
    {
        if (m_Prefab == nullptr)
            m_Prefab = NewTilePrefab();
        RadirEngine::GameObject* made = Track(RadirEngine::Object::Instantiate(m_Prefab));
        // With false the tile keeps its local values under the new parent. The position set next
        // is the resting place from which Place raises the tile, so the tests expect x 10 and y 20
        // plus the raise.
        made->get_transform()->SetParent(RectOf(NewUiObject("strip row")), false);
        made->get_transform()->set_localPosition({10.0f, 20.0f, 0.0f});
        m_Frames->Frame(kFrame);
        LinkAnimators(made);
        auto* tile = made->GetComponent<LevelTile>();
        tile->Setup(managed::String::NewFromUTF8("Dunes"), 1, 4, special, state, true, false, progress, 75.25f, false,
            2, goalsRequired);
        // Linked a second time because Setup adds an overlay that did not exist at the first call.
        LinkAnimators(made);
        return tile;
    }

    // Made on first use and shared by the tiles of one test; the test framework builds a new
    // fixture for each test, so it starts out null.
    RadirEngine::GameObject* m_Prefab = nullptr;
};

// Focus f = 1 − |2x − 1|, t = f²: scale lerps from 0.8, the raise from 80, the alpha is 2f − 1.
TEST_F(Tiles, FocusScalesRaisesAndFadesTowardTheCentre)
{
    // For x = 0.375, f is 0.75 and t is 0.5625: scale 0.8 + 0.2 × 0.5625 = 0.9125, raise 80 ×
    // 0.4375 = 35, alpha 0.5. At 1.1 the formula would give f = -0.2, whose square would enlarge
    // the tile again, so f must stop at 0; alpha stops at 0 as well.
    LevelTile* tile = NewTile(1);
    const struct
    {
        float x, scale, raise, alpha;
    } cases[] = {
        {0.5f, 1.0f, 0.0f, 1.0f},
        {0.25f, 0.85f, 60.0f, 0.0f},
        {0.75f, 0.85f, 60.0f, 0.0f},
        {0.375f, 0.9125f, 35.0f, 0.5f},
        {0.0f, 0.8f, 80.0f, 0.0f},
        {1.1f, 0.8f, 80.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // One tile takes all the positions in turn, so raises must start from the resting place
        // and not add up: the second and third rows both expect y 80, not 80 and then 140.
        tile->Place(c.x);
        RadirEngine::Transform* own = tile->get_transform();
        EXPECT_NEAR(own->get_localScale().x, c.scale, 1e-5f) << c.x;
        EXPECT_NEAR(own->get_localScale().y, c.scale, 1e-5f) << c.x;
        EXPECT_NEAR(own->get_localPosition().y, 20.0f + c.raise, 1e-4f) << c.x;
        EXPECT_NEAR(own->get_localPosition().x, 10.0f, 1e-5f) << c.x;
        EXPECT_NEAR(tile->canvasGroup->get_alpha(), c.alpha, 1e-5f) << c.x;
    }
}

// Past 20 % of the view beyond either edge the tile leaves the canvas (animator off, no input)
// and comes back to exactly its place in the strip.
TEST_F(Tiles, FarOffScreenATileDetachesAndReturnsToItsPlace)
{
    LevelTile* tile = NewTile(1);
    RadirEngine::Transform* row = tile->get_transform()->get_parent();
    tile->Place(1.2f);
    EXPECT_FALSE(tile->detached) << "1.2 is still attached";
    EXPECT_EQ(tile->get_transform()->get_parent(), row);
    tile->Place(1.2001f);
    EXPECT_TRUE(tile->detached);
    EXPECT_EQ(tile->get_transform()->get_parent(), nullptr);
    EXPECT_FALSE(Enabled(tile->animator));
    EXPECT_FALSE(tile->canvasGroup->get_blocksRaycasts());
    EXPECT_FALSE(tile->canvasGroup->get_interactable());
    // Read while the tile has no parent. Focus is 0 both here and at -0.2, so the local scale must
    // come back unchanged once the tile is in the row again.
    const RadirEngine::Vector3 scale = tile->get_transform()->get_localScale();
    tile->Place(-0.2f);
    EXPECT_FALSE(tile->detached) << "-0.2 is inside again";
    EXPECT_EQ(tile->get_transform()->get_parent(), row);
    EXPECT_TRUE(Enabled(tile->animator));
    EXPECT_TRUE(tile->canvasGroup->get_interactable());
    EXPECT_NEAR(tile->get_transform()->get_localPosition().x, 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(tile->get_transform()->get_localScale().x, scale.x);
    tile->Place(-0.2001f);
    EXPECT_TRUE(tile->detached);
}

// A copy's Awake checks its parts, which wake after it: its texts (script components on its
// children) and its canvas group are already its own and live, so none is reported missing. The
// test animator is a wrapper no copy carries: its report shows that the check ran.
TEST_F(Tiles, ACopysStartUpChecksFindItsOwnParts)
{
    m_Prefab = NewTilePrefab();
    // Opened before the copy is made, because the start-up checks run during Instantiate. NewTile
    // is not used here, as it would make the copy too early.
    BindingTests::LogEntries log;
    RadirEngine::GameObject* made = Track(RadirEngine::Object::Instantiate(m_Prefab));
    const auto missing
        = [](const char* field) { return std::string("LevelTile: the scene reference '") + field + "' is missing."; };
    EXPECT_TRUE(log.Contains(missing("animator")));
    for (const char* field : {"nameText", "numberText", "canvasGroup"})
        EXPECT_FALSE(log.Contains(missing(field))) << field;
    auto* tile = made->GetComponent<LevelTile>();
    // A reference still aimed at the prefab's text would have the prefab as its parent, so this
    // proves the copy points at its own child.
    EXPECT_EQ(tile->nameText->get_transform()->get_parent(), made->get_transform());
    EXPECT_EQ(tile->canvasGroup->get_gameObject(), made);
}

TEST_F(Tiles, SetupShowsTheNumberAndTheStatesOverlay)
{
    LevelTile* locked = NewTile(0, 0.0f, false, 4);
    EXPECT_EQ(TextOf(locked->numberText), "II-5");
    EXPECT_EQ(TextOf(locked->nameText), "Dunes");
    ASSERT_NE(locked->lockOverlay, nullptr);
    EXPECT_EQ(locked->lockOverlay->get_gameObject()->get_name()->ToUTF8(), "lock") << "no clone marker";
    EXPECT_EQ(locked->lockOverlay->get_transform()->get_parent(), locked->get_transform());
    EXPECT_EQ(locked->progressOverlay, nullptr);
    // Destruction is deferred: until the flush, the badge could still count as live. The tile
    // keeps its pointer to it, hence IsLive rather than a null check.
    FlushDestroy();
    EXPECT_FALSE(IsLive(locked->specialBadge)) << "not special: badge gone";

    LevelTile* open = NewTile(1, 0.3f);
    ASSERT_NE(open->progressOverlay, nullptr);
    EXPECT_FLOAT_EQ(open->progressOverlay->fill->GetFillFraction(), 0.3f);

    LevelTile* done = NewTile(2);
    ASSERT_NE(done->resultOverlay, nullptr);
    EXPECT_EQ(TextOf(done->resultOverlay->timeText), "1:15.250");

    LevelTile* special = NewTile(2, 1.0f, true);
    // Flushed here too, or a badge already marked for destruction could still pass the live check
    // below.
    FlushDestroy();
    EXPECT_EQ(special->resultOverlay, nullptr) << "no time or medals";
    EXPECT_TRUE(IsLive(special->specialBadge));
}

// The tile's time rounds the whole value: the fraction alone once gave 12 s and 1000 ms.
TEST_F(Tiles, TheResultTimeShowsSignMinutesSecondsAndMilliseconds)
{
    // The value is rounded to whole milliseconds before it is split: 12.9996 s is 12999.6 ms,
    // rounds to 13000 and shows "0:13.000". The sign is written apart, so -3.5 splits like 3.5.
    LevelTile* tile = NewTile(2);
    const struct
    {
        float time;
        const char* text;
    } cases[] = {
        {-3.5f, "-0:03.500"},
        {0.0f, "0:00.000"},
        {3.0f, "0:03.000"},
        {500.0f, "8:20.000"},
        {61.0004f, "1:01.000"},
        {12.9996f, "0:13.000"},
    };
    for (const auto& c : cases)
    {
        tile->resultOverlay->SetTime(c.time);
        EXPECT_EQ(TextOf(tile->resultOverlay->timeText), c.text) << c.time;
        // Only the text is rounded; the overlay hands back the time it was given.
        EXPECT_FLOAT_EQ(tile->resultOverlay->get_Time(), c.time);
    }
}

TEST_F(Tiles, TheLockShowsTheGoalsStillNeeded)
{
    Game::LevelTileLock* lock = NewTile(0, 0.0f, false, 4)->lockOverlay;
    const struct
    {
        int32_t n;
        bool goals, plain, count;
    } cases[] = {{4, true, false, true}, {0, false, true, false}, {-1, false, false, false}, {1, true, false, true}};
    // The same lock takes each count in turn, so markers must also switch off again: 4 to 0 swaps
    // the goals marker for the plain one, -1 hides both, and 1 brings the goals marker and count
    // back.
    for (const auto& c : cases)
    {
        lock->SetGoalsRequired(c.n);
        EXPECT_EQ(lock->goalsMarker->get_activeSelf(), c.goals) << c.n;
        EXPECT_EQ(lock->plainMarker->get_activeSelf(), c.plain) << c.n;
        EXPECT_EQ(ActiveSelf(lock->countText), c.count) << c.n;
        if (c.count)
        {
            EXPECT_EQ(TextOf(lock->countText), std::to_string(c.n));
        }
    }
}

// 0.5 s per unit of fill: 0.2 to 1.0 takes 0.4 s, 0.9 to 1.0 0.05 s.
TEST_F(Tiles, TheProgressFillTakesHalfASecondPerUnit)
{
    for (const auto& [from, seconds] : {std::pair {0.2f, 0.4}, std::pair {0.9f, 0.05}})
    {
        LevelTile* tile = NewTile(1, from);
        // Without this the first pass's "filled" entry would still be counted and the second
        // pass's loop would not run at all.
        GameTests::GameLog().clear();
        tile->AnimateProgress(1.0f, Noted("filled"));
        double passed = 0.0;
        // The limit of 2 s ends the loop if the callback does not come; the count after it then
        // fails.
        while (Count("filled") == 0 && passed < 2.0)
        {
            m_Frames->Frame(kFrame);
            passed += kFrame;
        }
        EXPECT_EQ(Count("filled"), 1);
        // Time passes in whole frames, so the end may be noticed late; two frames are allowed,
        // plus a little for rounding in the sum.
        EXPECT_NEAR(passed, seconds, 2 * kFrame + 1e-9) << from;
        EXPECT_FLOAT_EQ(tile->progressOverlay->get_Fill(), 1.0f);
    }
}

// Equal ends once divided 0 by 0 and showed a NaN fill for a frame: now the step ends at once.
TEST_F(Tiles, AFillToTheSameValueEndsAtOnceWithoutANaN)
{
    LevelTile* tile = NewTile(1, 0.5f);
    GameTests::GameLog().clear();
    tile->AnimateProgress(0.5f, Noted("filled"));
    EXPECT_FALSE(std::isnan(tile->progressOverlay->fill->GetFillFraction()));
    EXPECT_FLOAT_EQ(tile->progressOverlay->get_Fill(), 0.5f);
    // No frame has run since the call, so the callback must have come from within AnimateProgress
    // itself.
    EXPECT_EQ(Count("filled"), 1);
}

// A reveal continues from the animation's closing event; a second step started while one is
// pending logs an error and replaces it, and the replaced one never runs.
TEST_F(Tiles, RevealsContinueFromTheClosingEventAndAReplacedStepNeverRuns)
{
    LevelTile* tile = NewTile(0, 0.0f, false, 2);
    BindingTests::LogEntries log;
    GameTests::GameLog().clear();
    tile->RevealUnlock(Noted("unlocked"), 0.4f);
    ASSERT_NE(tile->progressOverlay, nullptr);
    EXPECT_FLOAT_EQ(tile->progressOverlay->get_Fill(), 0.4f);
    EXPECT_EQ(LoggedWith("trigger:"), std::vector<std::string> {"trigger:Unlock"});
    EXPECT_EQ(Count("rebind"), 1);
    EXPECT_EQ(Count("unlocked"), 0) << "waits for the animation";
    // Started while the unlock still waits for its closing event. The new step triggers its
    // animation at once and takes the pending place, so the closing events below reach only
    // "result".
    tile->RevealResult(true, false, false, 1, Noted("result"), 40.0f);
    EXPECT_TRUE(log.Contains(LevelTile::kPendingError));
    EXPECT_EQ(LoggedWith("trigger:"), (std::vector<std::string> {"trigger:Unlock", "trigger:Result"}));
    tile->OnAnimationFinished();
    // The second event finds nothing pending and must do nothing, which is why "result" is counted
    // once.
    tile->OnAnimationFinished();
    EXPECT_EQ(Count("unlocked"), 0);
    EXPECT_EQ(Count("result"), 1) << "once";
    ASSERT_NE(tile->resultOverlay, nullptr);
    // The result overlay was created by RevealResult, after the last linking, so its animator has
    // to be linked before a goal can be triggered on it.
    LinkAnimators(tile->get_gameObject());
    tile->RevealGoal(Game::LevelRecord::kGoalB, Noted("goal B"));
    EXPECT_EQ(LoggedWith("trigger:GoalB").size(), 1u);
    // A goal's step waits on the result overlay, not on the tile, so the closing event goes there.
    tile->resultOverlay->OnAnimationFinished();
    EXPECT_EQ(Count("goal B"), 1);
}
} // namespace LevelTileCases
