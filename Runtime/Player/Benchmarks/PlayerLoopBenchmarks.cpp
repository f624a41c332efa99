/*
 * Measures one player-loop frame, first without behaviours and then with 1000 of them. The fixture
 * owns the managers, registers them in the global slots and drives game time from a hand-stepped
 * clock, so the simulated step does not depend on how fast the machine runs. Setup happens before
 * the timed loop, which does nothing but call Frame.
 */
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Shared by all fixtures and never set back, so a later benchmark starts from a clock that has
// already advanced.
double gNow = 0.0;
double BenchmarkClock()
{
    return gNow;
}

// A script with an Update and nothing else to do.
class CountingBehaviour : public Behaviour
{
public:
    CountingBehaviour()
        : Behaviour(kMemBaseObject, kCreateObjectDefault)
    {
    }
    void Update() override { ++updates; }
    // Empty because the benchmark adds the node to the behaviour manager itself.
    void AddToManager() override { }
    void RemoveFromManager() override { }

    BehaviourListNode node {this};
    int updates = 0;
};

// A player with its time, input and delayed-call managers and every hook slot empty, stepped at
// 60 frames a second of game time (a fixed step of 0.02 s falls due in 5 of 6 frames).
class PlayerFixture
{
public:
    PlayerFixture()
    {
        // The clock is installed before the reset, so that the reset can work from benchmark time.
        time.SetMonotonicClock(&BenchmarkClock);
        time.ResetTime(true);
        SetGameManager(kTimeManagerSlot, &time);
        SetGameManager(kInputManagerSlot, &input);
        SetGameManager(kDelayedCallManagerSlot, &delayed);
        CreateBehaviourManagers();
    }
    ~PlayerFixture()
    {
        // The behaviours go while the manager they were added to still exists. The slots are then
        // cleared before the member managers are destroyed, which leaves no global pointer to a
        // dead object.
        behaviours.clear();
        DestroyBehaviourManagers();
        SetGameManager(kTimeManagerSlot, nullptr);
        SetGameManager(kInputManagerSlot, nullptr);
        SetGameManager(kDelayedCallManagerSlot, nullptr);
    }

    void Frame()
    {
        gNow += 1.0 / 60.0;
        PlayerLoop(false, true, nullptr);
    }

    TimeManager time {kMemBaseObject, kCreateObjectDefault};
    InputManager input {kMemBaseObject, kCreateObjectDefault};
    DelayedCallManager delayed {kMemBaseObject, kCreateObjectDefault};
    // Held by pointer because each node refers to its behaviour, whose address must not change
    // when the vector grows.
    std::vector<std::unique_ptr<CountingBehaviour>> behaviours;
};

void BM_PlayerLoopEmptyFrame(benchmark::State& state)
{
    PlayerFixture player;
    for (auto _ : state)
        player.Frame();
    state.SetLabel("per frame");
}
BENCHMARK(BM_PlayerLoopEmptyFrame);

void BM_PlayerLoopFrameWithBehaviours(benchmark::State& state)
{
    PlayerFixture player;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        player.behaviours.push_back(std::make_unique<CountingBehaviour>());
        // The second argument cycles through 0 to 3, so 1000 behaviours split into 250 for each
        // value.
        GetBehaviourManager()->AddBehaviour(player.behaviours.back()->node, int(i % 4));
    }
    for (auto _ : state)
        player.Frame();
    state.SetLabel("per frame");
    state.counters["behaviours"] = double(state.range(0));
}
BENCHMARK(BM_PlayerLoopFrameWithBehaviours)->Arg(1000);
} // namespace
