/*
 * Turns an object to face the main camera on each update, using the two transforms cached in
 * Awake.
 */
#include "Game/Play/Effects/FaceCamera.h"

#include "Game/GameNames.h"
#include "ScriptApi/Rendering/Camera.h"

namespace Game
{
void FaceCamera::Awake()
{
    cachedTransform = get_transform();
    RadirEngine::Camera* camera = RadirEngine::Camera::get_main();
    // The main camera is looked up only once, so a later change of main camera is not followed.
    // With none at this point, Update leaves the rotation alone.
    cameraTransform = camera != nullptr ? camera->get_transform() : nullptr;
}

void FaceCamera::Update()
{
    if (cameraTransform != nullptr)
        cachedTransform->LookAt(cameraTransform, RadirEngine::Vector3::UpVector());
}

RADIR_MANAGED_CLASS(FaceCamera, RadirEngine::MonoBehaviour, kGameNamespace, "FaceCamera")
{
    RADIR_FIELD(cameraTransform).Private();
    RADIR_FIELD(cachedTransform).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnBecameVisible).Private();
    RADIR_METHOD(OnBecameInvisible).Private();
}
} // namespace Game
