/*
 * Finds shaders by name through an index derived from the stored shader-to-name map; adding a new
 * shader rebuilds that index.
 */
#include "Runtime/Materials/NameToObjectMap.h"

namespace
{
// Built-in utility objects carry all of these; a shader without them is the content's own.
constexpr int kHiddenUtilityFlags = 61;
} // namespace

void NameToObjectMap::Add(PPtr<Shader> shader, const CoreString& name)
{
    if (m_ObjectToName.emplace(shader, name).second)
        RebuildNameIndex();
}

Shader* NameToObjectMap::Find(std::string_view name) const
{
    Shader* result = nullptr;
    const auto [first, last] = m_NameIndex.equal_range(CoreString(name.data(), name.size()));
    for (auto entry = first; entry != last; ++entry)
    {
        Shader* shader = entry->second;
        if (shader == nullptr)
            continue;
        // All bits of 61 must be set to count as hidden: flags of 60 lack bit 0, so that shader
        // still replaces an earlier match.
        if (result == nullptr || (shader->GetHideFlags() & kHiddenUtilityFlags) != kHiddenUtilityFlags)
            result = shader;
    }
    return result;
}

void NameToObjectMap::RebuildNameIndex()
{
    m_NameIndex.clear();
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameIndex.emplace(name, shader);
}
