#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

namespace
{
double gTimeInputNow = 0.0;
double TimeInputClock()
{
    return gTimeInputNow;
}

// What scripts do most: an axis by name over the 18 default axes.
void BM_InputGetAxisByName(benchmark::State& state)
{
    InputManager input(kMemBaseObject, kCreateObjectDefault);
    const char* names[] = {"Horizontal", "Vertical", "Fire1", "Jump", "Mouse X", "Cancel", "Missing"};
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(input.GetAxis(names[i]));
        i = i + 1 == std::size(names) ? 0 : i + 1;
    }
}
BENCHMARK(BM_InputGetAxisByName);

// The player loop's share of input per frame: merge the joysticks, update every axis, end the frame.
void BM_InputFrameUpdate(benchmark::State& state)
{
    InputManager input(kMemBaseObject, kCreateObjectDefault);
    input.SetJoystickAxis(1, 0, 0.6f);
    input.SetJoystickAxis(2, 1, -0.4f);
    int frame = 0;
    for (auto _ : state)
    {
        input.SetKeyState(275, (frame++ & 16) != 0);
        input.SetMouseDelta({1.0f, -1.0f});
        input.UpdateJoystickAxes(1.0f / 60.0f);
        input.ClearFrameState();
    }
    benchmark::DoNotOptimize(input.GetAxis("Horizontal"));
}
BENCHMARK(BM_InputFrameUpdate);

// Loading stored axes turns every button name into a code.
void BM_KeyNameToCode(benchmark::State& state)
{
    BuildKeyNameIndex();
    const char* names[] = {"space", "left ctrl", "joystick 7 button 13", "mouse 0", "f12", "a", "Space", ""};
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(KeyNameToCode(names[i]));
        i = i + 1 == std::size(names) ? 0 : i + 1;
    }
}
BENCHMARK(BM_KeyNameToCode);

// One frame of GUI events: a touch's mouse events queued, popped by scripts, the rest cleared.
void BM_GUIEventFrame(benchmark::State& state)
{
    GUIEventManager& queue = GetGUIEventManager();
    GUIEvent event(0);
    event.type = GUIEvent::kMouseDrag;
    for (auto _ : state)
    {
        for (int i = 0; i < 8; ++i)
            queue.QueueEvent(event);
        GUIEvent out;
        for (int i = 0; i < 4; ++i)
            queue.PopEvent(out);
        queue.Clear();
    }
}
BENCHMARK(BM_GUIEventFrame);

// The frame step and the fixed loop at 60 frames a second with a 0.02 s fixed step.
void BM_TimeFrameStep(benchmark::State& state)
{
    TimeManager time(kMemBaseObject, kCreateObjectDefault);
    time.SetMonotonicClock(&TimeInputClock);
    time.ResetTime(true);
    int fixedSteps = 0;
    for (auto _ : state)
    {
        gTimeInputNow += 1.0 / 60.0;
        time.Update();
        while (time.NextFixedStep())
            ++fixedSteps;
    }
    benchmark::DoNotOptimize(fixedSteps);
}
BENCHMARK(BM_TimeFrameStep);
} // namespace
