/*
 * Registers the camera on the same game object with the flare manager and takes it out again;
 * without a game object or camera both calls do nothing.
 */
#include "Runtime/Cameras/Effects/FlareLayer.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Effects/FlareManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"

RADIR_IMPLEMENT_OBJECT_CLASS(FlareLayer)

namespace
{
Camera* FlareLayerCamera(const FlareLayer& layer)
{
    const Radir::GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID)) : nullptr;
}
} // namespace

FlareLayer::FlareLayer(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void FlareLayer::AddToManager()
{
    // The camera's brightness values start again from 0, so its flares fade in after each
    // registration.
    if (Camera* camera = FlareLayerCamera(*this))
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = FlareLayerCamera(*this))
        GetFlareManager().RemoveCamera(*camera);
}
