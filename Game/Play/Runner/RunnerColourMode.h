#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// The runner's colour, 1 or 2, and which surface tags are safe in it: the shared tag always, the
// tag of the current mode, nothing else. Counts the time since the last switch in fixed steps
// (-1 while not counting).
struct RunnerColourMode : RadirEngine::MonoBehaviour
{
    using ModeHandler = RadirEngine::Events::EventAction<int32_t, bool>;

    managed::String* mode1Tag;
    managed::String* mode2Tag;
    managed::String* sharedTag;
    int32_t mode;
    ModeHandler* ModeChanged;
    float timeSinceSwitch;

    void Construct();
    int32_t Mode() const { return mode; }
    float get_TimeSinceSwitch() const { return timeSinceSwitch; }
    void set_TimeSinceSwitch(float value) { timeSinceSwitch = value; }
    void add_ModeChanged(ModeHandler* handler);
    void remove_ModeChanged(ModeHandler* handler);

    void Toggle() { ToggleMode(false); }
    // Switches even while disabled; `programmatic` tells listeners the game, not the player, did it.
    void ToggleMode(bool programmatic);
    void SetMode(int32_t value);
    bool IsTagMatching(managed::String* tag);
    bool IsTagUncoloured(managed::String* tag);
    int32_t ModeOfTag(managed::String* tag);

    void Start();
    void FixedUpdate();

    // Ordinary string equality; null equals nothing.
    static bool SameText(managed::String* a, managed::String* b);
};
RADIR_MANAGED_TYPE(RunnerColourMode);
} // namespace Game
