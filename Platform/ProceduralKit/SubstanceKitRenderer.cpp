#include "Platform/ProceduralKit/SubstanceKitRenderer.h"

#include "Platform/ProceduralKit/SubstanceKitLinker.h"

#include <cstring>

uint32_t SubstanceKitRenderer::PushLinkedData(const void* data, size_t size)
{
    std::vector<SubstanceKitOutputSpec> specs;
    if (!SubstanceKitLinker::ParseSpecs(data, size, specs))
        return kSubstanceKitBadLinkedData;
    m_Outputs.clear();
    for (const SubstanceKitOutputSpec& spec : specs)
        m_Outputs[spec.uid] = spec;
    return kSubstanceKitOk;
}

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

uint8_t SubstanceKitRenderer::PatternByte(uint32_t uid, uint32_t digest, size_t offset)
{
    const uint32_t mixed = (uid * 2654435761u) ^ digest ^ static_cast<uint32_t>(offset * 40503u);
    return static_cast<uint8_t>(mixed ^ (mixed >> 13) ^ (mixed >> 24));
}

uint32_t SubstanceKitRenderer::Compute(
    const std::vector<uint32_t>& uids, std::vector<SubstanceKitTexture>& outputs, void (*release)(void* buffer))
{
    outputs.clear();
    std::vector<const SubstanceKitOutputSpec*> wanted;
    if (uids.empty())
    {
        for (const auto& entry : m_Outputs)
            wanted.push_back(&entry.second);
    }
    for (uint32_t uid : uids)
    {
        const auto found = m_Outputs.find(uid);
        if (found == m_Outputs.end())
            return kSubstanceKitUnknownOutput;
        wanted.push_back(&found->second);
    }
    ++m_ComputeCount;
    const uint32_t digest = GetInputDigest();
    for (const SubstanceKitOutputSpec* spec : wanted)
    {
        const size_t size = size_t(spec->width) * spec->height * 4;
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
            bytes[i] = PatternByte(spec->uid, digest, i);
        outputs.push_back({spec->uid, buffer, size, spec->width, spec->height, spec->pixelFormat, 0, 1});
    }
    return kSubstanceKitOk;
}
