#pragma once

#include "Runtime/ShaderSystem/ShaderDef/ParserShader.h"
#include "Runtime/ShaderSystem/ShaderDef/VariantCache.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ShaderDef
{
// One program slot of a pass: its compiled variants, one per keyword combination, and the choice
// cached per requested keyword set. Variants are kept as their parsed records until the device
// layer gives them GPU programs.
class Program
{
public:
    explicit Program(int32_t slotType, size_t expectedVariants = 0);

    void AddSubProgram(ParserSubProgram subProgram);
    bool HasSubPrograms() const { return m_HasVariants && !m_SubPrograms.empty(); }
    void UpdateShadowKeywordUse();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

    // The variant for `request` (cached), -1 for none; `matched` receives its keys.
    int32_t GetMatchingVariant(const ShaderKeywordSet& request, ShaderKeywordSet& matched);
    void AddUnsupportedKeys(const ShaderKeywordSet& keys);
    void RemoveVariants(std::span<const ShaderKeywordSet> keys);

    int32_t GetSlotType() const { return m_SlotType; }
    int32_t GetGpuProgramId() const { return m_GpuProgramId; }
    void SetGpuProgramId(int32_t id) { m_GpuProgramId = id; }
    const std::vector<ParserSubProgram>& GetSubPrograms() const { return m_SubPrograms; }
    const std::vector<ShaderKeywordSet>& GetVariantKeys() const { return m_VariantKeys; }
    const std::vector<ShaderKeywordSet>& GetUnsupportedKeys() const { return m_UnsupportedKeys; }

private:
    std::vector<ParserSubProgram> m_SubPrograms;
    std::vector<ShaderKeywordSet> m_VariantKeys;
    std::vector<ShaderKeywordSet> m_UnsupportedKeys;
    VariantCache m_VariantCache;
    int32_t m_GpuProgramId = -1;
    int32_t m_SlotType;
    bool m_HasVariants = false;
    bool m_UsesShadowKeywords = false;
};
} // namespace ShaderDef
