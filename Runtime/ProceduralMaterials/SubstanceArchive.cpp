/*
 * Keeps a table from instance id to package and gives each package access to the linked data held
 * in its shared, reference-counted data object. The table holds plain pointers and the destructor
 * does not touch it, so a holder must publish null for the id before it destroys the package. Two
 * wrappers built on one data object see the same linked data.
 */
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <map>

namespace
{
std::map<int32_t, SubstanceArchive*>& PublishedPackages()
{
    static std::map<int32_t, SubstanceArchive*> packages;
    return packages;
}
} // namespace

void SubstanceArchive::Publish(int32_t instanceID, SubstanceArchive* package)
{
    if (package == nullptr)
        PublishedPackages().erase(instanceID);
    else
        PublishedPackages()[instanceID] = package;
}

SubstanceArchive* SubstanceArchive::Find(int32_t instanceID)
{
    const auto found = PublishedPackages().find(instanceID);
    // Id 0 gives null even if a package was published under it.
    return instanceID == 0 || found == PublishedPackages().end() ? nullptr : found->second;
}

SubstanceArchive::SubstanceArchive(SubstanceArchiveData* data)
    : m_Data(data)
{
    if (m_Data != nullptr)
        m_Data->AddRef();
}

SubstanceArchive::~SubstanceArchive()
{
    if (m_Data != nullptr)
        m_Data->Release(kMemSubstance);
}

bool SubstanceArchive::HasLinkedData(const CoreString& prototypeName) const
{
    return m_Data->linkedData.contains(prototypeName);
}

void* SubstanceArchive::GetLinkedData(const CoreString& prototypeName) const
{
    return m_Data->linkedData.find(prototypeName)->second;
}

size_t SubstanceArchive::GetLinkedDataSize(const CoreString& prototypeName) const
{
    const auto found = m_Data->linkedDataSizes.find(prototypeName);
    return found == m_Data->linkedDataSizes.end() ? 0 : found->second;
}

bool SubstanceArchive::SaveLinkedData(const CoreString& prototypeName, const void* data, size_t size)
{
    if (HasLinkedData(prototypeName))
    {
        RADIR_LOG_WARNING("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // Size 0 takes the same path as a failed allocation, so no stored entry is ever null or empty.
    void* copy = size == 0 ? nullptr : RADIR_MALLOC_ALIGNED(kMemSubstance, size, 32);
    if (copy == nullptr)
    {
        RADIR_LOG_WARNING("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, data, size);
    // Both maps get the name together, and this class does not replace or erase an entry, so a
    // pointer from GetLinkedData stays valid as long as the shared data lives.
    m_Data->linkedData.emplace(prototypeName, copy);
    m_Data->linkedDataSizes.emplace(prototypeName, size);
    return true;
}
