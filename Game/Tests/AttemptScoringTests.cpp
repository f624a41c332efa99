/*
 * Checks what AttemptRecorder stores, saves and posts when an attempt ends in a death or a
 * completion, against a small level built from the game's own scripts. A test calls BuildLevel
 * once, then Complete or RecordAttemptProgress, and reads the outcome back through Store(),
 * m_Service and the static fields of LevelResult. Those fields and the ones behind MenuRequest
 * outlive a test, which is why the last test sets them itself. World 0, level 0 serves as the
 * special level.
 */
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/Progress/AttemptRecorder.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Play/Level/LayerTrigger.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Pickups/BonusCollectible.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/Collectible.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "ScriptApi/Core/Time.h"

#include <filesystem>

namespace GameTests
{
using Game::AttemptRecorder;
using Game::LevelRecord;

// A level from x 10 to x 110 with the runner, its references, the timer and, when asked, the two
// pickup counters with one pickup each.
class AttemptScoring : public ProgressTest
{
protected:
    // Progress is measured between startX and finishX, so a runner at 30 between 10 and 110 has
    // done (30 - 10) / (110 - 10) = 0.2 of the way. Without counters m_A and m_B stay null, and
    // Complete relies on that.
    void BuildLevel(float startX, float finishX, float runnerX, bool counters)
    {
        RegisterEffectRecorders();
        auto* layout = Script<Game::LevelLayout>(Object("Layout", 0.0f, 0.0f));
        layout->startPoint = Wrapper<RadirEngine::Transform>(*Object("Start", startX, 0.0f).GetTransform());
        layout->finishTrigger = Script<Game::LayerTrigger>(Object("Finish", finishX, 0.0f));
        m_Runner = MakeRunner(runnerX, 1.0f);
        auto* references = Script<Game::LevelReferences>(Object("References", 0.0f, 0.0f));
        references->runner = m_Runner.controller;
        references->runnerBody = Wrapper<RadirEngine::Rigidbody2D>(*m_Runner.body);
        m_Timer = Script<Game::TimeControl>(Object("Time", 0.0f, 0.0f));
        if (counters)
        {
            Radir::GameObject& holder = Object("Counters", 0.0f, 0.0f);
            m_A = Script<Game::CollectibleCounter>(holder);
            m_B = Script<Game::BonusCollectibleCounter>(holder);
            Radir::GameObject& a = Object("Pickup A", 50.0f, 50.0f);
            Box(a, 1.0f, 1.0f, true);
            Script<Game::Collectible>(a);
            Radir::GameObject& b = Object("Pickup B", 60.0f, 50.0f);
            Box(b, 1.0f, 1.0f, true);
            Script<Game::BonusCollectible>(b);
        }
        Frames(1);
    }
    // Completes (world, level) after the given time, the pickups all collected or not.
    void Complete(int32_t world, int32_t level, float seconds, bool allPickups, bool switched)
    {
        // m_A and m_B are made together, so one check covers both.
        if (m_A != nullptr)
        {
            if (allPickups)
            {
                m_A->MarkAllCollected();
                m_B->MarkAllCollected();
            }
            else
                m_A->collectedCount = m_B->collectedCount = 0;
        }
        m_Runner.controller->set_HasSwitched(switched);
        // The start is moved back from the present instead of running frames, so the elapsed time
        // is the one asked for, but for the rounding of the float subtraction.
        m_Timer->levelStartTime = RadirEngine::Time::get_time() - seconds;
        AttemptRecorder::RecordCompletion(world, level);
    }
    // Goals 0, 1 and 2 read as A, B and C, with a dash for one not reached: "AB-" means the first
    // two only.
    std::string Goals(int32_t world, int32_t level)
    {
        LevelRecord* record = Store()->GetLevelRecord(world, level);
        return std::string(record->Goal(0) ? "A" : "-") + (record->Goal(1) ? "B" : "-") + (record->Goal(2) ? "C" : "-");
    }

