/*
 * Caches, for at most four passes, the chosen programs and the parameter byte stream of each pass.
 * Both sit in one entry found by the pass's address but go stale separately: the choice by
 * keywords and program generation, the stream by programs, generation, sheet pointers and
 * versions, and the vertex-only flag. A choice stored with KeepPrograms comes back from
 * FindPrograms, while Get takes the programs it is given and compares them with those its stream
 * was built from. All three go through EntryFor, which adds or replaces an entry on a miss, so
 * even a lookup can evict another pass.
 */
#include "Runtime/Materials/PreparedPassValues.h"

#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/ShaderDef/PassState.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>

namespace ShaderDef
{
namespace
{
bool PatchesReadBuiltins(const ValuePatchLists& patches)
{
    for (const dynamic_array<ValuePatch>& list : patches.lists)
        for (const ValuePatch& patch : list)
            if (FastPropertyName::IsBuiltin(patch.nameId))
                return true;
    return false;
}

// Null counts as version 0. Matches compares the pointers as well, so null is not mistaken for a
// sheet whose version is 0.
uint64_t VersionOf(const ShaderPropertySheet* sheet)
{
    return sheet != nullptr ? sheet->GetVersion() : 0;
}
} // namespace

PreparedPassValues::PreparedPassValues(MemoryLabel label)
    : m_Label(label)
    , m_Entries(label)
{
}

// Appends without clearing, so the caller empties the stream first. An offset is the stream's size
// before its program writes: if the first program adds 64 bytes, the second starts at 64.
void PreparedPassValues::Prepare(SubProgram* const (&programs)[6], const ShaderPropertySheet* material,
    const ShaderPropertySheet* global, dynamic_array<uint8_t>& stream, int64_t (&offsets)[6], bool vertexStageOnly,
    ValuePatchLists* patches)
{
    for (int slot = 0; slot < PassState::kSlotCount; ++slot)
    {
        offsets[slot] = -1;
        if (programs[slot] == nullptr || programs[slot]->GetGpuProgram() == nullptr)
            continue;
        if (vertexStageOnly && slot != kShaderStageVertex)
            continue;
        offsets[slot] = int64_t(stream.size());
        programs[slot]->GetParameters().PrepareValues(material, global, stream, 0, patches, nullptr);
    }
}

const dynamic_array<uint8_t>& PreparedPassValues::Get(const Pass& pass, SubProgram* const (&programs)[6],
    const ShaderPropertySheet* material, const ShaderPropertySheet* global, bool vertexStageOnly,
    dynamic_array<uint8_t>& scratch, int64_t (&offsets)[6])
{
    Entry& entry = EntryFor(pass);
    const bool samePrograms = std::equal(std::begin(programs), std::end(programs), std::begin(entry.programs))
        && entry.valuesGeneration == GetProgramGeneration();
    // Sheet versions do not reveal a changed built-in, so the kept stream is passed over here; the
    // entry and both counters stay as they are.
    if (samePrograms && entry.readsBuiltins)
    {
        scratch.clear();
        Prepare(programs, material, global, scratch, offsets, vertexStageOnly, nullptr);
        return scratch;
    }
    if (samePrograms && Matches(entry, material, global, vertexStageOnly))
    {
        ++m_Reuses;
        std::copy(std::begin(entry.offsets), std::end(entry.offsets), std::begin(offsets));
        return entry.stream;
    }
    ++m_Builds;
    // The lists are shared by all entries and are read below only to set readsBuiltins; leftovers
    // from another pass could set it wrongly.
    for (dynamic_array<ValuePatch>& list : m_Patches.lists)
        list.clear();
    entry.stream.clear();
    Prepare(programs, material, global, entry.stream, entry.offsets, vertexStageOnly, &m_Patches);
    std::copy(std::begin(programs), std::end(programs), std::begin(entry.programs));
    entry.material = material;
    entry.global = global;
    entry.materialVersion = VersionOf(material);
    entry.globalVersion = VersionOf(global);
    entry.valuesGeneration = GetProgramGeneration();
    entry.vertexStageOnly = vertexStageOnly;
    entry.readsBuiltins = PatchesReadBuiltins(m_Patches);
    std::copy(std::begin(entry.offsets), std::end(entry.offsets), std::begin(offsets));
    return entry.stream;
}

bool PreparedPassValues::FindPrograms(const Pass& pass, const ShaderKeywordSet& keywords, SubProgram* (&out)[6])
{
    const Entry& entry = EntryFor(pass);
    if (!entry.hasSelection || !(entry.selectionKeywords == keywords)
        || entry.selectionGeneration != GetProgramGeneration())
        return false;
    std::copy(std::begin(entry.selected), std::end(entry.selected), std::begin(out));
    return true;
}

// Leaves the entry's stream alone: Get rebuilds it if the new choice differs from the programs it
// was built with.
void PreparedPassValues::KeepPrograms(
    const Pass& pass, const ShaderKeywordSet& keywords, SubProgram* const (&programs)[6])
{
    Entry& entry = EntryFor(pass);
    entry.hasSelection = true;
    entry.selectionKeywords = keywords;
    std::copy(std::begin(programs), std::end(programs), std::begin(entry.selected));
    entry.selectionGeneration = GetProgramGeneration();
}

void PreparedPassValues::Clear()
{
    m_Entries.clear();
    m_NextVictim = 0;
}

PreparedPassValues::Entry& PreparedPassValues::EntryFor(const Pass& pass)
{
    for (Entry& entry : m_Entries)
        if (entry.pass == &pass)
            return entry;
    if (m_Entries.size() < size_t(kMaxEntries))
    {
        Entry& added = m_Entries.emplace_back();
        added.stream = dynamic_array<uint8_t>(m_Label);
        added.pass = &pass;
        return added;
    }
    // Past a few passes the oldest kept stream makes room.
    Entry& reused = m_Entries[size_t(m_NextVictim)];
    // Slots are replaced in turn, however recently they were used: the fifth pass takes slot 0,
    // the sixth slot 1, and after slot 3 comes 0 again.
    m_NextVictim = (m_NextVictim + 1) % kMaxEntries;
    reused = Entry();
    reused.stream = dynamic_array<uint8_t>(m_Label);
    reused.pass = &pass;
    return reused;
}

bool PreparedPassValues::Matches(
    const Entry& entry, const ShaderPropertySheet* material, const ShaderPropertySheet* global, bool vertexStageOnly)
{
    return entry.material == material && entry.global == global && entry.materialVersion == VersionOf(material)
        && entry.globalVersion == VersionOf(global) && entry.vertexStageOnly == vertexStageOnly;
}
} // namespace ShaderDef
