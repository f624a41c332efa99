#pragma once

#include "Runtime/Device/ComputeTypes.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"

#include <cstdint>

class GfxCommandWriter;

// The payload of UpdateComputeResources: four groups, each a count and per entry a few 32-bit
// words and, in the last two groups, one 8-byte value (every value its own 4-aligned item). Our
// bindings have three lists, mapped onto the groups this way:
//   group 0, three words: a texture's id, unit and sampler preset;
//   group 1, one word: nothing of ours; written empty, its entries read and ignored;
//   group 2, two words and the wide value: an input buffer's binding and counter binding, its id
//     in the value's low word and its counter offset in the high word;
//   group 3, four words and the wide value: a random-write target's binding, counter binding,
//     counter offset and 0, its buffer (or, for a negative binding, texture) id in the value.
constexpr int kGfxComputeResourceGroupCount = 4;
constexpr uint32_t kGfxComputeResourceWords[kGfxComputeResourceGroupCount] = {3, 1, 2, 4};
constexpr bool kGfxComputeResourceHasWide[kGfxComputeResourceGroupCount] = {false, false, true, true};

struct GfxComputeResourceEntry
{
    uint32_t words[4] = {};
    uint64_t wide = 0;
};

struct GfxComputeResourceGroups
{
    // Counts beyond the fixed arrays are cut to them.
    void FromBindings(const ComputeResourceBindings& bindings);
    void ToBindings(ComputeResourceBindings& bindings) const;
    // The groups after the command id, each value its own item.
    void Write(GfxCommandWriter& writer) const;

    uint32_t counts[kGfxComputeResourceGroupCount] = {};
    GfxComputeResourceEntry entries[kGfxComputeResourceGroupCount][kGfxMaxComputeEntries];
};
