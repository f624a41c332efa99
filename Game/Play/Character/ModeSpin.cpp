/*
 * Each mode change flips a target angle between nearly 0 and nearly 360 degrees, and Update eases
 * the object's world yaw toward it. Successive switches therefore turn it in opposite directions.
 */
#include "Game/Play/Character/ModeSpin.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
void ModeSpin::Construct()
{
    turnRate = 8.0f;
}

void ModeSpin::Start()
{
    if (SceneSetup::Require(colourMode, this, "colourMode"))
        colourMode->add_ModeChanged(HandlerOf<RunnerColourMode::ModeHandler>(this, "OnModeChanged", 2));
}

// Just short of a full turn and just past none, so the angle never wraps on the way.
void ModeSpin::OnModeChanged(int32_t, bool)
{
    // The choice rests on the previous target, not on the current angle, so a switch during a turn
    // sends the object back from where it is.
    targetAngle = targetAngle < 180.0f ? 359.9f : 0.1f;
}

void ModeSpin::Update()
{
    RadirEngine::Transform* transform = get_transform();
    RadirEngine::Vector3 angles = transform->GetWorldEulerAngles();
    // Covers a share of the remaining angle each frame: at rate 8 and a 0.02 second frame that is
    // 0.16, or about 57.6 degrees of a turn starting at 0.
    angles.y = RadirEngine::Mathf::Interpolate(angles.y, targetAngle, RadirEngine::Time::get_deltaTime() * turnRate);
    transform->SetWorldEulerAngles(angles);
}

RADIR_MANAGED_CLASS(ModeSpin, RadirEngine::MonoBehaviour, kGameNamespace, "ModeSpin")
{
    RADIR_FIELD(colourMode);
    RADIR_FIELD(turnRate);
    RADIR_FIELD(targetAngle).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnModeChanged).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
