/*
 * Emits one spark per frame at the runner's last contact point while that contact counts as floor.
 * Awake finds the particle system on its own object and sets the sparks' fixed look; Update then
 * changes only the position in the shared emit parameters.
 */
#include "Game/Play/Impacts/SlideSparks.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Color32.h"

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void SlideSparks::Awake()
{
    sparks = GetComponent<RadirEngine::ParticleSystem>();
    emitParams.set_startSize(1.0f);
    emitParams.set_startLifetime(0.7f);
    emitParams.set_startColor(RadirEngine::Color32 {255, 255, 255, 255});
}

void SlideSparks::Update()
{
    if (!SceneSetup::IsLive(contacts) || !contacts->HasContact() || !SceneSetup::IsLive(sparks))
        return;
    const Vector2 n = contacts->LastNormal();
    const Vector3 normal {n.x, n.y, 0.0f};
    // Negated so that a NaN angle is rejected too. A slope of 30 degrees passes, while exactly 40
    // or a wall at 90 does not.
    if (!(Vector3::AngleBetween(normal, Vector3::UpVector()) < kMaxFloorAngle))
        return;
    const Vector2 point = contacts->LastPoint();
    // Lifted by 0.03 along the normal, so the spark starts just off the surface instead of in it.
    emitParams.set_position(
        Vector3::op_Addition(Vector3 {point.x, point.y, 0.0f}, Vector3::op_Multiply(normal, kLift)));
    sparks->Emit(emitParams, 1);
}

bool SlideSparks::IsAlive()
{
    return SceneSetup::IsLive(sparks) && sparks->IsAlive();
}

RADIR_MANAGED_CLASS(SlideSparks, RadirEngine::MonoBehaviour, kGameNamespace, "SlideSparks")
{
    RADIR_FIELD(contacts);
    RADIR_FIELD(sparks).Private();
    RADIR_FIELD(emitParams).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(IsAlive);
}
} // namespace Game
