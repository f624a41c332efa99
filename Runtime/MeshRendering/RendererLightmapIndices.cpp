/*
 * Walks the buckets of a load queue and moves both lightmap indices of each loaded renderer, the
 * static one by the lightmap shift and the dynamic one by the atlas shift.
 */
#include "Runtime/MeshRendering/RendererLightmapIndices.h"

#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"

void ShiftLoadedRendererLightmapIndices(AwakeFromLoadQueue& loaded, int lightmapShift, int atlasShift)
{
    const LightmapIndexShift staticShift {0, lightmapShift};
    const LightmapIndexShift dynamicShift {0, atlasShift};
    for (int bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket)
    {
        for (const AwakeFromLoadQueue::Item& item : loaded.GetBucket(bucket))
        {
            // An item's object can be null, and the class test is what makes the static_cast below
            // valid.
            if (item.object == nullptr || !Object::IsDerivedFromClassID(item.classID, Renderer::kClassID))
                continue;
            Renderer& renderer = *static_cast<Renderer*>(item.object);
            renderer.SetLightmapIndex(ShiftLightmapIndex(renderer.GetLightmapIndex(), staticShift));
            renderer.SetDynamicLightmapIndex(ShiftLightmapIndex(renderer.GetDynamicLightmapIndex(), dynamicShift));
        }
    }
}
