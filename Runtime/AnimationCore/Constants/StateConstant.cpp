#include "Runtime/AnimationCore/Constants/StateConstant.h"

void StateConstant::ConvertOldVersion(TypeTreeReadTransfer& transfer)
{
    if (transfer.IsStoredVersionAtMost(1))
        m_CycleOffset = 0.0f;
    if (!transfer.IsStoredVersionAtMost(2))
        return;
    // Before version 3 leaves named clips by id, resolved through a table of leaf infos; the
    // table lives in the blob's allocator until the allocator is reset.
    BlobArray<LeafInfoConstant> leafInfo;
    blob::TransferArray(transfer, leafInfo, "m_LeafInfoArray");
    RemapLeafClipIDs(leafInfo);
    // Old data had one blend tree per motion set and no index table: one entry per set, in order.
    if (m_BlendTreeConstantIndexArray.empty() && !m_BlendTreeConstantArray.empty())
    {
        const uint32_t count = m_BlendTreeConstantArray.count;
        int32_t* indices = blob::NewElements<int32_t>(blob::AllocatorOf(transfer), count);
        for (uint32_t i = 0; i < count; ++i)
            indices[i] = int32_t(i);
        m_BlendTreeConstantIndexArray.Set(indices, count);
    }
}

void StateConstant::RemapLeafClipIDs(const BlobArray<LeafInfoConstant>& leafInfo)
{
    for (const OffsetPtr<BlendTreeConstant>& tree : m_BlendTreeConstantArray)
    {
        for (const OffsetPtr<BlendTreeNodeConstant>& node : tree->m_NodeArray)
        {
            // Every comparison uses the id as read, so the last match wins.
            const uint32_t storedID = node->m_ClipID;
            for (const LeafInfoConstant& info : leafInfo)
            {
                for (uint32_t l = 0; l < info.m_IDArray.count; ++l)
                {
                    if (info.m_IDArray[l] == storedID)
                        node->m_ClipID = info.m_IndexOffset + l;
                }
            }
        }
    }
}

const BlendTreeConstant* GetBlendTreeForMotionSet(const StateConstant& state, uint32_t motionSetIndex)
{
    if (motionSetIndex >= state.m_BlendTreeConstantIndexArray.count)
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSetIndex];
    if (index < 0 || uint32_t(index) >= state.m_BlendTreeConstantArray.count)
        return nullptr;
    return state.m_BlendTreeConstantArray[uint32_t(index)].Get();
}
