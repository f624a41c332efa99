/*
 * Runs the cloth simulation in a scene of its own. UpdateCloth skins the listed renderers, then
 * either steps the scene and reads the result back into each Cloth, or releases the scene once it
 * holds no cloth actors. FinishClothSkinning uses the same m_ClothSkinningList to upload the
 * results and then empties it.
 */
#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Physics3D/Cloth.h"
#include "Runtime/Physics3D/CompletionTask.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"

void PhysicsManager::UpdateCloth()
{
    physx::PxScene* scene = GetClothScene();
    if (scene == nullptr)
        return;
    SkinnedMeshRenderer::SkinForCloth(m_ClothSkinningList);
    if (scene->getNbActors(physx::kPxActorTypeCloth) != 0)
        SimulateClothScene();
    else
        ReleaseClothScene();
}

void PhysicsManager::SimulateClothScene()
{
    // Dereferenced without a test, so callers must have checked for a scene, as UpdateCloth does.
    physx::PxScene& scene = *GetClothScene();
    const float dt = GetTimeManager().GetDeltaTime();
    if (IsPlayModeActive() && dt > 0.0f)
        RunSceneStep(scene, GetClothSceneCompletionTask(), dt);
    scene.fetchResults(true);
    dynamic_array<physx::PxCloth*> cloths(kMemTempAlloc);
    cloths.resize_uninitialized(scene.getNbActors(physx::kPxActorTypeCloth));
    scene.getCloths(cloths.data(), uint32_t(cloths.size()));
    for (physx::PxCloth* cloth : cloths)
    {
        if (cloth->userData != nullptr)
            static_cast<Cloth*>(cloth->userData)->ReadBackSimulation();
    }
}

void PhysicsManager::FinishClothSkinning()
{
    // The skinning jobs must be done before their results are uploaded and the list is freed.
    if (!m_ClothSkinningFence.IsEmpty())
        WaitForJobHandle(m_ClothSkinningFence);
    SkinnedMeshRenderer::UploadClothResults(m_ClothSkinningList);
    m_ClothSkinningList.clear_dealloc();
}
