#include "Platform/ProceduralKit/SubstanceKitLinker.h"

#include <cstring>

bool SubstanceKitLinker::ParseSpecs(const void* data, size_t size, std::vector<SubstanceKitOutputSpec>& specs)
{
    specs.clear();
    if (data == nullptr || size < kSubstanceKitHeaderSize)
        return false;
    uint32_t count = 0;
    std::memcpy(&count, data, sizeof(count));
    // Compared by division so that a hostile count cannot overflow the product.
    const size_t body = size - kSubstanceKitHeaderSize;
    if (body % sizeof(SubstanceKitOutputSpec) != 0 || body / sizeof(SubstanceKitOutputSpec) != count)
        return false;
    specs.resize(count);
    if (count != 0)
        std::memcpy(specs.data(), static_cast<const uint8_t*>(data) + kSubstanceKitHeaderSize, body);
    return true;
}

uint32_t SubstanceKitLinker::PushAssembly(const void* data, size_t size)
{
    std::vector<SubstanceKitOutputSpec> specs;
    if (!ParseSpecs(data, size, specs))
        return kSubstanceKitBadAssembly;
    for (const SubstanceKitOutputSpec& spec : specs)
        m_Outputs[spec.uid] = spec;
    ++m_PushCount;
    return kSubstanceKitOk;
}

void SubstanceKitLinker::SetUIDRemap(uint32_t from, uint32_t to)
{
    m_Remaps[from] = to;
}

uint32_t SubstanceKitLinker::GetRemappedUID(uint32_t uid) const
{
    const auto found = m_Remaps.find(uid);
    return found == m_Remaps.end() ? uid : found->second;
}

void SubstanceKitLinker::SetOutputFormatOverride(uint32_t uid, uint8_t pixelFormat)
{
    m_FormatOverrides[uid] = pixelFormat;
}

uint32_t SubstanceKitLinker::Link(std::vector<uint8_t>& linked) const
{
    if (m_Outputs.empty())
        return kSubstanceKitNothingToLink;
    std::vector<SubstanceKitOutputSpec> specs;
    specs.reserve(m_Outputs.size());
    for (const auto& [uid, source] : m_Outputs)
    {
        SubstanceKitOutputSpec spec = source;
        const auto format = m_FormatOverrides.find(uid);
        if (format != m_FormatOverrides.end())
            spec.pixelFormat = format->second;
        spec.uid = GetRemappedUID(uid);
        specs.push_back(spec);
    }
    linked = MakeSubstanceKitAssembly(specs);
    return kSubstanceKitOk;
}

std::vector<uint8_t> MakeSubstanceKitAssembly(const std::vector<SubstanceKitOutputSpec>& specs)
{
    std::vector<uint8_t> bytes(kSubstanceKitHeaderSize + specs.size() * sizeof(SubstanceKitOutputSpec));
    const uint32_t count = static_cast<uint32_t>(specs.size());
    std::memcpy(bytes.data(), &count, sizeof(count));
    if (!specs.empty())
        std::memcpy(bytes.data() + kSubstanceKitHeaderSize, specs.data(), specs.size() * sizeof(specs[0]));
    return bytes;
}
