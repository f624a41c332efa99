#pragma once

#include <cstdint>
#include <vector>

class ProceduralMaterialData;
class SubstanceKitLinker;
struct SubstanceInput;
struct TextureOutputDesc;

// The output-format override handed to the kit per output: four channel records in destination
// order (alpha first for engine format 5), then whether to apply them.
struct SubstanceChannelShuffle
{
    struct Channel
    {
        int32_t uid;
        int32_t sourceChannel;
        float low;
        float high;
    } channels[4];
    int32_t use;
};
static_assert(sizeof(SubstanceChannelShuffle) == 68);

// Links a batch of records into one block of linked data and one kit handle, shared through one
// handle record by every record that survives; the others get the unusable flag. Substance
// worker only.
void PackSubstances(std::vector<ProceduralMaterialData*>& records);
uint32_t ShuffleOutputs(
    SubstanceKitLinker& linker, std::vector<TextureOutputDesc>& outputs, std::vector<SubstanceInput*>& inputs);
void RemapLinkedUID(uint32_t kind, uint32_t unused, uint32_t oldUID, uint32_t newUID);
void MarkRecordsUnusable(const std::vector<ProceduralMaterialData*>& records);
