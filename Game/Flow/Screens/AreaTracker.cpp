/*
 * Polls which area the runner is in and applies the change when that area differs from the last
 * one. Start collects the scene's shared objects and launches a coroutine, AreaTracking, which
 * holds the poll clock and calls Track on its owner. Track finds the area, lets ApplyArea set the
 * time scale and message, tells derived trackers, and only then records the area as current.
 * Missing time control, messages or runner are tolerated: the part that needs them is skipped.
 */
#include "Game/Flow/Screens/AreaTracker.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/LevelUiRoot.h"
#include "Game/GameNames.h"
#include "Game/Play/Areas/HintArea.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
namespace
{
enum TrackingState : int32_t
{
    kTrackingStarting = 0,
    kTrackingRunning = 1,
};
} // namespace

void AreaTracker::Start()
{
    SceneSetup::Require(areas, this, "areas");
    messages = HudMessages::get_Instance();
    if (LevelUiRoot* uiRoot = LevelUiRoot::get_Instance(); SceneSetup::IsLive(uiRoot))
        hud = uiRoot->get_Hud();
    if (LevelReferences* references = LevelReferences::get_Instance();
        SceneSetup::IsLive(references) && SceneSetup::IsLive(references->runner))
        runner = references->runner->get_transform();
    timeControl = TimeControl::get_Instance();
    auto* tracking = managed::New<AreaTracking>();
    tracking->owner = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(tracking));
}

bool AreaTracker::Track()
{
    // Returns before currentArea is touched, so the last known area stands while there is no
    // runner or area list.
    if (!SceneSetup::IsLive(areas) || !SceneSetup::IsLive(runner))
        return false;
    AreaZone* area = areas->FindArea(runner->get_position());
    // Two nulls count as equal, so staying outside all areas does not apply the defaults again on
    // each look.
    if (RadirEngine::Object::op_Equality(area, currentArea))
        return false;
    ApplyArea(area);
    // OnAreaChanged is not a C++ virtual, so a plain call would run the empty base version. During
    // this call currentArea still holds the previous area.
    managed::CallVirtual<&AreaTracker::OnAreaChanged>(this, area);
    currentArea = area;
    return true;
}

void AreaTracker::ApplyArea(AreaZone* area)
{
    const bool inArea = SceneSetup::IsLive(area);
    // The null test comes first in effect: area is only read when inArea is true, and 1 is the
    // scale outside.
    if (SceneSetup::IsLive(timeControl))
        timeControl->RampTimeScale(inArea ? area->timeScale : 1.0f);
    if (!SceneSetup::IsLive(messages))
        return;
    // An area that is not a HintArea gives null here and clears the message, just as leaving all
    // areas does.
    HintArea* hint = inArea ? RadirEngine::AsType<HintArea>(area) : nullptr;
    messages->SetMessage(hint != nullptr ? hint->HintText() : managed::String::Empty());
}

bool AreaTracking::MoveNext()
{
    if (owner == nullptr)
        return false;
    const float now = RadirEngine::Time::get_realtimeSinceStartup();
    if (state == kTrackingStarting)
    {
        // The clock starts at the first step, so the first look comes at least 0.1 s later.
        lastLook = now;
        state = kTrackingRunning;
    }
    if (now - lastLook >= AreaTracker::kPollSeconds)
    {
        owner->Track();
        // Set to now rather than advanced by 0.1, so late frames are not made up for. With steps
        // at 0.00, 0.06 and 0.12 the look happens at 0.12, and the next is due from 0.22.
        lastLook = now;
    }
    return true;
}

managed::Object* AreaTracking::get_Current()
{
    return managed::New<RadirEngine::WaitForEndOfFrame>();
}

void AreaTracking::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "Area tracking cannot be restarted.");
}

void TimerlessAreaTracker::Start()
{
    // The base Start is called by name and must come first, since it fills in hud and starts the
    // tracking.
    AreaTracker::Start();
    if (SceneSetup::IsLive(hud))
        hud->SetTimerVisible(false);
}

RADIR_MANAGED_CLASS(AreaTracker, RadirEngine::MonoBehaviour, kGameNamespace, "AreaTracker")
{
    RADIR_FIELD(areas);
    RADIR_FIELD(runner).Private();
    RADIR_FIELD(hud).Private();
    RADIR_FIELD(messages).Private();
    RADIR_FIELD(timeControl).Private();
    RADIR_FIELD(currentArea).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnAreaChanged).Virtual();
    RADIR_METHOD(ApplyArea);
    RADIR_METHOD(Track);
}

RADIR_MANAGED_CLASS(AreaTracking, managed::Object, kGameNamespace, "AreaTracking")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(lastLook).Private();
    RADIR_FIELD(state).Private();
}

RADIR_MANAGED_CLASS(TimerlessAreaTracker, AreaTracker, kGameNamespace, "TimerlessAreaTracker")
{
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnAreaChanged).Override();
}
} // namespace Game
