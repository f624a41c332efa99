/*
 * Eases an object's local pitch toward the angle of a target each frame. AimAngle gives the
 * clamped goal, Update moves currentAngle part of the way there and writes its negative as the x
 * rotation. Keeping the angle in a field lets the smoothing work on one continuous value.
 */
#include "Game/Play/Motion/TiltTowardTarget.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using RadirEngine::Vector3;

void TiltTowardTarget::Construct()
{
    minAngle = -10.0f;
    maxAngle = 5.0f;
    smoothing = 2.0f;
    angleOffset = 5.0f;
    currentAngle = angleOffset;
}

// The scene's offset is loaded after construction, so the starting pitch is taken from it here.
void TiltTowardTarget::Start()
{
    cachedTransform = get_transform();
    currentAngle = angleOffset;
}

float TiltTowardTarget::AimAngle(Vector3 toTarget) const
{
    // Only the world y and z differences count; a sideways offset in x has no effect.
    const float angle = std::atan2(toTarget.y, toTarget.z) * 57.29578f + angleOffset;
    // The limits are for the pitch, which is the negative of this angle, so they are negated and
    // swapped. The defaults -10 and 5 allow -5 to 10 here: a target at 45 degrees gives 50,
    // clamped to 10, hence a pitch of -10. minAngle must not exceed maxAngle, as std::clamp
    // requires.
    return std::clamp(angle, -maxAngle, -minAngle);
}

void TiltTowardTarget::Update()
{
    if (!SceneSetup::IsLive(target) || !SceneSetup::IsLive(cachedTransform))
        return;
    const Vector3 toTarget = Vector3::op_Subtraction(target->get_position(), cachedTransform->get_position());
    const float aim = AimAngle(toTarget);
    // At smoothing 2 a 0.02 s frame covers 4% of the gap. The cap at 1 keeps a frame longer than
    // 0.5 s from overshooting the aim.
    currentAngle += (aim - currentAngle) * std::clamp(RadirEngine::Time::get_deltaTime() * smoothing, 0.0f, 1.0f);
    const Vector3 angles = cachedTransform->get_localEulerAngles();
    cachedTransform->set_localEulerAngles(Vector3 {-currentAngle, angles.y, angles.z});
}

RADIR_MANAGED_CLASS(TiltTowardTarget, RadirEngine::MonoBehaviour, kGameNamespace, "TiltTowardTarget")
{
    RADIR_FIELD(target);
    RADIR_FIELD(minAngle);
    RADIR_FIELD(maxAngle);
    RADIR_FIELD(smoothing);
    RADIR_FIELD(angleOffset);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(currentAngle).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(AimAngle);
}
} // namespace Game
