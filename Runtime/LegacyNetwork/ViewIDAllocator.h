#pragma once

#include "Runtime/LegacyNetwork/NetworkViewID.h"

#include <cstdint>
#include <vector>

// Batches of allocated view ids: on the server, which player each batch number went to; on a
// client, the batches it owns and the id ranges they give.
class ViewIDAllocator
{
public:
    struct AvailableRange
    {
        uint32_t first;
        uint32_t count;
    };

    ViewIDAllocator() { Reset(50, 100, 0, -1); }

    void Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayer, int32_t ownPlayer);
    uint32_t AssignBatch(int32_t owner);
    void AddReceivedBatch(uint32_t batch);
    int32_t OwnerOfViewID(const NetworkViewID& id) const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    uint32_t GetRequestedBatches() const { return m_RequestedBatches; }
    void SetRequestedBatches(uint32_t count) { m_RequestedBatches = count; }
    const std::vector<uint32_t>& GetReceivedBatches() const { return m_ReceivedBatches; }
    const std::vector<AvailableRange>& GetAvailableRanges() const { return m_AvailableRanges; }

private:
    std::vector<uint32_t> m_BatchOwners;
    std::vector<uint32_t> m_ReceivedBatches;
    std::vector<AvailableRange> m_AvailableRanges;
    uint32_t m_BatchSize = 0;
    uint32_t m_MinimumAvailable = 0;
    uint32_t m_RequestedBatches = 0;
    int32_t m_OwnPlayer = -1;
    int32_t m_ServerPlayer = 0;
};
