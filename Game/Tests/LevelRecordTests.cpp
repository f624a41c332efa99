/*
 * Checks the rules of a level's record: which goals can be read, how changed copies are made, how
 * two records merge, and when two count as equal. Describe flattens a record into one string, so a
 * single comparison covers completion, the three goals, progress and time. Records come from
 * LevelRecord::New, except one that is built by finding the scripting constructor and invoking it
 * with untyped arguments.
 */
#include "Game/Flow/Progress/LevelRecord.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <cmath>
#include <limits>

namespace GameTests
{
using Game::LevelRecord;

namespace
{
// completed, goals, progress, time.
LevelRecord* Record(bool completed, bool a, bool b, bool c, float progress, float time)
{
    return LevelRecord::New(completed, a, b, c, progress, time);
}

// Gives text such as "open A-C p0.250000 t20.000000". std::to_string prints six decimals, so float
// noise below that, as in 0.7f, does not break a match.
std::string Describe(const LevelRecord* r)
{
    return std::string(r->completed ? "done" : "open") + " " + (r->Goal(0) ? "A" : "-") + (r->Goal(1) ? "B" : "-")
        + (r->Goal(2) ? "C" : "-") + " p" + std::to_string(r->progress) + " t" + std::to_string(r->bestTime);
}
} // namespace

using LevelRecords = BindingTests::BindingTest;

TEST_F(LevelRecords, AnEmptyRecordHasNothingAndGoalsOutsideThreeAreAnIndexError)
{
    LevelRecord* empty = LevelRecord::New();
    EXPECT_EQ(Describe(empty), "open --- p0.000000 t0.000000");
    EXPECT_EQ(empty->goals->GetLength(), 3u);
    // 3 is the first index past the last goal and -1 the first below goal 0, so both ends of the
    // range are tried.
    for (int32_t index : {3, -1})
    {
        try
        {
            empty->Goal(index);
            // Reached only if Goal returned. The failure is not fatal, so the other index is still
            // tried.
            ADD_FAILURE() << index << " raised nothing";
        }
        catch (const managed::ThrownException& thrown)
        {
            EXPECT_EQ(thrown.GetException()->GetClass()->GetFullName(), "System.IndexOutOfRangeException");
        }
    }
    LevelRecord* full = Record(true, true, true, true, 1.0f, 20.0f);
    EXPECT_EQ(full->GoalCount(), 3);
    EXPECT_TRUE(full->HasAllGoals());
    EXPECT_TRUE(full->HasGoalsAB());
    EXPECT_FALSE(Record(false, true, true, false, 0.5f, 0.0f)->HasGoalsAB()) << "goals A and B need a completion";
    // The second call works on the result of the first: goal B goes, then completion and progress
    // are replaced together, while A, C and the time of 20 carry over.
    EXPECT_EQ(
        Describe(full->WithGoalB(false)->WithCompletedAndProgress(false, 0.25f)), "open A-C p0.250000 t20.000000");
    EXPECT_EQ(Describe(full), "done ABC p1.000000 t20.000000") << "copies leave the record as it was";

    // Scripts build a record from its six members too.
    const managed::Method* fromMembers
        = managed::ClassOf<LevelRecord>()->FindMethod(".ctor", 6, managed::kSearchInstanceOnly);
    ASSERT_NE(fromMembers, nullptr);
    bool completed = true, goalA = false, goalB = true, goalC = false;
    float progress = 1.0f, time = 31.5f;
    // The call sees only addresses, so the order and the exact types must follow the constructor:
    // four bools, then two floats.
    void* arguments[] = {&completed, &goalA, &goalB, &goalC, &progress, &time};
    LevelRecord* built = managed::New<LevelRecord>();
    fromMembers->InvokeRaising(built, arguments);
    EXPECT_EQ(Describe(built), "done -B- p1.000000 t31.500000");
    EXPECT_EQ(built->goals->GetLength(), 3u);
}

// Goals are the union of both sides, and a time counts only from a completed record: 40 and 35
// give 35, but a failure's 0 does not beat 40. Comparisons with NaN are false, so a bare maximum
// would depend on the order of its arguments; NaN is therefore tried on each side.
TEST_F(LevelRecords, MergeKeepsTheBestOfBothAndGoalsOnlyGain)
{
    const struct
    {
        const char* what;
        LevelRecord* old;
        LevelRecord* latest;
        const char* merged;
    } cases[] = {
        {"two completions keep the faster", Record(true, true, false, false, 1.0f, 40.0f),
            Record(true, false, true, false, 1.0f, 35.0f), "done AB- p1.000000 t35.000000"},
        {"a failure after a completion", Record(true, true, false, true, 1.0f, 40.0f),
            Record(false, false, false, false, 0.7f, 0.0f), "done A-C p1.000000 t40.000000"},
        {"a completion after failures", Record(false, false, false, false, 0.4f, 0.0f),
            Record(true, false, false, false, 1.0f, 50.0f), "done --- p1.000000 t50.000000"},
        {"two failures keep the further", Record(false, false, false, false, 0.3f, 0.0f),
            Record(false, false, false, false, 0.6f, 0.0f), "open --- p0.600000 t0.000000"},
        {"a step back keeps the further", Record(false, false, false, false, 0.6f, 0.0f),
            Record(false, false, false, false, -0.2f, 0.0f), "open --- p0.600000 t0.000000"},
        {"a NaN progress stored earlier is left behind", Record(false, false, false, false, std::nanf(""), 0.0f),
            Record(false, false, false, false, 0.2f, 0.0f), "open --- p0.200000 t0.000000"},
        {"a NaN progress arriving changes nothing", Record(false, false, false, false, 0.2f, 0.0f),
            Record(false, false, false, false, std::nanf(""), 0.0f), "open --- p0.200000 t0.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(LevelRecord::Merge(c.old, c.latest)), c.merged) << c.what;
}

TEST_F(LevelRecords, EqualityDependsOnWhetherTheArgumentIsCompleted)
{
    LevelRecord* openA = Record(false, true, false, false, 0.5f, 0.0f);
    LevelRecord* openB = Record(false, false, true, false, 0.5f, 9.0f);
    EXPECT_TRUE(openA->Equals(openB)) << "uncompleted records compare by progress alone";
    // Equal records must hash alike, so an uncompleted record's hash cannot draw on goals or time,
    // which differ here.
    EXPECT_EQ(openA->GetHashCode(), openB->GetHashCode());
    EXPECT_FALSE(openA->Equals(Record(false, true, false, false, 0.6f, 0.0f)));
    EXPECT_FALSE(openA->Equals(nullptr));
    LevelRecord* done = Record(true, true, false, false, 0.5f, 30.0f);
    EXPECT_FALSE(done->Equals(openA));
    // Both have progress 0.5, so comparing by progress alone would wrongly match; completion has
    // to be compared too.
    EXPECT_FALSE(openA->Equals(done));
    EXPECT_TRUE(done->Equals(Record(true, true, false, false, 1.0f, 30.0f))) << "completed records ignore progress";
    EXPECT_FALSE(done->Equals(Record(true, true, true, false, 1.0f, 30.0f)));
    EXPECT_FALSE(done->Equals(Record(true, true, false, false, 1.0f, 31.0f)));
    // The hash of a completed record is the time's bits with each goal's 1 or 0 folded in.
    EXPECT_EQ(done->GetHashCode(), 0x41f00000 ^ 1);
    // An uncompleted record hashes to the bits of its progress: 1.0f is 0x3f800000.
    EXPECT_EQ(Record(false, false, false, false, 1.0f, 0.0f)->GetHashCode(), 0x3f800000);
}

} // namespace GameTests