    Runner m_Runner;
    Game::TimeControl* m_Timer = nullptr;
    Game::CollectibleCounter* m_A = nullptr;
    Game::BonusCollectibleCounter* m_B = nullptr;
};

TEST(ScoreMilliseconds, TheFloatProductIsRoundedHalfToEven)
{
    // 2.0625 s gives 2062.5 and goes down to the even 2062, while 2187.5 goes up to 2188. 0.0005f
    // tells a float product from a double one: the float lies slightly above 0.0005, but its float
    // product is exactly 0.5 and rounds to 0, where a double product would round to 1. 1e10 shows
    // that a result past the int32 range stops at its maximum.
    const struct
    {
        float seconds;
        int32_t milliseconds;
    } cases[] = {{2.0625f, 2062}, {2.1875f, 2188}, {0.0005f, 0}, {0.0015f, 2}, {31.5f, 31500}, {-1.0f, -1000},
        {1e10f, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(AttemptRecorder::ScoreMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

TEST_F(AttemptScoring, ADeathStoresTheShareOfTheWayWithoutWritingTheFile)
{
    BuildLevel(10.0f, 110.0f, 30.0f, false);
    AttemptRecorder::RecordAttemptProgress(0, 3);
    LevelRecord* record = Store()->GetLevelRecord(0, 3);
    EXPECT_NEAR(record->progress, 0.2f, 1e-6f);
    EXPECT_FALSE(record->completed);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // The runner has not moved, so the second attempt again yields 0.2, below the 0.5 put in here.
    Store()->SetLevelRecord(0, 3, LevelRecord::New(false, false, false, false, 0.5f, 0.0f));
    AttemptRecorder::RecordAttemptProgress(0, 3);
    EXPECT_EQ(Store()->GetLevelRecord(0, 3)->progress, 0.5f) << "a larger stored progress stays";
}

TEST_F(AttemptScoring, ALevelWhoseStartIsItsFinishStoresNoProgress)
{
    // The way is 0 long: from 30 the share would be 20 / 0, an infinity.
    BuildLevel(10.0f, 10.0f, 30.0f, false);
    Store()->SetLevelRecord(0, 3, LevelRecord::New(false, false, false, false, 0.4f, 0.0f));
    AttemptRecorder::RecordAttemptProgress(0, 3);
    EXPECT_EQ(Store()->GetLevelRecord(0, 3)->progress, 0.4f);
    // On the start itself the share would be 0 / 0, a NaN. Ordered comparisons with a NaN are
    // false, so it needs a case of its own.
    m_Runner.body->SetPosition(Vector2f(10.0f, 1.0f));
    AttemptRecorder::RecordAttemptProgress(0, 3);
    EXPECT_EQ(Store()->GetLevelRecord(0, 3)->progress, 0.4f) << "no NaN reaches the record";
}

TEST_F(AttemptScoring, GoalCComesOnlyAfterASavedABCompletionAndNeverWithATapSwitch)
{
    BuildLevel(10.0f, 110.0f, 30.0f, true);
    Complete(0, 1, 40.0f, true, false);
    EXPECT_EQ(Goals(0, 1), "AB-") << "the first completion";
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "a completion saves";
    // A and B are saved by now, so the switch alone keeps C away.
    Complete(0, 1, 41.0f, true, true);
    EXPECT_EQ(Goals(0, 1), "AB-") << "a tap switch";
    // No pickup is collected this time: A and B come from the record, where goals once reached are
    // kept.
    Complete(0, 1, 39.0f, false, false);
    EXPECT_EQ(Goals(0, 1), "ABC") << "the saved A and B open C";
    // The best time is the smallest of 40, 41 and 39.
    EXPECT_EQ(Store()->GetLevelRecord(0, 1)->bestTime, 39.0f);
    // A level without A and B saved never gets C.
    Complete(0, 2, 40.0f, false, false);
    // The second run matters, since C could come only from what the first one saved.
    Complete(0, 2, 40.0f, false, false);
    EXPECT_EQ(Goals(0, 2), "---");
}

TEST_F(AttemptScoring, ACompletionPostsItsTimeAndHandsTheResultOver)
{
    BuildLevel(10.0f, 110.0f, 30.0f, true);
    Store()->SetLevelRecord(0, 1, LevelRecord::New(false, false, false, false, 0.3f, 0.0f));
    // Taken before the completion, as previousRecord must be this very object, the one the store
    // held before the run.
    LevelRecord* before = Store()->GetLevelRecord(0, 1);
    Complete(0, 1, 2.1875f, true, false);
    // The stored time is the reference for the report and the result, because it carries the
    // rounding of the subtraction in Complete.
    const float time = Store()->GetLevelRecord(0, 1)->bestTime;
    EXPECT_NEAR(time, 2.1875f, 1e-3f);
    ASSERT_EQ(m_Service.reports.size(), 1u);
    EXPECT_EQ(m_Service.reports[0], "score board.0.1 " + std::to_string(AttemptRecorder::ScoreMilliseconds(time)));
    EXPECT_TRUE(Game::LevelResult::hasResult);
    EXPECT_EQ(Game::LevelResult::previousRecord, before);
    EXPECT_EQ(Game::LevelResult::level, 1);
    EXPECT_EQ(Game::LevelResult::totalA, 1);
    EXPECT_EQ(Game::LevelResult::collectedB, 1);
    EXPECT_EQ(Game::LevelResult::time, time);
    Game::ProgressData* saved = Game::ProgressStore::Load();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->CurrentSet()->GetWorld(0)->GetRecord(1)->completed);
}

TEST_F(AttemptScoring, ASpecialLevelPostsNothingAndStoresNoGoals)
{
    BuildLevel(10.0f, 110.0f, 30.0f, true);
    // Every pickup is collected, so the lack of goals comes from the level being a special one.
    Complete(0, 0, 12.0f, true, false);
    LevelRecord* record = Store()->GetLevelRecord(0, 0);
    EXPECT_TRUE(record->completed);
    EXPECT_EQ(record->progress, 1.0f);
    EXPECT_NEAR(record->bestTime, 12.0f, 1e-3f);
    EXPECT_EQ(Goals(0, 0), "---");
    EXPECT_TRUE(m_Service.reports.empty());
}

TEST_F(AttemptScoring, MissingCountersGiveNoGoalsAndNoCounts)
{
    BuildLevel(10.0f, 110.0f, 30.0f, false);
    // With no counters, asking for all pickups has no effect in Complete.
    Complete(0, 1, 20.0f, true, false);
    EXPECT_EQ(Goals(0, 1), "---");
    EXPECT_EQ(Game::LevelResult::totalA, 0);
    EXPECT_EQ(Game::LevelResult::collectedB, 0);
}
TEST_F(AttemptScoring, TestValuesStandInForTheResultAndTheMenuRequest)
{
    BindingTests::LogEntries log;
    // An earlier completion may have left this true, and the warning is for a missing result.
    Game::LevelResult::hasResult = false;
    Script<Game::LevelResult>(Object("Plain result", 0.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(log.Contains(Game::LevelResult::kNoResultWarning));

    auto* result = Script<Game::LevelResult>(Object("Test result", 0.0f, 0.0f));
    result->useTestValues = true;
    result->testWorld = 1;
    result->testLevel = 2;
    result->testTime = 33.0f;
    result->testTotalA = 4;
    // These flags go into the record of level (1, 2), so goal B shows as Goal(1) below, while
    // previousProgress goes to previousRecord.
    result->storedCompleted = result->storedGoalB = true;
    result->storedBestTime = 33.0f;
    result->previousProgress = 0.5f;
    Frames(1);
    EXPECT_TRUE(log.Contains(Game::LevelResult::kTestValuesWarning));
    EXPECT_EQ(Game::LevelResult::world, 1);
    EXPECT_EQ(Game::LevelResult::time, 33.0f);
    EXPECT_EQ(Game::LevelResult::totalA, 4);
    EXPECT_FALSE(Game::LevelResult::hasResult) << "test values do not make a result";
    EXPECT_TRUE(Store()->GetLevelRecord(1, 2)->Goal(1));
    EXPECT_EQ(Game::LevelResult::previousRecord->progress, 0.5f);

    // Without a file on disk the later check that the reset deletes it would prove nothing.
    Store()->SaveProgress();
    auto* request = Script<Game::MenuRequest>(Object("Menu request", 0.0f, 0.0f));
    request->useTestValues = request->resetProgress = true;
    request->testMode = 2;
    request->testWorld = 1;
    Frames(1);
    EXPECT_EQ(Game::MenuRequest::get_Mode(), 2);
    EXPECT_EQ(Game::MenuRequest::get_World(), 1);
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "the reset deletes the save";
    EXPECT_FALSE(Store()->GetLevelRecord(1, 2)->completed);
    // The request is static, so it is put back to zeros for the tests after this.
    Game::MenuRequest::Set(0, 0, 0);
}
} // namespace GameTests
