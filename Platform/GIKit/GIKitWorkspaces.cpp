/*
 * Places each workspace in one caller-supplied block: a small header, then the tables its pointers
 * refer to. Callers ask for the size first, allocate that much, and pass the same source block to
 * the builder, since both derive the layout from its count. The result has the address of the
 * memory passed in and owns nothing else, so releasing that memory ends the workspace. Moving the
 * bytes elsewhere would leave the inner pointers aimed at the old place.
 */
#include "Platform/GIKit/GIKitWorkspaces.h"

#include <cstring>

namespace Enlighten
{
namespace
{
constexpr size_t kHeaderBytes = 16;
constexpr size_t kMaterialHeaderBytes = 32;

template<class Workspace> Workspace* BuildFloatWorkspace(uint32_t count, void* memory)
{
    // Zeroing covers header and values, so a new buffer reads as all zeros until it is filled.
    std::memset(memory, 0, kHeaderBytes + size_t(count) * 16);
    Workspace* workspace = static_cast<Workspace*>(memory);
    // A header that outgrew its reserved bytes would overlap the first values.
    static_assert(sizeof(Workspace) <= kHeaderBytes);
    workspace->values = reinterpret_cast<float*>(static_cast<char*>(memory) + kHeaderBytes);
    workspace->pointCount = count;
    return workspace;
}
} // namespace

size_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData)
{
    if (materialData == nullptr)
        return 0;
    const size_t count = materialData->clusterCount;
    // Each cluster takes 16 + 16 + 1 = 33 bytes. For 3 clusters, 99 rounds up to 112, and the
    // header makes it 144.
    return kMaterialHeaderBytes + ((count * 33 + 15) & ~size_t(15));
}

DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(
    const ClusterAlbedoWorkspaceMaterialData* materialData, void* memory)
{
    if (materialData == nullptr || memory == nullptr)
        return nullptr;
    std::memset(memory, 0, CalcDynamicMaterialWorkspaceSize(materialData));
    DynamicMaterialWorkspace* workspace = static_cast<DynamicMaterialWorkspace*>(memory);
    static_assert(sizeof(DynamicMaterialWorkspace) <= kMaterialHeaderBytes);
    const size_t count = materialData->clusterCount;
    char* tables = static_cast<char*>(memory) + kMaterialHeaderBytes;
    workspace->clusterCount = materialData->clusterCount;
    workspace->clusterAlbedo = reinterpret_cast<float*>(tables);
    workspace->clusterEmissive = reinterpret_cast<float*>(tables + count * 16);
    // The byte table comes last so that its odd length cannot misalign the float tables.
    workspace->clusterDynamic = reinterpret_cast<uint8_t*>(tables + count * 32);
    return workspace;
}

size_t CalcAlbedoBufferSize(const InputWorkspace* inputWorkspace)
{
    return inputWorkspace != nullptr ? kHeaderBytes + size_t(inputWorkspace->pointCount) * 16 : 0;
}

AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace* inputWorkspace, void* memory)
{
    if (inputWorkspace == nullptr || memory == nullptr)
        return nullptr;
    return BuildFloatWorkspace<AlbedoBuffer>(inputWorkspace->pointCount, memory);
}

size_t CalcEmissiveBufferSize(const InputWorkspace* inputWorkspace)
{
    return CalcAlbedoBufferSize(inputWorkspace);
}

EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace* inputWorkspace, void* memory)
{
    if (inputWorkspace == nullptr || memory == nullptr)
        return nullptr;
    return BuildFloatWorkspace<EmissiveBuffer>(inputWorkspace->pointCount, memory);
}

bool GetTextureSize(const RadSystemCore* core, int shift, int32_t& width, int32_t& height)
{
    if (core == nullptr)
        return false;
    // Shifting rounds down: a side of 5 with shift 1 gives 2, and a large enough shift gives 0.
    width = core->outputWidth >> shift;
    height = core->outputHeight >> shift;
    return true;
}

int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* inputWorkspace)
{
    return inputWorkspace != nullptr ? int32_t(inputWorkspace->pointCount) : -1;
}
} // namespace Enlighten
