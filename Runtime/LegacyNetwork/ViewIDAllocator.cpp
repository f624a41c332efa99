/*
 * Maps view ids to players by batch: an id divided by the batch size gives the batch number, which
 * is looked up among the received batches if there are any, else in the owner list that
 * AssignBatch fills.
 */
#include "Runtime/LegacyNetwork/ViewIDAllocator.h"

#include <algorithm>

void ViewIDAllocator::Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayer, int32_t ownPlayer)
{
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_AvailableRanges.clear();
    m_RequestedBatches = 0;
}

uint32_t ViewIDAllocator::AssignBatch(int32_t owner)
{
    // The batch number is the index here, so entries must keep their place until Reset.
    m_BatchOwners.push_back(static_cast<uint32_t>(owner));
    return static_cast<uint32_t>(m_BatchOwners.size() - 1);
}

void ViewIDAllocator::AddReceivedBatch(uint32_t batch)
{
    m_ReceivedBatches.push_back(batch);
    // With a batch size of 50, batch 3 gives ids 150 to 199.
    m_AvailableRanges.push_back({batch * m_BatchSize, m_BatchSize});
}

int32_t ViewIDAllocator::OwnerOfViewID(const NetworkViewID& id) const
{
    if (id.IsSceneID())
        return m_ServerPlayer;
    // A zero batch size (a hostile init reply) owns nothing rather than dividing by zero.
    if (m_BatchSize == 0)
        return m_ReceivedBatches.empty() ? -1 : m_ServerPlayer;
    const uint32_t batch = id.m_ID / m_BatchSize;
    if (!m_ReceivedBatches.empty())
    {
        const bool mine
            = std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end();
        return mine ? m_OwnPlayer : m_ServerPlayer;
    }
    // A batch number not yet assigned has no owner, hence -1.
    return batch < m_BatchOwners.size() ? static_cast<int32_t>(m_BatchOwners[batch]) : -1;
}
