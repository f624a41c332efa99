/*
 * Blends an object's angles by the runner's horizontal distance from a pivot. Awake records the
 * object's own x and angles, Start finds the runner, and Update does the blending. The result
 * depends on distance and not on time, so the turn reverses when the runner moves back.
 */
#include "Game/Play/Motion/ApproachRotation.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cmath>

namespace Game
{
using RadirEngine::Vector3;

void ApproachRotation::Construct()
{
    range = 5.0f;
    lead = 0.5f;
    curve = RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 1.0f);
}

void ApproachRotation::Awake()
{
    cachedTransform = get_transform();
    pivotX = cachedTransform->get_position().x;
    // This replaces any value the field held before awake.
    fromAngles = cachedTransform->GetWorldEulerAngles();
}

void ApproachRotation::Start()
{
    RadirEngine::Rigidbody2D* runner = SceneSetup::RunnerBody(this);
    runnerTransform = runner != nullptr ? runner->get_transform() : nullptr;
}

void ApproachRotation::Update()
{
    if (!SceneSetup::IsLive(runnerTransform))
        return;
    const float pivot = pivotX - lead;
    const float x = runnerTransform->get_position().x;
    // Without this branch the object would turn back again as the runner moves on past the pivot.
    if (finishOnPass && x > pivot)
    {
        cachedTransform->SetWorldEulerAngles(toAngles);
        set_enabled(false);
        return;
    }
    // t is 1 at the pivot and 0 at `range` to either side. For an object at x 10 with the default
    // lead and range, the pivot is 9.5, and a runner at 7 gives 1 - 2.5 / 5 = 0.5.
    const float t = 1.0f - std::fabs(x - pivot) / range;
    if (t < 0.0f)
        return;
    const float shaped = curve != nullptr ? curve->Evaluate(t) : t;
    // Unclamped, so a curve that leaves 0 to 1 swings the object beyond either end.
    cachedTransform->SetWorldEulerAngles(Vector3::InterpolateUnclamped(fromAngles, toAngles, shaped));
}

RADIR_MANAGED_CLASS(ApproachRotation, RadirEngine::MonoBehaviour, kGameNamespace, "ApproachRotation")
{
    RADIR_FIELD(fromAngles);
    RADIR_FIELD(toAngles);
    RADIR_FIELD(range);
    RADIR_FIELD(lead);
    RADIR_FIELD(finishOnPass);
    RADIR_FIELD(curve);
    RADIR_FIELD(runnerTransform).Private();
    RADIR_FIELD(pivotX).Private();
    RADIR_FIELD(cachedTransform).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
