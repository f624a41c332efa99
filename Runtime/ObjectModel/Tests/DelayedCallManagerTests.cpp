/*
 * Drives the delayed call queue with a hand-set clock, so that each test decides when a call is
 * due and which pass runs. Scheduled calls append their label to gFired and their cleanups raise
 * gCleanups, which makes firing order and release of user data visible separately. The fixture
 * creates a fresh manager, puts it in its manager slot for the free functions to find, and resets
 * clock and records. Several tests change the queue from inside a callback or cleanup, where the
 * running walk must stay valid.
 */
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One time for every source unless a test sets the fixed-step clock apart (a negative fixedTime
// follows the frame time).
struct TestClock
{
    // Everything is static because the time source is a table of plain function pointers, which
    // cannot carry an object.
    static double time;
    static double fixedTime;
    static int frame;
    static double Time() { return time; }
    static double Fixed() { return fixedTime < 0.0 ? time : fixedTime; }
    static int Frame() { return frame; }
};
double TestClock::time = 0.0;
double TestClock::fixedTime = -1.0;
int TestClock::frame = 0;

const DelayedCallTimeSource kTestTimeSource = {&TestClock::Fixed, &TestClock::Time, &TestClock::Time, &TestClock::Frame};

std::string gFired;

// The user data is a label; each call appends it.
void Fire(Object*, void* userData)
{
    gFired += static_cast<const char*>(userData);
}

// The labels are string literals, so the cleanup has nothing to free and just counts.
int gCleanups = 0;
void CountCleanup(void*)
{
    ++gCleanups;
}

class DelayedCallTest : public HierarchyTest
{
protected:
    void SetUp() override
    {
        // The callback goes in once per process, since a second one for the same id would be
        // reported as a duplicate, and ahead of the base SetUp.
        static bool registered = false;
        if (!registered)
        {
            RegisterClassCallbacks(DelayedCallManager::kClassID, &DelayedCallManager::RegisterClass);
            registered = true;
        }
        HierarchyTest::SetUp();
        TestClock::time = 0.0;
        TestClock::fixedTime = -1.0;
        TestClock::frame = 0;
        SetDelayedCallTimeSource(&kTestTimeSource);
        m_Manager = CreateTestObject<DelayedCallManager>();
        // Callbacks and the free scheduling function are not given a manager; this slot is how
        // they reach the one under test.
        SetGameManager(kDelayedCallManagerSlot, m_Manager);
        m_Target = &Make<stand_in::Texture2D>();
        gFired.clear();
        gCleanups = 0;
    }
    void TearDown() override
    {
        // A test that destroys the manager itself sets the pointer to null. Otherwise it goes
        // first, while the time source is still set.
        if (m_Manager != nullptr)
            DestroyObjectNow(m_Manager);
        SetDelayedCallTimeSource(nullptr);
        HierarchyTest::TearDown();
    }

    // Queues Fire with the label as user data. The const_cast is needed for the void pointer and
    // harmless, as Fire only reads the text. Without a target the call belongs to m_Target.
    DelayedCall* Schedule(const char* label, int mode, float delay, float rate = 0.0f, Object* target = nullptr)
    {
        target = target != nullptr ? target : m_Target;
        return ScheduleDelayedCall(
            &Fire, target->GetInstanceID(), const_cast<char*>(label), &CountCleanup, mode, delay, rate);
    }

    // One frame's passes: first pass, after Update, after LateUpdate, end of frame.
    void RunFrame()
    {
        m_Manager->Update(kRunStartupFrame);
        m_Manager->Update(kRunDynamicFrameRate);
        m_Manager->Update(kRunDynamicFrameRate);
        m_Manager->Update(kEndOfFrame);
    }
    // Moves the frame number and the time together; tests that set the time directly stay in the
    // same frame.
    void NextFrame(double dt = 0.02)
    {
        ++TestClock::frame;
        TestClock::time += dt;
    }

    DelayedCallManager* m_Manager = nullptr;
    Object* m_Target = nullptr;
};

TEST_F(DelayedCallTest, EqualFireTimesKeepSchedulingOrder)
{
    Schedule("a", 3, 0.5f);
    Schedule("b", 3, 0.5f);
    Schedule("c", 3, 0.25f);
    TestClock::time = 1.0;
    m_Manager->Update(kRunDynamicFrameRate);
    // c is due at 0.25 and so comes first; a and b share 0.5 and keep the order in which they were
    // queued.
    EXPECT_EQ(gFired, "cab");
    EXPECT_EQ(gCleanups, 3);
    EXPECT_EQ(m_Manager->GetQueuedCallCount(), 0u);
}

// The inner call is due now and queued after "x", which the running pass goes on to: without
// its pass mark it would be reached in the same pass.
TEST_F(DelayedCallTest, CallScheduledDuringAPassWaitsForTheNextPass)
{
    // The negative delay gives the outer call a fire time of -1, ahead of "x" at 0.
    ScheduleDelayedCall(
        [](Object* target, void*)
        {
            gFired += "outer";
            ScheduleDelayedCall(&Fire, target->GetInstanceID(), const_cast<char*>("inner"), nullptr, 2, 0.0f, 0.0f);
        },
        m_Target->GetInstanceID(), nullptr, nullptr, 2, -1.0f, 0.0f);
    Schedule("x", 2, 0.0f);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "outerx");
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "outerxinner");
}

