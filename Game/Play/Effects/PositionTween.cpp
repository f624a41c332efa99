/*
 * Moves a transform to a requested target over time. MoveTo stores the target and restarts the
 * named routine; MoveRoutine hands out a fresh PositionTweenMove, which reads the target, curve
 * and duration from its owner at each step. The local or world space choice and the clock choice
 * go through the owner's helpers, so reading and placing use the same space.
 */
#include "Game/Play/Effects/PositionTween.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/RoutineShortcuts.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
using RadirEngine::Vector3;

namespace
{
enum MoveState : int32_t
{
    // Must stay zero: MoveRoutine sets only the owner and relies on a new move beginning in this
    // state.
    kMoveStarting = 0,
    kMoveRunning = 1,
    kMoveDone = 2,
};
} // namespace

void PositionTween::Construct()
{
    duration = 1.0f;
    curve = RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 1.0f);
}

void PositionTween::Awake()
{
    cachedTransform = get_transform();
}

void PositionTween::MoveTo(Vector3 target)
{
    if (Vector3::op_Equality(target, targetPosition))
        return;
    // Stored before the restart, because the new move takes its target from this field and not
    // from an argument.
    targetPosition = target;
    // The routine is found by its name, so the constant must match the MoveRoutine method
    // registered below.
    RoutineShortcuts::RestartRoutineNamed(this, managed::String::NewFromUTF8(kPositionTweenRoutineName), nullptr);
}

managed::IEnumerator* PositionTween::MoveRoutine()
{
    auto* move = managed::New<PositionTweenMove>();
    move->owner = this;
    return reinterpret_cast<managed::IEnumerator*>(move);
}

Vector3 PositionTween::CurrentPosition()
{
    return useLocalPosition ? cachedTransform->get_localPosition() : cachedTransform->get_position();
}

void PositionTween::PlaceAt(Vector3 position)
{
    if (useLocalPosition)
        cachedTransform->set_localPosition(position);
    else
        cachedTransform->set_position(position);
}

// Unscaled time lets the tween go on while the game's time scale is zero; scaled time stops with
// it.
float PositionTween::FrameTime() const
{
    return useUnscaledTime ? RadirEngine::Time::get_unscaledDeltaTime() : RadirEngine::Time::get_deltaTime();
}

bool PositionTweenMove::MoveNext()
{
    if (state == kMoveDone || owner == nullptr)
        return false;
    // The start is read at the first step, not when the move is created, so a restarted move
    // leaves from wherever the interrupted one had brought the transform.
    if (state == kMoveStarting)
    {
        start = owner->CurrentPosition();
        elapsed = 0.0f;
        state = kMoveRunning;
    }
    // A duration of zero or less goes past this branch, with no division, and the transform jumps
    // to the target in the first step.
    if (elapsed < owner->duration)
    {
        const float progress = owner->curve->Evaluate(elapsed / owner->duration);
        // From x = 2 to a target of x = 6, a progress of 0.5 places the transform at x = 4.
        owner->PlaceAt(Vector3::Interpolate(start, owner->targetPosition, progress));
        elapsed += owner->FrameTime();
        return true;
    }
    // Ends exactly on the target even if the last frame overshot the duration or the curve does
    // not end at 1.
    owner->PlaceAt(owner->targetPosition);
    state = kMoveDone;
    return false;
}

managed::Object* PositionTweenMove::get_Current()
{
    return state == kMoveRunning ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void PositionTweenMove::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A tween's move cannot be restarted.");
}

RADIR_MANAGED_CLASS(PositionTween, RadirEngine::MonoBehaviour, kGameNamespace, "PositionTween")
{
    RADIR_FIELD(useUnscaledTime);
    RADIR_FIELD(useLocalPosition);
    RADIR_FIELD(duration);
    RADIR_FIELD(curve);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(targetPosition).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(MoveTo);
    RADIR_METHOD(get_TargetPosition);
    RADIR_METHOD(MoveRoutine).Private();
}

RADIR_MANAGED_CLASS(PositionTweenMove, managed::Object, kGameNamespace, "PositionTweenMove")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(start).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game
