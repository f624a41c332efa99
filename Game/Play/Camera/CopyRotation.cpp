/*
 * Copies the source's local rotation to its own transform on each update, looking that transform
 * up once and keeping it.
 */
#include "Game/Play/Camera/CopyRotation.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void CopyRotation::Update()
{
    if (ownTransform == nullptr)
        ownTransform = get_transform();
    // Local rotations are relative to each parent, so under differently turned parents the world
    // rotations differ.
    ownTransform->set_localRotation(SceneSetup::Present(source)->get_localRotation());
}

RADIR_MANAGED_CLASS(CopyRotation, RadirEngine::MonoBehaviour, kGameNamespace, "CopyRotation")
{
    RADIR_FIELD(source);
    RADIR_FIELD(ownTransform).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
