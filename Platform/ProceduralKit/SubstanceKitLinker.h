#pragma once

#include "Platform/ProceduralKit/SubstanceKitTypes.h"

#include <map>
#include <vector>

// Linker context: collects the outputs of every pushed assembly, then links them into one block
// of linked data with the UID remaps and format overrides applied. A later push of an assembly
// whose UIDs are already known replaces those outputs.
class SubstanceKitLinker
{
public:
    uint32_t PushAssembly(const void* data, size_t size);
    // Outputs known as `from` link as `to`; the last remap of a UID holds.
    void SetUIDRemap(uint32_t from, uint32_t to);
    uint32_t GetRemappedUID(uint32_t uid) const;
    void SetOutputFormatOverride(uint32_t uid, uint8_t pixelFormat);
    uint32_t Link(std::vector<uint8_t>& linked) const;

    int GetAssemblyPushCount() const { return m_PushCount; }
    size_t GetOutputCount() const { return m_Outputs.size(); }

    // Reads a count and its output descriptions; false when the size does not match the count exactly.
    static bool ParseOutputDescs(const void* data, size_t size, std::vector<SubstanceKitOutputDesc>& descs);

private:
    std::map<uint32_t, SubstanceKitOutputDesc> m_Outputs;
    std::map<uint32_t, uint32_t> m_Remaps;
    std::map<uint32_t, uint8_t> m_FormatOverrides;
    int m_PushCount = 0;
};

// The bytes of an assembly holding `descs`.
std::vector<uint8_t> MakeSubstanceKitAssembly(const std::vector<SubstanceKitOutputDesc>& descs);
