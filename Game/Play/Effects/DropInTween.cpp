/*
 * Slides a target transform from an offset to its local origin. Start places the target and
 * launches a DropInMove, which reads the offset, duration and curve from its owner on every step
 * and advances once per frame.
 */
#include "Game/Play/Effects/DropInTween.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
using RadirEngine::Vector3;

void DropInTween::Construct()
{
    startOffset = {0.0f, -5.0f, 0.0f};
    duration = 2.0f;
}

void DropInTween::Start()
{
    if (target == nullptr)
        return;
    // Placed here as well as in the first step, so the target is at its offset whatever the
    // curve's value at 0.
    target->set_localPosition(startOffset);
    auto* move = managed::New<DropInMove>();
    move->owner = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(move));
}

bool DropInMove::MoveNext()
{
    if (done || owner == nullptr)
        return false;
    // A duration of zero or less skips this branch, so there is no division by zero and the target
    // goes straight to the origin.
    if (elapsed < owner->duration)
    {
        const float progress = owner->curve->Evaluate(elapsed / owner->duration);
        // With the default offset of -5 in y, a progress of 0.25 puts the target at y = -3.75.
        owner->target->set_localPosition(Vector3::Interpolate(owner->startOffset, Vector3::ZeroVector(), progress));
        elapsed += RadirEngine::Time::get_deltaTime();
        return true;
    }
    owner->target->set_localPosition(Vector3::ZeroVector());
    done = true;
    return false;
}

managed::Object* DropInMove::get_Current()
{
    return done ? nullptr : managed::New<RadirEngine::WaitForEndOfFrame>();
}

void DropInMove::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A drop-in cannot be restarted.");
}

RADIR_MANAGED_CLASS(DropInTween, RadirEngine::MonoBehaviour, kGameNamespace, "DropInTween")
{
    RADIR_FIELD(target);
    RADIR_FIELD(startOffset);
    RADIR_FIELD(duration);
    RADIR_FIELD(curve);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
}

RADIR_MANAGED_CLASS(DropInMove, managed::Object, kGameNamespace, "DropInMove")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(done).Private();
}
} // namespace Game
