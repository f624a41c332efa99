/*
 * Keeps a pass slot's variants in two parallel vectors, records and keyword keys, and picks one
 * per requested keyword set. Variant numbers are positions in those vectors, and the cache stores
 * such numbers, so removing variants has to empty it.
 */
#include "Runtime/ShaderSystem/ShaderDef/Program.h"

#include <algorithm>

namespace ShaderDef
{
Program::Program(int32_t slotType, size_t expectedVariants) : m_SlotType(slotType)
{
    m_SubPrograms.reserve(expectedVariants);
    m_VariantKeys.reserve(expectedVariants);
}

void Program::AddSubProgram(ParserSubProgram subProgram)
{
    m_HasVariants = true;
    m_VariantKeys.push_back(subProgram.keywords);
    m_SubPrograms.push_back(std::move(subProgram));
}

// The flag is a snapshot of the present keys; adding or removing variants does not refresh it.
void Program::UpdateShadowKeywordUse()
{
    // SHADOWS_DEPTH, SHADOWS_SCREEN and SHADOWS_CUBE are keywords 6, 7 and 8.
    m_UsesShadowKeywords = std::any_of(m_VariantKeys.begin(), m_VariantKeys.end(),
        [](const ShaderKeywordSet& keys) { return (keys.words[0] & 0x1C0u) != 0; });
}

int32_t Program::GetMatchingVariant(const ShaderKeywordSet& request, ShaderKeywordSet& matched)
{
    matched = request;
    // With neither a GPU program nor records there is nothing to choose from; `matched` keeps the
    // request.
    if (m_GpuProgramId == -1 && m_SubPrograms.empty())
        return -1;
    int32_t variant = -1;
    if (!m_VariantCache.Find(request, variant))
    {
        variant = VariantCache::FindBestVariant(request, m_VariantKeys, m_UnsupportedKeys);
        m_VariantCache.Insert(request, variant);
    }
    if (variant >= 0)
        matched = m_VariantKeys[variant];
    return variant;
}

void Program::AddUnsupportedKeys(const ShaderKeywordSet& keys)
{
    if (std::find(m_UnsupportedKeys.begin(), m_UnsupportedKeys.end(), keys) == m_UnsupportedKeys.end())
        m_UnsupportedKeys.push_back(keys);
}

void Program::RemoveVariants(std::span<const ShaderKeywordSet> keys)
{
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
            // The last variant fills the gap in both vectors, so order is not kept; `i` stays put
            // because the moved-in key has yet to be compared.
            m_VariantKeys[i] = m_VariantKeys.back();
            m_SubPrograms[i] = std::move(m_SubPrograms.back());
            m_VariantKeys.pop_back();
            m_SubPrograms.pop_back();
        }
    }
}
} // namespace ShaderDef
