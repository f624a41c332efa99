/*
 * Checks three small helpers: restarting and stopping coroutines by delegate or by method name,
 * picking random items with a minimum interval, and the static request for the world and level to
 * play. The owner's routines note their steps in the shared game log as "count:<argument>:<step>",
 * so the log shows which routines are still running. Frames drive both the routines and the level
 * time that the pickers compare with their last pick.
 */
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/RandomPicker.h"
#include "Game/Flow/RoutineShortcuts.h"
#include "Game/Services/CoroutineUtil.h"

#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "ScriptApi/Core/Time.h"

#include <string>
#include <vector>

namespace ShortcutPickerCases
{
using Game::RandomPicker;
using Game::RoutineShortcuts;
using GameTests::GameLog;
using GameTests::RoutineOwner;

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

class RoutineShortcutsTest : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_Owner = NewComponent<RoutineOwner>("owner");
    }
    // A delegate whose method is the owner's "Count", as script code passes the routine.
    managed::Delegate* CountRoutine()
    {
        const managed::Method* method = m_Owner->GetClass()->FindMethod("Count", 1, managed::kSearchInstanceOnly);
        // The delegate carries only the target and the method; the routine's argument is handed to
        // the restart call separately.
        return managed::CreateDelegate(managed::ClassOf<GameTests::CountFactory>(), m_Owner, method);
    }

    RoutineOwner* m_Owner = nullptr;
};

TEST_F(RoutineShortcutsTest, RestartingTwiceLeavesOneRoutineWithTheSecondArgument)
{
    RoutineShortcuts::RestartRoutine(m_Owner, CountRoutine(), Text("first"));
    // A restart runs the routine to its first wait at once, so step 0 is noted inside the call.
    // This one ends "first" after its step 0, and the two frames then add steps 1 and 2 of
    // "second" alone.
    RoutineShortcuts::RestartRoutine(m_Owner, CountRoutine(), Text("second"));
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_EQ(
        GameLog(), (std::vector<std::string> {"count:first:0", "count:second:0", "count:second:1", "count:second:2"}));

    GameLog().clear();
    // CountRoutine makes a new delegate here, so the stop has to match the running routine by its
    // method, not by the delegate object.
    RoutineShortcuts::StopRoutine(m_Owner, CountRoutine());
    m_Frames->Frame();
    EXPECT_TRUE(GameLog().empty());
}

TEST_F(RoutineShortcutsTest, ValueArgumentsAreBoxedAndAStoppedRoutineSimplyStarts)
{
    RoutineShortcuts::RestartRoutineFloat(m_Owner, CountRoutine(), 0.5f);
    // The float reaches the routine as a boxed value and prints with six decimals. Nothing was
    // running before, so the stopping half of the restart had nothing to end.
    EXPECT_EQ(GameLog(), std::vector<std::string> {"count:0.500000:0"});
    GameLog().clear();
    // The named restart also ends the routine started through the delegate above; otherwise the
    // frame would add "count:0.500000:1" to the log.
    RoutineShortcuts::RestartRoutineNamed(m_Owner, Text("Count"), Text("named"));
    m_Frames->Frame();
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"count:named:0", "count:named:1"}));
}

// The glue's helpers find the routine by its method, as the by-name calls do.
TEST_F(RoutineShortcutsTest, CoroutineUtilRestartsAndStopsByTheMethodsName)
{
    const managed::Method* method = m_Owner->GetClass()->FindMethod("Blink", 0, managed::kSearchInstanceOnly);
    managed::Delegate* blink = managed::CreateDelegate(managed::ClassOf<GameTests::BlinkFactory>(), m_Owner, method);
    Game::CoroutineUtil::Restart(m_Owner, blink);
    Game::CoroutineUtil::Restart(m_Owner, blink);
    m_Frames->Frame();
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"count:blink:0", "count:blink:0", "count:blink:1"}))
        << "one routine running after two restarts";
    GameLog().clear();
    Game::CoroutineUtil::Stop(m_Owner, blink);
    m_Frames->Frame();
    EXPECT_TRUE(GameLog().empty());
}

