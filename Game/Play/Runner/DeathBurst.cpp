/*
 * Plays the death effects at a point in the order splash, directional burst, debris, each
 * independent of whether the others are present.
 */
#include "Game/Play/Runner/DeathBurst.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
using RadirEngine::Vector3;

void DeathBurst::Play(int32_t mode, Vector3 position, Vector3 normal)
{
    // For position (3, 1, 0) and normal (0, 1, 0) this is (3, 1.05, 0), which puts the splash at
    // (3.08, 1.05, 0).
    const Vector3 lifted = Vector3::op_Addition(position, Vector3::op_Multiply(normal, kLift));
    if (SceneSetup::IsLive(splash))
    {
        splash->get_transform()->set_position(Vector3::op_Addition(lifted, Vector3 {kSplashShift, 0.0f, 0.0f}));
        splash->Emit(kSplashCount);
    }
    if (SceneSetup::IsLive(directionalBurst))
    {
        RadirEngine::Transform* burst = directionalBurst->get_transform();
        burst->set_position(lifted);
        // With a unit normal the target is 1 along it and the burst only 0.05, so the burst faces
        // out along the normal.
        burst->LookAt(Vector3::op_Addition(position, normal));
        directionalBurst->Emit(kBurstCount);
    }
    if (SceneSetup::IsLive(debris))
        debris->Burst(mode, position, normal, kDebrisIntensity, RadirEngine::Vector2 {0.0f, 0.0f});
}

RADIR_MANAGED_CLASS(DeathBurst, RadirEngine::MonoBehaviour, kGameNamespace, "DeathBurst")
{
    RADIR_FIELD(debris);
    RADIR_FIELD(directionalBurst);
    RADIR_FIELD(splash);
    RADIR_METHOD(Play);
}
} // namespace Game
