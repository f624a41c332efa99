/*
 * Holds the current colour mode and sorts surface tags against it. Each switch goes through
 * ToggleMode, which flips between 1 and 2, tells the ModeChanged listeners and restarts the time
 * count that FixedUpdate advances. The tag tests compare text and keep no state, so their answers
 * follow the mode at the moment of the call.
 */
#include "Game/Play/Runner/RunnerColourMode.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void RunnerColourMode::Construct()
{
    mode = 2;
    timeSinceSwitch = -1.0f;
}

void RunnerColourMode::add_ModeChanged(ModeHandler* handler)
{
    ModeChanged = CombinedHandler(ModeChanged, handler, true);
}

void RunnerColourMode::remove_ModeChanged(ModeHandler* handler)
{
    ModeChanged = CombinedHandler(ModeChanged, handler, false);
}

void RunnerColourMode::ToggleMode(bool programmatic)
{
    mode = mode == 2 ? 1 : 2;
    if (ModeChanged != nullptr)
        ModeChanged->Invoke(mode, programmatic);
    // Set after the event, so a listener that reads the time during ModeChanged still sees the
    // count from the previous switch.
    timeSinceSwitch = 0.0f;
}

void RunnerColourMode::SetMode(int32_t value)
{
    if (mode == value)
        return;
    // The change is a flip and not an assignment, so value has to be 1 or 2 for the mode to end up
    // equal to it.
    ToggleMode(true);
    // ToggleMode has just started the count at 0; this stops it again, so a switch made here is
    // not timed.
    timeSinceSwitch = -1.0f;
}

bool RunnerColourMode::SameText(managed::String* a, managed::String* b)
{
    return a != nullptr && b != nullptr && a->View() == b->View();
}

bool RunnerColourMode::IsTagMatching(managed::String* tag)
{
    if (tag == nullptr)
        return false;
    return SameText(tag, sharedTag) || (mode == 1 && SameText(tag, mode1Tag)) || (mode == 2 && SameText(tag, mode2Tag));
}

bool RunnerColourMode::IsTagUncoloured(managed::String* tag)
{
    // A null tag equals nothing and therefore counts as uncoloured.
    return !SameText(tag, sharedTag) && !SameText(tag, mode1Tag) && !SameText(tag, mode2Tag);
}

int32_t RunnerColourMode::ModeOfTag(managed::String* tag)
{
    // The shared tag and unknown tags give 0. In mode 1 a surface with mode2Tag is neither
    // matching nor uncoloured, and this returns 2, the mode it needs.
    if (SameText(tag, mode2Tag))
        return 2;
    return SameText(tag, mode1Tag) ? 1 : 0;
}

void RunnerColourMode::Start()
{
    timeSinceSwitch = -1.0f;
}

void RunnerColourMode::FixedUpdate()
{
    // The negative marker is left untouched; adding to it would in time turn it into a
    // valid-looking count.
    if (timeSinceSwitch >= 0.0f)
        timeSinceSwitch += RadirEngine::Time::get_fixedDeltaTime();
}

RADIR_MANAGED_CLASS(RunnerColourMode, RadirEngine::MonoBehaviour, kGameNamespace, "RunnerColourMode")
{
    RADIR_FIELD(mode1Tag);
    RADIR_FIELD(mode2Tag);
    RADIR_FIELD(sharedTag);
    RADIR_FIELD(mode).Private();
    RADIR_FIELD(ModeChanged).Private();
    RADIR_FIELD(timeSinceSwitch).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Mode);
    RADIR_METHOD(get_TimeSinceSwitch);
    RADIR_METHOD(set_TimeSinceSwitch);
    RADIR_METHOD(add_ModeChanged);
    RADIR_METHOD(remove_ModeChanged);
    RADIR_METHOD(Toggle);
    RADIR_METHOD(ToggleMode);
    RADIR_METHOD(SetMode);
    RADIR_METHOD(IsTagMatching);
    RADIR_METHOD(IsTagUncoloured);
    RADIR_METHOD(ModeOfTag);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game
