/*
 * Every frame sets animator layer 1 to full or zero weight, with no ramp between them, from the
 * contact normal and the horizontal speed.
 */
#include "Game/Play/Character/SlopeLayerWeight.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <cmath>

namespace Game
{
using RadirEngine::Vector2;

float SlopeLayerWeight::Weight()
{
    if (!SceneSetup::IsLive(contacts) || !contacts->HasContact() || !SceneSetup::IsLive(body2D))
        return 0.0f;
    const bool gentle = Vector2::AngleBetween(contacts->LastNormal(), Vector2::UpVector()) < kGentleDegrees;
    // Direction does not matter: on a 20 degree slope a horizontal velocity of -0.2 gives 1, while
    // a slope of exactly 30 degrees gives 0.
    return gentle && std::fabs(body2D->get_velocity().x) > kMinSpeed ? 1.0f : 0.0f;
}

void SlopeLayerWeight::Awake()
{
    animator = GetComponent<RadirEngine::Animator>();
}

void SlopeLayerWeight::Update()
{
    if (SceneSetup::IsLive(animator))
        animator->SetLayerWeight(1, Weight());
}

RADIR_MANAGED_CLASS(SlopeLayerWeight, RadirEngine::MonoBehaviour, kGameNamespace, "SlopeLayerWeight")
{
    RADIR_FIELD(contacts);
    RADIR_FIELD(body2D);
    RADIR_FIELD(animator).Private();
    RADIR_METHOD(Weight);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