// A call for both the fixed-step and the frame passes counts its delay from the earlier clock,
// whichever that is.
TEST_F(DelayedCallTest, CallOfBothPassKindsStartsFromTheEarlierClock)
{
    // The earlier clock reads 1.0 in both rounds, so the call is due at 1.5 and fires at 1.75.
    // Counted from the later clock it would be due at 2.5 and stay silent.
    for (const auto& [fixedTime, frameTime] : {std::pair {1.0, 2.0}, std::pair {2.0, 1.0}})
    {
        gFired.clear();
        TestClock::fixedTime = fixedTime;
        TestClock::time = frameTime;
        Schedule("b", kRunFixedFrameRate | kRunDynamicFrameRate, 0.5f);
        TestClock::time = 1.75;
        m_Manager->Update(kRunDynamicFrameRate);
        EXPECT_EQ(gFired, "b") << fixedTime << " " << frameTime;
        // Keeps a call that did not fire from reaching the next round.
        m_Manager->ClearAll();
    }
}

// Cancelling a call whose cleanup cancels the call queued after it: the walk must not step on
// the record the cleanup removed.
TEST_F(DelayedCallTest, CleanupThatCancelsTheNextCallDuringACancel)
{
    // A lambda passed as a function pointer cannot capture, but it can use a static local.
    static InstanceID target;
    target = m_Target->GetInstanceID();
    ScheduleDelayedCall(&Fire, target, const_cast<char*>("a"),
        [](void*)
        {
            ++gCleanups;
            GetDelayedCallManager()->CancelDelayedCalls(target, &DelayedDestroyCallback);
        },
        3, 1.0f, 0.0f);
    ScheduleDelayedCall(&DelayedDestroyCallback, target, nullptr, &CountCleanup, 3, 1.0f, 0.0f);
    Schedule("c", 3, 1.0f);
    m_Manager->CancelDelayedCalls(target, &Fire);
    // The cancel removes "a" and "c" by their callback, and the cleanup of "a" removes the destroy
    // call between them. Each cleanup ran exactly once.
    EXPECT_EQ(gCleanups, 3);
    EXPECT_EQ(m_Manager->GetQueuedCallCount(), 0u);
}

TEST_F(DelayedCallTest, ModeSelectsThePasses)
{
    // With no delay the call is due at once, so nothing but its mode holds it back in the first
    // three passes.
    Schedule("u", kRunDynamicFrameRate, 0.0f);
    m_Manager->Update(kRunFixedFrameRate);
    m_Manager->Update(kEndOfFrame);
    m_Manager->Update(kRunStartupFrame);
    EXPECT_EQ(gFired, "");
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "u");
}

TEST_F(DelayedCallTest, NextFrameCallFiresInTheFollowingFrame)
{
    TestClock::frame = 7;
    Schedule("n", kRunDynamicFrameRate | kWaitForNextFrame, 0.0f);
    // Both dynamic passes of frame 7 find the call due by time, yet it waits for the frame number
    // to change.
    RunFrame();
    EXPECT_EQ(gFired, "");
    NextFrame();
    // The new frame alone is not enough: the startup pass does not match the mode of the call.
    m_Manager->Update(kRunStartupFrame);
    EXPECT_EQ(gFired, "");
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "n");
}

TEST_F(DelayedCallTest, RateMinusOnePollsOncePerFrameUntilCancelled)
{
    Schedule("p", kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, -1.0f);
    // RunFrame makes two dynamic passes, so four frames offer eight chances to fire; the expected
    // four show one firing per frame.
    for (int frame = 0; frame < 4; ++frame)
    {
        NextFrame();
        RunFrame();
    }
    EXPECT_EQ(gFired, "pppp");
    // The cleanup belongs to the end of the call, not to each firing, so it stays at 0 until the
    // cancel.
    EXPECT_EQ(gCleanups, 0);
    m_Manager->CancelDelayedCalls(m_Target->GetInstanceID(), &Fire);
    EXPECT_EQ(gCleanups, 1);
    NextFrame();
    RunFrame();
    EXPECT_EQ(gFired, "pppp");
}

