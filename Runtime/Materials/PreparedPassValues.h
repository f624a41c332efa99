#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cstdint>

class ShaderPropertySheet;

namespace ShaderDef
{
class Pass;
class SubProgram;

// The variant choice and parameter value streams of a material's passes, kept between pass
// set-ups. A choice is reused for the same keywords while no program changed its variants; a
// stream while its programs, the material's and the global sheet (by version) and the device's
// stage choice are what they were when it was built. Programs that read built-in values (which
// the device changes without telling) are prepared again every time. Main thread.
class PreparedPassValues
{
public:
    explicit PreparedPassValues(MemoryLabel label);

    // Fills `stream` with the value stream of each selected program; `offsets` receive where each
    // program's part starts (-1 for none, and for every stage but the vertex one when
    // `vertexStageOnly`).
    static void Prepare(SubProgram* const (&programs)[6], const ShaderPropertySheet* material,
        const ShaderPropertySheet* global, dynamic_array<uint8_t>& stream, int64_t (&offsets)[6], bool vertexStageOnly,
        ValuePatchLists* patches);

    // The stream for `pass`: the kept one when still valid, else prepared into `scratch` (not
    // reusable) or into a kept entry.
    const dynamic_array<uint8_t>& Get(const Pass& pass, SubProgram* const (&programs)[6],
        const ShaderPropertySheet* material, const ShaderPropertySheet* global, bool vertexStageOnly,
        dynamic_array<uint8_t>& scratch, int64_t (&offsets)[6]);

    // The programs chosen for `pass` under `keywords` before; false when none is kept or it is stale.
    bool FindPrograms(const Pass& pass, const ShaderKeywordSet& keywords, SubProgram* (&out)[6]);
    void KeepPrograms(const Pass& pass, const ShaderKeywordSet& keywords, SubProgram* const (&programs)[6]);

    // Forgets every kept choice and stream.
    void Clear();
    // Streams reused and built since construction, for tests and benchmarks.
    uint64_t GetReuseCount() const { return m_Reuses; }
    uint64_t GetBuildCount() const { return m_Builds; }

private:
    static constexpr int kMaxEntries = 4;
    struct Entry
    {
        const Pass* pass = nullptr;
        SubProgram* programs[6] = {};
        const ShaderPropertySheet* material = nullptr;
        const ShaderPropertySheet* global = nullptr;
        uint64_t materialVersion = 0;
        uint64_t globalVersion = 0;
        uint64_t valuesGeneration = 0;
        bool hasSelection = false;
        ShaderKeywordSet selectionKeywords;
        SubProgram* selected[6] = {};
        uint64_t selectionGeneration = 0;
        bool vertexStageOnly = false;
        bool readsBuiltins = false;
        int64_t offsets[6] = {};
        dynamic_array<uint8_t> stream;
    };
    Entry& EntryFor(const Pass& pass);
    static bool Matches(const Entry& entry, const ShaderPropertySheet* material, const ShaderPropertySheet* global,
        bool vertexStageOnly);

    MemoryLabel m_Label;
    dynamic_array<Entry> m_Entries;
    ValuePatchLists m_Patches;
    int m_NextVictim = 0;
    uint64_t m_Reuses = 0;
    uint64_t m_Builds = 0;
};
} // namespace ShaderDef
