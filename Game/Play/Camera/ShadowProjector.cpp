/*
 * Each frame measures the drop from the target to the ground and fits the projector's reach to it.
 */
#include "Game/Play/Camera/ShadowProjector.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ShadowProjector::Update()
{
    const RadirEngine::Vector3 followed = SceneSetup::Present(target)->get_position();
    const int32_t found = RadirEngine::Physics2D::RaycastNonAlloc(
        {followed.x, followed.y}, {0.0f, -1.0f}, hits, kRayLength, groundMask);
    const float groundY = found > 0 ? (*hits)[0].m_Point.y : 0.0f;
    // The far plane ends kMargin under the ground: target y 3 over ground y 1 gives 2.62, which
    // from the projector's y of 3.52 reaches y 0.9.
    SceneSetup::Present(projector)->set_farClipPlane(followed.y - groundY + kHeight + kMargin);
    get_transform()->set_position({followed.x, followed.y + kHeight, followed.z});
}

RADIR_MANAGED_CLASS(ShadowProjector, RadirEngine::MonoBehaviour, kGameNamespace, "ShadowProjector")
{
    RADIR_FIELD(target);
    RADIR_FIELD(projector);
    RADIR_FIELD(groundMask);
    RADIR_FIELD(hits).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
}
} // namespace Game
