/*
 * Turns one impact into a burst of pooled debris pieces. Burst gets the number from PieceCount and
 * works out the speed and the slide along the surface once, then gives each piece its own random
 * direction, depth and spin. From there the piece moves and recycles itself.
 */
#include "Game/Play/Impacts/DebrisSpawner.h"

#include "Game/GameNames.h"
#include "Game/Play/Impacts/DebrisPiece.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"

#include <cmath>

namespace Game
{
using RadirEngine::Random;
using RadirEngine::Vector3;

int32_t DebrisSpawner::PieceCount(float intensity)
{
    // Intensity 1.9 gives 0.8, cut to no piece; 2 gives exactly 1 piece and 6 gives 9.
    const float count = std::trunc((intensity - kCountOffset) * kCountPerIntensity);
    // NaN fails the comparison and ends as 0, as does a count of a million or more, so the cast
    // stays within the integer's range.
    return count >= 1.0f && count < 1e6f ? static_cast<int32_t>(count) : 0;
}

void DebrisSpawner::Burst(
    int32_t mode, Vector3 position, Vector3 normal, float intensity, RadirEngine::Vector2 velocity)
{
    const int32_t count = PieceCount(intensity);
    if (count < 1)
        return;
    // The normal turned a quarter clockwise: a floor's (0, 1) gives (1, 0).
    const Vector3 tangent {normal.y, -normal.x, 0.0f};
    // Drops the part of the velocity that goes into the surface: (5, -3) on a level floor leaves
    // (5, 0).
    const Vector3 slide = Vector3::ProjectOnto(Vector3 {velocity.x, velocity.y, 0.0f}, tangent);
    const float speed = intensity * kSpeedPerIntensity + kBaseSpeed;
    RadirEngine::GameObject* prefab = mode == 2 ? mode2Prefab : mode1Prefab;
    if (!SceneSetup::Require(prefab, this, mode == 2 ? "mode2Prefab" : "mode1Prefab"))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3 r = Random::GetOnUnitSphere();
        // The random x and y are made non-negative before the normal is added: on a floor, (-0.6,
        // -0.8, 0) becomes (0.6, 1.8, 0), which points up from it.
        const Vector3 away = Vector3::op_Addition(Vector3 {std::fabs(r.x), std::fabs(r.y), r.z}, normal);
        const Vector3 v = Vector3::op_Addition(
            Vector3::op_Multiply(away, speed), Vector3::op_Multiply(slide, Random::Range(0.6f, 0.8f)));
        // The depth speed has a fixed size and a random sign; it takes the place of v's own z when
        // the velocity is set below.
        const float depth = Random::RandomRangeInt(0, 2) == 0 ? kDepthSpeed : -kDepthSpeed;
        const RadirEngine::Vector2 spin = Random::GetInsideUnitCircle();
        RadirEngine::GameObject* spawned
            = ObjectPoolManager::Spawn(prefab, position, RadirEngine::Quaternion::get_identity());
        DebrisPiece* piece = spawned != nullptr ? spawned->GetComponent<DebrisPiece>() : nullptr;
        if (!RadirEngine::Object::op_Implicit(piece))
            continue;
        // A prefab without a pool is made before it is placed, so its activation saw the
        // prefab's position: start it at the burst.
        piece->set_Position(position);
        piece->set_Velocity(Vector3 {v.x, v.y, depth});
        piece->set_AngularVelocity(Vector3 {spin.x * kSpinDegrees, spin.y * kSpinDegrees, 0.0f});
    }
}

RADIR_MANAGED_CLASS(DebrisSpawner, RadirEngine::MonoBehaviour, kGameNamespace, "DebrisSpawner")
{
    RADIR_FIELD(mode2Prefab);
    RADIR_FIELD(mode1Prefab);
    RADIR_METHOD(Burst);
}
} // namespace Game
