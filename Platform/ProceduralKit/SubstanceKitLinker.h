#pragma once

#include "Platform/ProceduralKit/SubstanceKitTypes.h"

#include <map>
#include <vector>

// Linker context: collects the outputs and inputs of every pushed assembly, then links them into
// one block of linked data with the UID remaps and format overrides applied. A later push of an
// assembly whose UIDs are already known is a second copy of its graphs: its outputs and inputs get
// fresh UIDs, each reported through the remap callback (kind 0 outputs, 1 inputs).
class SubstanceKitLinker
{
public:
    using RemapCallback = void (*)(uint32_t kind, uint32_t unused, uint32_t oldUID, uint32_t newUID);

    void SetRemapCallback(RemapCallback callback) { m_Remap = callback; }
    uint32_t PushAssembly(const void* data, size_t size);
    // The engine's output format request: `shuffle` is its 68-byte channel record. The new UID of
    // the output comes back in `newUID`.
    uint32_t OverrideOutputFormat(
        uint32_t uid, uint32_t& newUID, uint8_t pixelFormat, int32_t mipmaps, int32_t value, const void* shuffle);
    // Mode 2 clears the selection, mode 1 adds `uid`; a link with a selection links only it.
    uint32_t SelectOutputs(int32_t mode, uint32_t uid);
    // Fixes an input into the linked data; it is no input of the handle any more.
    uint32_t SetConstantInput(uint32_t identifier, const int32_t values[4]);
    const uint8_t* GetChannelShuffle(uint32_t uid) const;
    // Outputs known as `from` link as `to`; the last remap of a UID holds.
    void SetUIDRemap(uint32_t from, uint32_t to);
    uint32_t GetRemappedUID(uint32_t uid) const;
    void SetOutputFormatOverride(uint32_t uid, uint8_t pixelFormat);
    uint32_t Link(std::vector<uint8_t>& linked) const;

    int GetAssemblyPushCount() const { return m_PushCount; }
    size_t GetOutputCount() const { return m_Outputs.size(); }

    // Reads a count and its output descriptions, then optionally a count and its input
    // identifiers; false when the size does not match the counts exactly.
    static bool ParseOutputDescs(const void* data, size_t size, std::vector<SubstanceKitOutputDesc>& descs,
        std::vector<uint32_t>* inputs = nullptr);

private:
    uint32_t TakeFreshUID();

    RemapCallback m_Remap = nullptr;
    std::map<uint32_t, SubstanceKitOutputDesc> m_Outputs;
    std::vector<uint32_t> m_Inputs;
    std::vector<uint32_t> m_Selection;
    std::vector<uint32_t> m_Constants;
    std::map<uint32_t, std::vector<uint8_t>> m_Shuffles;
    uint32_t m_NextUID = 0x40000000u;
    std::map<uint32_t, uint32_t> m_Remaps;
    std::map<uint32_t, uint8_t> m_FormatOverrides;
    int m_PushCount = 0;
};

// The bytes of an assembly holding `descs` (and `inputs`, when there are any).
std::vector<uint8_t> MakeSubstanceKitAssembly(
    const std::vector<SubstanceKitOutputDesc>& descs, const std::vector<uint32_t>& inputs = {});
