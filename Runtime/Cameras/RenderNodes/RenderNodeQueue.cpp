/*
 * Stores render nodes in one array and their variable-sized data in a second, linked by byte
 * offsets. Nodes are added and filled first, and cleanup then gives back the references they hold
 * before emptying both arrays.
 */
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"

#include "Runtime/Materials/SharedMaterialData.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>

RenderNodeQueue::RenderNodeQueue(MemoryLabel label)
    : m_Nodes(label)
    , m_Data(label)
{
}

RenderNodeQueue::~RenderNodeQueue()
{
    Cleanup();
}

int RenderNodeQueue::AddNode()
{
    m_Nodes.emplace_back();
    return int(m_Nodes.size()) - 1;
}

uint32_t RenderNodeQueue::AllocateData(size_t bytes)
{
    const size_t offset = m_Data.size() * sizeof(DataBlock);
    // Rounds up to whole 16-byte blocks: 20 bytes take (20 + 15) / 16 = 2 blocks, so 32 bytes are
    // reserved and zeroed. Zero bytes reserve nothing and return the current end.
    const size_t blocks = (bytes + sizeof(DataBlock) - 1) / sizeof(DataBlock);
    m_Data.resize_uninitialized(m_Data.size() + blocks);
    // The address is taken after the resize, which may move the buffer.
    std::memset(DataAt(uint32_t(offset)), 0, blocks * sizeof(DataBlock));
    return uint32_t(offset);
}

void RenderNodeQueue::Cleanup()
{
    // A release callback may still read the node's materials and sheet, so they go last.
    for (int i = 0; i < int(m_Nodes.size()); ++i)
    {
        RenderNode& node = m_Nodes[size_t(i)];
        if (RenderNodeReleaseCallback release = node.releaseCallback)
        {
            // Cleared before the call, so the callback cannot run twice for this node.
            node.releaseCallback = nullptr;
            release(*this, i);
        }
    }
    for (RenderNode& node : m_Nodes)
    {
        if (node.customProperties != nullptr)
            node.customProperties->Release(kMemShader);
        node.customProperties = nullptr;
        if (node.materialCount <= 0)
            continue;
        RenderNodeMaterial* materials = GetData<RenderNodeMaterial>(node.materialsOffset);
        for (int m = 0; m < node.materialCount; ++m)
        {
            if (materials[m].sharedMaterial != nullptr)
                materials[m].sharedMaterial->Release();
            materials[m].sharedMaterial = nullptr;
        }
    }
    m_Nodes.clear();
    m_Data.clear();
}
