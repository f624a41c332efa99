/*
 * Renders linked data by filling each output's buffer with bytes computed from its UID, the byte
 * offset and a digest of the input values. PushLinkedData has to come first, because requested
 * UIDs are checked against the table it builds. Outputs are rendered directly by Compute, or
 * queued by PushOutputs and handed to Compute by ComputeQueued.
 */
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"

#include "Platform/ProceduralKit/SubstanceKitLinker.h"

#include <cstring>

uint32_t SubstanceKitRenderer::PushLinkedData(const void* data, size_t size)
{
    std::vector<SubstanceKitOutputDesc> descs;
    if (!SubstanceKitLinker::ParseOutputDescs(data, size, descs, &m_InputIdentifiers))
        return kSubstanceKitBadLinkedData;
    // The new outputs replace the old table, but input values and queued UIDs survive. Compute
    // therefore looks the queued UIDs up again.
    m_Outputs.clear();
    for (const SubstanceKitOutputDesc& desc : descs)
        m_Outputs[desc.uid] = desc;
    return kSubstanceKitOk;
}

uint32_t SubstanceKitRenderer::GetInputIdentifier(uint32_t index, uint32_t& identifier) const
{
    if (index >= m_InputIdentifiers.size())
        return kSubstanceKitUnknownOutput;
    identifier = m_InputIdentifiers[index];
    return kSubstanceKitOk;
}

// The map is walked in index order, so the order in which inputs were set does not matter. The
// float's bits are mixed in rather than its value, so 0.0 and -0.0 count as different, and an
// input never set contributes nothing.
uint32_t SubstanceKitRenderer::GetInputDigest() const
{
    uint32_t digest = 2166136261u;
    for (const auto& [index, value] : m_Inputs)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        digest = (digest ^ index) * 16777619u;
        digest = (digest ^ bits) * 16777619u;
    }
    return digest;
}

// Unsigned wrapping is intended, and the shifts bring high bits down into the byte that is kept.
// For UID 0, digest 0 and offset 1, `mixed` is 0x9E37, the shifts give 4 and 0, and the result is
// 0x37 ^ 4 = 0x33.
uint8_t SubstanceKitRenderer::PatternByte(uint32_t uid, uint32_t digest, size_t offset)
{
    const uint32_t mixed = (uid * 2654435761u) ^ digest ^ static_cast<uint32_t>(offset * 40503u);
    return static_cast<uint8_t>(mixed ^ (mixed >> 13) ^ (mixed >> 24));
}

uint32_t SubstanceKitRenderer::Compute(
    const std::vector<uint32_t>& uids, std::vector<SubstanceKitTexture>& outputs, void (*release)(void* buffer))
{
    outputs.clear();
    std::vector<const SubstanceKitOutputDesc*> wanted;
    if (uids.empty())
    {
        for (const auto& entry : m_Outputs)
            wanted.push_back(&entry.second);
    }
    // Requested outputs keep the caller's order, and a repeated UID gets a buffer of its own. All
    // UIDs are resolved before the first allocation, so an unknown one leaves nothing to release.
    for (uint32_t uid : uids)
    {
        const auto found = m_Outputs.find(uid);
        if (found == m_Outputs.end())
            return kSubstanceKitUnknownOutput;
        wanted.push_back(&found->second);
    }
    ++m_ComputeCount;
    const uint32_t digest = GetInputDigest();
    for (const SubstanceKitOutputDesc* desc : wanted)
    {
        // Widened before multiplying, as 65535 * 65535 would overflow int. An output with a zero
        // side has size 0 and ends as an allocation failure without calling the allocator.
        const size_t size = size_t(desc->width) * desc->height * 4;
        void* buffer = size == 0 ? nullptr : m_Allocate(size, 16);
        if (buffer == nullptr)
        {
            for (SubstanceKitTexture& done : outputs)
                release(done.buffer);
            outputs.clear();
            return kSubstanceKitAllocationFailed;
        }
        uint8_t* bytes = static_cast<uint8_t*>(buffer);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = PatternByte(desc->uid, digest, i);
        outputs.push_back({desc->uid, buffer, size, desc->width, desc->height, desc->pixelFormat, 0, 1});
    }
    return kSubstanceKitOk;
}

uint32_t SubstanceKitRenderer::PushInput(uint32_t flags, uint32_t index, int32_t internalType, const void* value)
{
    // Tested before `value`, so a hint may pass null and leaves the stored input alone.
    if ((flags & 0x800) != 0)
    {
        ++m_HintCount;
        return kSubstanceKitOk;
    }
    if (value == nullptr)
        return kSubstanceKitBadAssembly;
    // The first component feeds the pattern; integers arrive as int32, the others as floats.
    float first = 0;
    const bool integer = internalType == 4 || (internalType >= 8 && internalType <= 10);
    if (integer)
    {
        int32_t whole = 0;
        std::memcpy(&whole, value, sizeof(whole));
        // Large integers are rounded: 16777216 and 16777217 become the same float and render equal
        // pixels.
        first = float(whole);
    }
    else
        std::memcpy(&first, value, sizeof(first));
    m_Inputs[index] = first;
    return kSubstanceKitOk;
}

uint32_t SubstanceKitRenderer::PushOutputs(uint32_t flags, const uint32_t* uids, size_t count)
{
    // The whole list is checked before anything is queued, so one unknown UID leaves the queue
    // unchanged. Hints are checked too.
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Outputs.find(uids[i]) == m_Outputs.end())
            return kSubstanceKitUnknownOutput;
    }
    if ((flags & 0x800) != 0)
    {
        ++m_HintCount;
        return kSubstanceKitOk;
    }
    m_QueuedOutputs.insert(m_QueuedOutputs.end(), uids, uids + count);
    return kSubstanceKitOk;
}

uint32_t SubstanceKitRenderer::ComputeQueued(std::vector<SubstanceKitTexture>& outputs, void (*release)(void* buffer))
{
    outputs.clear();
    // An empty queue must stop here, because Compute takes an empty list as a request for all
    // outputs.
    if (m_QueuedOutputs.empty())
        return kSubstanceKitOk;
    std::vector<uint32_t> queued;
    // Emptied before rendering, so the queue is used up even when Compute fails.
    queued.swap(m_QueuedOutputs);
    return Compute(queued, outputs, release);
}

uint32_t SubstanceKitRenderer::SetHardwareResources(const void* record, size_t size)
{
    if (record == nullptr || size != 112)
        return kSubstanceKitBadAssembly;
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    // The slot count is rebuilt for each accepted record, while a refused one keeps the earlier
    // values.
    m_UsedSlots = 0;
    for (int slot = 0; slot < 32; ++slot)
        m_UsedSlots += bytes[4 + slot] == 9 ? 1 : 0;
    std::memcpy(&m_MemoryBudget, bytes + 72, sizeof(m_MemoryBudget));
    return kSubstanceKitOk;
}
