#include "Platform/ProceduralKit/SubstanceKitLinker.h"

#include <cstring>

bool SubstanceKitLinker::ParseOutputDescs(const void* data, size_t size, std::vector<SubstanceKitOutputDesc>& descs)
{
    descs.clear();
    if (data == nullptr || size < kSubstanceKitHeaderSize)
        return false;
    uint32_t count = 0;
    std::memcpy(&count, data, sizeof(count));
    // Compared by division so that a hostile count cannot overflow the product.
    const size_t body = size - kSubstanceKitHeaderSize;
    if (body % sizeof(SubstanceKitOutputDesc) != 0 || body / sizeof(SubstanceKitOutputDesc) != count)
        return false;
    descs.resize(count);
    if (count != 0)
        std::memcpy(descs.data(), static_cast<const uint8_t*>(data) + kSubstanceKitHeaderSize, body);
    return true;
}

uint32_t SubstanceKitLinker::PushAssembly(const void* data, size_t size)
{
    std::vector<SubstanceKitOutputDesc> descs;
    if (!ParseOutputDescs(data, size, descs))
        return kSubstanceKitBadAssembly;
    for (const SubstanceKitOutputDesc& desc : descs)
        m_Outputs[desc.uid] = desc;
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
    std::vector<SubstanceKitOutputDesc> descs;
    descs.reserve(m_Outputs.size());
    for (const auto& [uid, source] : m_Outputs)
    {
        SubstanceKitOutputDesc desc = source;
        const auto format = m_FormatOverrides.find(uid);
        if (format != m_FormatOverrides.end())
            desc.pixelFormat = format->second;
        desc.uid = GetRemappedUID(uid);
        descs.push_back(desc);
    }
    linked = MakeSubstanceKitAssembly(descs);
    return kSubstanceKitOk;
}

std::vector<uint8_t> MakeSubstanceKitAssembly(const std::vector<SubstanceKitOutputDesc>& descs)
{
    std::vector<uint8_t> bytes(kSubstanceKitHeaderSize + descs.size() * sizeof(SubstanceKitOutputDesc));
    const uint32_t count = static_cast<uint32_t>(descs.size());
    std::memcpy(bytes.data(), &count, sizeof(count));
    if (!descs.empty())
        std::memcpy(bytes.data() + kSubstanceKitHeaderSize, descs.data(), descs.size() * sizeof(descs[0]));
    return bytes;
}
