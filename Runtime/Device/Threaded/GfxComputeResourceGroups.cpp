/*
 * Translates compute resource bindings to and from four groups of generic entries, and writes
 * those groups to a command stream. Group 0 holds textures, group 2 input buffers and group 3
 * random-write targets, while FromBindings leaves group 1 empty. FromBindings and ToBindings must
 * agree on which word holds which field, because the entries themselves carry no field names.
 */
#include "Runtime/Device/Threaded/GfxComputeResourceGroups.h"

#include "Runtime/Device/Threaded/GfxCommandWriter.h"

#include <algorithm>

// The clamped counts index both the bindings' arrays and the group entries, so one limit has to
// fit both.
static_assert(ComputeResourceBindings::kMaxEntries == kGfxMaxComputeEntries);

namespace
{
uint32_t EntryCount(int count)
{
    // A count of 20 becomes 16 and -1 becomes 0; without the lower bound, -1 would turn into a
    // huge unsigned count.
    return uint32_t(std::clamp(count, 0, kGfxMaxComputeEntries));
}
} // namespace

void GfxComputeResourceGroups::FromBindings(const ComputeResourceBindings& bindings)
{
    counts[0] = EntryCount(bindings.textureCount);
    for (uint32_t index = 0; index < counts[0]; ++index)
    {
        const ComputeTextureBinding& texture = bindings.textures[index];
        entries[0][index].words[0] = uint32_t(texture.textureID);
        entries[0][index].words[1] = uint32_t(texture.unit);
        entries[0][index].words[2] = uint32_t(texture.samplerPreset);
    }
    // Write still sends this zero count, so the groups after it keep their place in the stream.
    counts[1] = 0;
    counts[2] = EntryCount(bindings.inputBufferCount);
    for (uint32_t index = 0; index < counts[2]; ++index)
    {
        const ComputeBufferBinding& input = bindings.inputBuffers[index];
        entries[2][index].words[0] = uint32_t(input.binding);
        entries[2][index].words[1] = uint32_t(input.counterBinding);
        // The id takes the low half and the counter offset the high half: id 5 with offset 16
        // gives 0x0000001000000005. The inner casts to uint32_t stop a negative id from
        // sign-extending over the offset.
        entries[2][index].wide = uint64_t(uint32_t(input.id)) | (uint64_t(uint32_t(input.counterOffset)) << 32);
    }
    counts[3] = EntryCount(bindings.randomWriteCount);
    for (uint32_t index = 0; index < counts[3]; ++index)
    {
        const ComputeBufferBinding& target = bindings.randomWriteTargets[index];
        entries[3][index].words[0] = uint32_t(target.binding);
        entries[3][index].words[1] = uint32_t(target.counterBinding);
        // Here the counter offset has a word of its own, unlike in group 2, so the wide value
        // holds the id alone.
        entries[3][index].words[2] = uint32_t(target.counterOffset);
        entries[3][index].words[3] = 0;
        entries[3][index].wide = uint64_t(uint32_t(target.id));
    }
}

void GfxComputeResourceGroups::ToBindings(ComputeResourceBindings& bindings) const
{
    // Bounded again, so that a larger count in the groups cannot run past the arrays.
    bindings.textureCount = int(std::min<uint32_t>(counts[0], kGfxMaxComputeEntries));
    for (int index = 0; index < bindings.textureCount; ++index)
    {
        const uint32_t* words = entries[0][index].words;
        bindings.textures[index] = {int32_t(words[0]), int32_t(words[1]), int32_t(words[2])};
    }
    bindings.inputBufferCount = int(std::min<uint32_t>(counts[2], kGfxMaxComputeEntries));
    for (int index = 0; index < bindings.inputBufferCount; ++index)
    {
        const GfxComputeResourceEntry& entry = entries[2][index];
        // Undoes the packing: 0x0000001000000005 gives back id 5 and, from the upper half, counter
        // offset 16.
        bindings.inputBuffers[index] = {int32_t(uint32_t(entry.wide)), int32_t(entry.words[0]), int32_t(entry.words[1]),
            int32_t(uint32_t(entry.wide >> 32))};
    }
    bindings.randomWriteCount = int(std::min<uint32_t>(counts[3], kGfxMaxComputeEntries));
    for (int index = 0; index < bindings.randomWriteCount; ++index)
    {
        const GfxComputeResourceEntry& entry = entries[3][index];
        bindings.randomWriteTargets[index] = {
            int32_t(uint32_t(entry.wide)), int32_t(entry.words[0]), int32_t(entry.words[1]), int32_t(entry.words[2])};
    }
}

void GfxComputeResourceGroups::Write(GfxCommandWriter& writer) const
{
    for (int group = 0; group < kGfxComputeResourceGroupCount; ++group)
    {
        // Counts are used as they stand, so they must already be within kGfxMaxComputeEntries, as
        // FromBindings leaves them.
        writer.WriteValue(counts[group]);
        for (uint32_t index = 0; index < counts[group]; ++index)
        {
            for (uint32_t word = 0; word < kGfxComputeResourceWords[group]; ++word)
                writer.WriteValue(entries[group][index].words[word]);
            // Goes out as a 4-aligned item, not through WriteValue8, so the reader has to take it
            // at alignment 4 as well.
            if (kGfxComputeResourceHasWide[group])
                writer.WriteValue(entries[group][index].wide);
        }
    }
}
