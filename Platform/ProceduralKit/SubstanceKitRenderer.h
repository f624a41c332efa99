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
    void SetInput(uint32_t index, float value) { m_Inputs[index] = value; }
    // Renders `uids` (all linked outputs when empty) into `outputs`, in UID order. On an error
    // nothing is returned and every buffer already allocated is left to `release`.
    uint32_t Compute(
        const std::vector<uint32_t>& uids, std::vector<SubstanceKitTexture>& outputs, void (*release)(void* buffer));

    int GetComputeCount() const { return m_ComputeCount; }

    // The byte `offset` of output `uid` rendered with input digest `digest`; for checks.
    static uint8_t PatternByte(uint32_t uid, uint32_t digest, size_t offset);
    uint32_t GetInputDigest() const;

private:
    SubstanceKitMalloc m_Allocate;
    std::map<uint32_t, SubstanceKitOutputDesc> m_Outputs;
    std::map<uint32_t, float> m_Inputs;
    int m_ComputeCount = 0;
};