TEST_F(DelayedCallTest, RepeatingCallCatchesUpOnlyPastOtherDueRecords)
{
    // Due at 0 and then every 0.1, so at time 1.0 many repeats are overdue.
    Schedule("r", 3, 0.0f, 0.1f);
    TestClock::time = 1.0;
    m_Manager->Update(kRunDynamicFrameRate);
    // Re-queued before the next position: waits for the next pass.
    EXPECT_EQ(gFired, "r");

    m_Manager->CancelDelayedCalls(m_Target->GetInstanceID(), &Fire);
    gFired.clear();
    TestClock::time = 0.0;
    Schedule("r", 3, 0.0f, 0.1f);
    // The fillers give the pass a record to go on to. After firing at 0 the call is queued again
    // at 0.1, behind the filler at 0.05, and is met again in the same pass; likewise at 0.2 and
    // 0.3. After 0.3 no filler is left, so the pass ends with four firings.
    for (float at : {0.05f, 0.15f, 0.25f})
        Schedule("-", 3, at);
    TestClock::time = 1.0;
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "r-r-r-r");
}

TEST_F(DelayedCallTest, CancellingTheNextRecordDuringAPassIsSafe)
{
    ScheduleDelayedCall(
        [](Object* target, void*)
        {
            gFired += "a";
            // Cancelling by Fire spares the running call, whose callback is the lambda, but
            // removes "b", the very record the pass would visit next.
            GetDelayedCallManager()->CancelDelayedCalls(target->GetInstanceID(), &Fire);
        },
        m_Target->GetInstanceID(), nullptr, nullptr, 2, 0.0f, 0.0f);
    Schedule("b", 2, 0.0f);
    Schedule("c", 2, 0.0f);
    Object& other = Make<stand_in::Texture2D>();
    Schedule("d", 2, 0.0f, 0.0f, &other);
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "ad");
    // "b" and "c" are cleaned up by the cancel and "d" after firing; the first call has no
    // cleanup.
    EXPECT_EQ(gCleanups, 3);
    EXPECT_EQ(m_Manager->GetQueuedCallCount(), 0u);
}

TEST_F(DelayedCallTest, CallOfADestroyedTargetOnlyRunsItsCleanup)
{
    Object& doomed = Make<stand_in::Texture2D>();
    Schedule("x", 2, 0.5f, 0.0f, &doomed);
    // Takes the object off the fixture's list before it is destroyed here, so that teardown does
    // not destroy it again.
    Forget(&doomed);
    DestroyObjectNow(&doomed);
    m_Manager->Update(kRunDynamicFrameRate);
    // Destroying the target does not touch the queue; the record stays until its time comes and is
    // dropped then.
    EXPECT_EQ(gCleanups, 0);
    TestClock::time = 1.0;
    m_Manager->Update(kRunDynamicFrameRate);
    EXPECT_EQ(gFired, "");
    EXPECT_EQ(gCleanups, 1);
}

TEST_F(DelayedCallTest, QueriesAndPredicates)
{
    Schedule("keep", 3, 1.0f);
    Schedule("drop", 3, 1.0f);
    // The first argument is the user data of the queued call, the second the pointer handed to the
    // query, unused here.
    const auto isDrop = [](void* userData, void*) { return std::string(static_cast<const char*>(userData)) == "drop"; };
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Target->GetInstanceID(), &Fire, isDrop, nullptr));
    m_Manager->CancelDelayedCalls(m_Target->GetInstanceID(), &Fire, isDrop, nullptr);
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Target->GetInstanceID(), &Fire, isDrop, nullptr));
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Target->GetInstanceID(), &Fire));
    // One call covers two callbacks; here no destroy call is queued, so it just removes "keep".
    m_Manager->CancelDelayedCallsOfEitherKind(m_Target->GetInstanceID(), &DelayedDestroyCallback, &Fire);
    EXPECT_EQ(m_Manager->GetQueuedCallCount(), 0u);
    EXPECT_EQ(gCleanups, 2);
}

TEST_F(DelayedCallTest, DelayedDestructionStillHappensAtShutdown)
{
    Object& doomed = Make<stand_in::Texture2D>();
    const InstanceID id = doomed.GetInstanceID();
    Forget(&doomed);
    DestroyObjectDelayed(&doomed, 100.0f);
    Schedule("other", 3, 100.0f);
    // Destroying the manager carries out the pending destruction although its 100 seconds have not
    // passed, while the ordinary call gets its cleanup without firing.
    DestroyObjectNow(m_Manager);
    // Tells TearDown that the manager is already gone.
    m_Manager = nullptr;
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(gFired, "");
    EXPECT_EQ(gCleanups, 1);
}
} // namespace