class Pickers : public GameTests::GameTest
{
protected:
    using Picker = RandomPicker<managed::String*>;

    static managed::ArrayOf<managed::String*>* Items(std::initializer_list<const char*> names)
    {
        auto* items = managed::ArrayOf<managed::String*>::New(static_cast<int32_t>(names.size()));
        int32_t i = 0;
        for (const char* name : names)
            items->Data()[i++] = Text(name);
        return items;
    }
    static std::string NameOf(managed::String* picked) { return picked != nullptr ? picked->ToUTF8() : "null"; }
};

TEST_F(Pickers, TheLastItemAndTheLastPickAreNeverCandidates)
{
    for (int round = 0; round < 50; ++round)
    {
        // An interval of 0 lets all six picks of a round succeed without a frame between them. The
        // array's last place is held out of the draw, so the first pick can be A or B but not C.
        Picker* picker = Picker::New(Items({"A", "B", "C"}), 0.0f);
        const std::string first = NameOf(picker->Pick());
        ASSERT_TRUE(first == "A" || first == "B") << first;
        std::string last = first;
        for (int pick = 0; pick < 5; ++pick)
        {
            const std::string next = NameOf(picker->Pick());
            ASSERT_NE(next, last) << "round " << round;
            last = next;
        }
    }
}

TEST_F(Pickers, APickWithinTheIntervalIsNullAndMovesNothing)
{
    for (int i = 0; i < 4; ++i)
        m_Frames->Frame();
    // Four frames of 1/30 s put level time near 0.13 s: short of the 1 s interval tried first, but
    // past the 0.05 s one tried next, both counted from a last pick time of 0.
    ASSERT_GT(RadirEngine::Time::get_timeSinceLevelLoad(), 0.1f);
    Picker* picker = Picker::New(Items({"A", "B"}), 1.0f);
    EXPECT_EQ(picker->Pick(), nullptr) << "the first interval after the level loaded";
    // A refused pick must leave the time alone, or frequent calls would keep pushing the next
    // allowed pick away.
    EXPECT_EQ(picker->lastPickTime, 0.0f);

    picker->minInterval = 0.05f;
    EXPECT_NE(picker->Pick(), nullptr);
    const float picked = picker->lastPickTime;
    m_Frames->Frame();
    EXPECT_EQ(picker->Pick(), nullptr) << "1/30 s later";
    EXPECT_EQ(picker->lastPickTime, picked);
    // The second frame brings the time since the pick to about 0.067 s, past the 0.05 s interval;
    // after one frame it was only 0.033 s.
    m_Frames->Frame();
    EXPECT_NE(picker->Pick(), nullptr);
}

// An empty array made the pick fail inside the caller's event chain: it now picks nothing.
TEST_F(Pickers, OneItemIsAlwaysPickedAndNoItemsPickNothing)
{
    Picker* single = Picker::NewSingle(Text("only"), 0.0f);
    // With one item, holding back the last place would leave no candidate, so a single item is
    // picked again and again.
    EXPECT_EQ(NameOf(single->Pick()), "only");
    EXPECT_EQ(NameOf(single->Pick()), "only");
    EXPECT_EQ(Picker::New(Items({}), 0.0f)->Pick(), nullptr);
}

TEST(LevelPlayRequests, ALevelSceneOpenedDirectlyPlaysTheFirstLevelOfTheFirstWorld)
{
    using Game::LevelPlayRequest;
    EXPECT_EQ(LevelPlayRequest::World(), 0);
    EXPECT_EQ(LevelPlayRequest::Level(), 0);
    LevelPlayRequest::Set(2, 5);
    EXPECT_EQ(LevelPlayRequest::World(), 2);
    EXPECT_EQ(LevelPlayRequest::Level(), 5);
    // The request is static and outlives the test, so it goes back to the values that a directly
    // opened level expects.
    LevelPlayRequest::Set(0, 0);
}
} // namespace ShortcutPickerCases
