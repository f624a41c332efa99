#pragma once

#include "Platform/ProceduralKit/SubstanceKitTypes.h"

#include <map>
#include <vector>

// Renderer: holds pushed linked data and input values; Compute renders every linked output (or
// only the requested UIDs) synchronously. Texel i of an output is four bytes derived from the
// output's UID, i and the inputs, so equal inputs always render equal pixels.
class SubstanceKitRenderer
{
public:
    explicit SubstanceKitRenderer(SubstanceKitMalloc allocate)
        : m_Allocate(allocate)
    {
    }

    uint32_t PushLinkedData(const void* data, size_t size);
    // The identifier of input `index` of the linked data; an error past the last input.
    uint32_t GetInputIdentifier(uint32_t index, uint32_t& identifier) const;
    void SetInput(uint32_t index, float value) { m_Inputs[index] = value; }
    // Renders `uids` (all linked outputs when empty) into `outputs`, in UID order. On an error
    // nothing is returned and every buffer already allocated is left to `release`.
    uint32_t Compute(
        const std::vector<uint32_t>& uids, std::vector<SubstanceKitTexture>& outputs, void (*release)(void* buffer));

    // The generation calls: inputs and outputs are queued, then one compute renders the queued
    // outputs. Flag 0x800 on an input and 0x802 on outputs only announce a likely change.
    uint32_t PushInput(uint32_t flags, uint32_t index, int32_t internalType, const void* value);
    uint32_t PushOutputs(uint32_t flags, const uint32_t* uids, size_t count);
    uint32_t ComputeQueued(std::vector<SubstanceKitTexture>& outputs, void (*release)(void* buffer));
    void EndComputation() { m_QueuedOutputs.clear(); }
    // The hardware record: 32 processor usage bytes at 4, the memory budget at 72; 112 bytes.
    uint32_t SetHardwareResources(const void* record, size_t size);
    uint64_t GetMemoryBudget() const { return m_MemoryBudget; }
    int GetUsedProcessorSlots() const { return m_UsedSlots; }

    int GetComputeCount() const { return m_ComputeCount; }
    int GetHintCount() const { return m_HintCount; }

    // The byte `offset` of output `uid` rendered with input digest `digest`; for checks.
    static uint8_t PatternByte(uint32_t uid, uint32_t digest, size_t offset);
    uint32_t GetInputDigest() const;

private:
    SubstanceKitMalloc m_Allocate;
    std::map<uint32_t, SubstanceKitOutputDesc> m_Outputs;
    std::map<uint32_t, float> m_Inputs;
    std::vector<uint32_t> m_InputIdentifiers;
    std::vector<uint32_t> m_QueuedOutputs;
    uint64_t m_MemoryBudget = 0;
    int m_UsedSlots = 0;
    int m_ComputeCount = 0;
    int m_HintCount = 0;
};
