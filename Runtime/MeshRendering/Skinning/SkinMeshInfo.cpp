/*
 * Packs a deformation record, its bone matrices and its blend-shape weights into one temporary job
 * allocation, so that a single free in Release returns all three.
 */
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include <cstring>
#include <new>

SkinMeshInfo* SkinMeshInfo::Allocate(int boneCount, int blendShapeCount)
{
    const int matrixCount = boneCount == 0 && blendShapeCount == 0 ? 1 : boneCount;
    // For 2 bones and 3 blend shapes this is 192 + 2 x 64 + 3 x 4 = 332 bytes, with the matrices
    // at offset 192 and the weights at 320.
    const size_t size
        = kRecordSize + sizeof(Matrix4x4f) * size_t(matrixCount) + sizeof(float) * size_t(blendShapeCount);
    auto* block = static_cast<uint8_t*>(MallocLabeled(size, kAlignment, kMemTempJobAlloc, 0, __FILE_NAME__, __LINE__));
    std::memset(block, 0, kRecordSize);
    auto* info = reinterpret_cast<SkinMeshInfo*>(block);
    info->selfOwned = true;
    if (matrixCount > 0)
    {
        info->boneMatrices = reinterpret_cast<Matrix4x4f*>(block + kRecordSize);
        for (int i = 0; i < matrixCount; ++i)
            new (&info->boneMatrices[i]) Matrix4x4f();
    }
    if (blendShapeCount > 0)
        info->blendShapeWeights
            = reinterpret_cast<float*>(block + kRecordSize + sizeof(Matrix4x4f) * size_t(matrixCount));
    return info;
}

void SkinMeshInfo::Release(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // A pose job may still be writing the matrices inside this block, so the wait has to come
    // before the free.
    if (!info->fence.IsEmpty())
        WaitForJobHandle(info->fence);
    if (info->heldObject != nullptr)
        info->heldObject->Release(kMemVertexData);
    FreeLabeled(info, kMemTempJobAlloc);
}
