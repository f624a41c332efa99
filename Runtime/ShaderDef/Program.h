#pragma once

#include "Runtime/ShaderDef/ParserShader.h"
#include "Runtime/ShaderDef/VariantCache.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ShaderDef
{
class SubProgram;

// What GetMatchingSubProgram says of its choice.
enum SubProgramStatus : int32_t
{
    kSubProgramOk = 0,
    kSubProgramUnusable = 2, // the chosen variant's GPU program cannot run; its keys are now unsupported
};

// One program slot of a pass: its compiled variants, one per keyword combination, and the choice
// cached per requested keyword set. The program owns its sub-programs and destroys them through
// the device.
class Program
{
public:
    explicit Program(int32_t slotType, size_t expectedVariants = 0);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Keeps the sub-program unless its GPU program exists and cannot run (on a real device);
    // then its keys become unsupported and it is destroyed.
    void AddSubProgram(std::unique_ptr<SubProgram> subProgram);
    bool HasSubPrograms() const { return m_HasVariants && !m_SubPrograms.empty(); }
    void UpdateShadowKeywordUse();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

    // The variant for `request`, its keys in `matched`; null for none. A chosen variant whose GPU
    // program cannot be made is returned once with status 2 and never chosen again.
    SubProgram* GetMatchingSubProgram(const ShaderKeywordSet& request, ShaderKeywordSet& matched, int32_t& status);
    void AddUnsupportedKeys(const ShaderKeywordSet& keys);
    // The best variant for `request`: one point per requested keyword it has, minus sixteen per
    // keyword it has that was not requested; an earlier variant keeps a tie; keys in
    // `unsupported` are never chosen. -1 when nothing qualifies.
    static int32_t FindBestVariant(const ShaderKeywordSet& request, std::span<const ShaderKeywordSet> keys,
        std::span<const ShaderKeywordSet> unsupported);
    void RemoveVariants(std::span<const ShaderKeywordSet> keys);

    int32_t GetSlotType() const { return m_SlotType; }
    int32_t GetGpuProgramId() const { return m_GpuProgramId; }
    void SetGpuProgramId(int32_t id) { m_GpuProgramId = id; }
    const std::vector<SubProgram*>& GetSubPrograms() const { return m_SubPrograms; }
    const std::vector<ShaderKeywordSet>& GetVariantKeys() const { return m_VariantKeys; }
    const std::vector<ShaderKeywordSet>& GetUnsupportedKeys() const { return m_UnsupportedKeys; }

private:
    std::vector<SubProgram*> m_SubPrograms;
    std::vector<ShaderKeywordSet> m_VariantKeys;
    std::vector<ShaderKeywordSet> m_UnsupportedKeys;
    VariantCache m_VariantCache;
    int32_t m_GpuProgramId = -1;
    int32_t m_SlotType;
    bool m_HasVariants = false;
    bool m_UsesShadowKeywords = false;
};
} // namespace ShaderDef
