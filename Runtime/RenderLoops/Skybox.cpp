/*
 * Registers the Skybox component class and its serialization, and turns the component's stored
 * material reference into a plain pointer for callers that choose a camera's sky.
 */
#include "Runtime/RenderLoops/Skybox.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(Skybox)
RADIR_IMPLEMENT_RUN_TRANSFER(Skybox)

Skybox::Skybox(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

Radir::Material* GetSkyboxComponentMaterial(const Skybox& skybox)
{
    return DereferencePPtr(skybox.m_Material);
}
