/*
 * Stores the compiled variants of one program slot and picks the one that best fits a requested
 * keyword set. m_SubPrograms and m_VariantKeys are parallel arrays, so an index found by scoring
 * the keys selects the sub-program, and the cache remembers that index per request. Adding or
 * removing variants, or recording a new unsupported set, bumps the program generation.
 */
#include "Runtime/ShaderDef/Program.h"

#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/ShaderDef/SubProgram.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace ShaderDef
{
Program::Program(int32_t slotType, size_t expectedVariants)
    : m_SlotType(slotType)
{
    m_SubPrograms.reserve(expectedVariants);
    m_VariantKeys.reserve(expectedVariants);
}

Program::~Program()
{
    // The vector holds raw pointers released from unique_ptr, so each must be destroyed by hand.
    for (SubProgram* subProgram : m_SubPrograms)
        DestroySubProgramOnDevice(subProgram);
}

void Program::AddSubProgram(std::unique_ptr<SubProgram> subProgram)
{
    m_HasVariants = true;
    BumpProgramGeneration();
    const GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    // A missing GPU program is accepted here, because GetMatchingSubProgram asks for it through
    // EnsureGpuProgram when the variant is first chosen.
    if (gpuProgram == nullptr || gpuProgram->IsSupported() || IsNullGfxDevice())
    {
        m_VariantKeys.push_back(subProgram->keywords);
        m_SubPrograms.push_back(subProgram.release());
        return;
    }
    AddUnsupportedKeys(subProgram->keywords);
    DestroySubProgramOnDevice(subProgram.release());
}

void Program::UpdateShadowKeywordUse()
{
    // SHADOWS_DEPTH, SHADOWS_SCREEN and SHADOWS_CUBE are keywords 6, 7 and 8.
    m_UsesShadowKeywords = std::any_of(m_VariantKeys.begin(), m_VariantKeys.end(),
        [](const ShaderKeywordSet& keys) { return (keys.words[0] & 0x1C0u) != 0; });
}

SubProgram* Program::GetMatchingSubProgram(const ShaderKeywordSet& request, ShaderKeywordSet& matched, int32_t& status)
{
    status = kSubProgramOk;
    matched = request;
    if (m_GpuProgramId == -1 && m_SubPrograms.empty())
        return nullptr;
    int32_t variant = VariantCache::kNoVariant;
    // A hit can also be a remembered miss: a negative index returns null without scoring again.
    if (m_VariantCache.Find(request, variant))
    {
        if (variant < 0 || size_t(variant) >= m_SubPrograms.size())
            return nullptr;
        matched = m_VariantKeys[size_t(variant)];
        return m_SubPrograms[size_t(variant)];
    }
    variant = FindBestVariant(request, m_VariantKeys, m_UnsupportedKeys);
    SubProgram* chosen = variant >= 0 ? m_SubPrograms[size_t(variant)] : nullptr;
    if (chosen != nullptr)
    {
        matched = m_VariantKeys[size_t(variant)];
        chosen->EnsureGpuProgram();
        if (!chosen->HasUsableGpuProgram() && !IsNullGfxDevice())
        {
            // Returns before the cache insert, so the next identical request scores again and
            // skips the set just marked unsupported.
            AddUnsupportedKeys(request);
            AddUnsupportedKeys(matched);
            status = kSubProgramUnusable;
            m_HasVariants = true;
            return chosen;
        }
    }
    m_VariantCache.Insert(request, variant);
    return chosen;
}

void Program::AddUnsupportedKeys(const ShaderKeywordSet& keys)
{
    if (std::find(m_UnsupportedKeys.begin(), m_UnsupportedKeys.end(), keys) != m_UnsupportedKeys.end())
        return;
    m_UnsupportedKeys.push_back(keys);
    BumpProgramGeneration();
}

void Program::RemoveVariants(std::span<const ShaderKeywordSet> keys)
{
    // Cached indices go stale once variants move, so the cache is cleared first.
    BumpProgramGeneration();
    m_VariantCache.Clear();
    for (const ShaderKeywordSet& key : keys)
    {
        for (size_t i = 0; i < m_VariantKeys.size();)
        {
            if (!(m_VariantKeys[i] == key))
            {
                ++i;
                continue;
            }
            // The last variant fills the gap in both arrays and `i` stays put, so the moved one is
            // tested too. Removing index 1 of 4 puts variant 3 at index 1, which can change which
            // variant wins a tie.
            DestroySubProgramOnDevice(m_SubPrograms[i]);
            m_VariantKeys[i] = m_VariantKeys.back();
            m_SubPrograms[i] = m_SubPrograms.back();
            m_VariantKeys.pop_back();
            m_SubPrograms.pop_back();
        }
    }
}

int32_t Program::FindBestVariant(const ShaderKeywordSet& request, std::span<const ShaderKeywordSet> keys,
    std::span<const ShaderKeywordSet> unsupported)
{
    // Starts at the lowest int32 so that variants with negative scores still qualify. For a
    // request of A and B, a variant with A scores 1, one with no keywords 0, and one with A, B and
    // C 2 - 16 = -14, so the first wins.
    int32_t best = std::numeric_limits<int32_t>::min();
    int32_t result = -1;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const ShaderKeywordSet& key = keys[i];
        int32_t score = 0;
        for (int w = 0; w < 2; ++w)
            score += std::popcount(request.words[w] & key.words[w])
                - 16 * std::popcount(key.words[w] & ~request.words[w]);
        if (score > best && std::find(unsupported.begin(), unsupported.end(), key) == unsupported.end())
        {
            best = score;
            result = int32_t(i);
        }
    }
    return result;
}
} // namespace ShaderDef
