/*
 * Turns its own transform each frame to face a point fixed in the target's local space. Start
 * works that point out once and disables the component, and the visibility callbacks switch Update
 * on and off from then on.
 */
#include "Game/Play/Motion/LookAtOffset.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
using RadirEngine::Vector3;

void LookAtOffset::Start()
{
    pivot = get_transform();
    RadirEngine::Transform* parent = pivot->get_parent();
    // Without a live parent the x and y offsets are zero, so the look point is (0, 0, 0.1) in the
    // target's space.
    const Vector3 parentLocal = SceneSetup::IsLive(parent) ? parent->get_localPosition() : Vector3::ZeroVector();
    localOffset = Vector3 {parentLocal.x, parentLocal.y, 0.1f};
    set_enabled(false);
}

void LookAtOffset::Update()
{
    if (SceneSetup::IsLive(target) && SceneSetup::IsLive(pivot))
        pivot->LookAt(target->TransformPoint(localOffset));
}

RADIR_MANAGED_CLASS(LookAtOffset, RadirEngine::MonoBehaviour, kGameNamespace, "LookAtOffset")
{
    RADIR_FIELD(target);
    RADIR_FIELD(localOffset).Private();
    RADIR_FIELD(pivot).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnBecameVisible).Private();
    RADIR_METHOD(OnBecameInvisible).Private();
}
} // namespace Game
