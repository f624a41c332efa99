#include "Runtime/Serialization/PersistentManager/InstanceIDRemapper.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <limits>

namespace
{
constexpr InstanceID kHighestUsableInstanceID = std::numeric_limits<InstanceID>::max() - 1;
}

InstanceIDRemapper::InstanceIDRemapper() = default;

bool InstanceIDRemapper::InstanceIDToIdentifier(InstanceID instanceID, SerializedObjectIdentifier& identifier) const
{
    if (m_BlockFileIndex != -1 && instanceID >= m_BlockFirst && instanceID <= m_BlockLast)
    {
        identifier = SerializedObjectIdentifier {m_BlockFileIndex, (int64_t(instanceID) - m_BlockFirst) / 2};
        return true;
    }
    IDToIdentifierMap::const_iterator found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
    {
        identifier = SerializedObjectIdentifier {-1, 0};
        return false;
    }
    identifier = found->second;
    return true;
}

InstanceID InstanceIDRemapper::IdentifierToInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    // Only path ids that the block really covers map into it; any other path id of that file
    // would alias an id of the block.
    if (identifier.serializedFileIndex == m_BlockFileIndex && identifier.pathID >= 0
        && identifier.pathID <= (int64_t(m_BlockLast) - m_BlockFirst) / 2)
        return InstanceID(m_BlockFirst + 2 * identifier.pathID);

    IdentifierToIDMap::iterator found = m_IdentifierToID.lower_bound(identifier);
    if (found != m_IdentifierToID.end() && found->first == identifier)
        return found->second;
    if (m_HighestInstanceID > kHighestUsableInstanceID - 2)
    {
        RADIR_LOG_ERROR("The instance ids of stored objects are exhausted.");
        return 0;
    }
    m_HighestInstanceID += 2;
    m_IdentifierToID.emplace_hint(found, identifier, m_HighestInstanceID);
    m_IDToIdentifier.emplace(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

void InstanceIDRemapper::RemoveFile(int32_t serializedFileIndex, dynamic_array<InstanceID>* removed)
{
    IdentifierToIDMap::iterator begin = m_IdentifierToID.lower_bound(
        SerializedObjectIdentifier {serializedFileIndex, std::numeric_limits<int64_t>::min()});
    IdentifierToIDMap::iterator end = begin;
    for (; end != m_IdentifierToID.end() && end->first.serializedFileIndex == serializedFileIndex; ++end)
    {
        m_IDToIdentifier.erase(end->second);
        if (removed != nullptr)
            removed->push_back(end->second);
    }
    m_IdentifierToID.erase(begin, end);
}

void InstanceIDRemapper::Remove(InstanceID instanceID)
{
    IDToIdentifierMap::iterator found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
        return;
    m_IdentifierToID.erase(found->second);
    m_IDToIdentifier.erase(found);
}

void InstanceIDRemapper::Assign(InstanceID instanceID, const SerializedObjectIdentifier& identifier)
{
    Remove(instanceID);
    IdentifierToIDMap::iterator previous = m_IdentifierToID.find(identifier);
    if (previous != m_IdentifierToID.end())
    {
        m_IDToIdentifier.erase(previous->second);
        m_IdentifierToID.erase(previous);
    }
    m_IdentifierToID.emplace(identifier, instanceID);
    m_IDToIdentifier.emplace(instanceID, identifier);
    RaiseHighestInstanceID(instanceID);
}

InstanceID InstanceIDRemapper::PreallocateBlock(int32_t serializedFileIndex, int64_t highestPathID)
{
    const int64_t first = int64_t(m_HighestInstanceID) + 2;
    if (highestPathID < 0 || highestPathID > (int64_t(kHighestUsableInstanceID) - first) / 2)
        return 0;
    m_BlockFirst = InstanceID(first);
    m_BlockLast = InstanceID(first + 2 * highestPathID);
    m_BlockFileIndex = serializedFileIndex;
    m_HighestInstanceID = m_BlockLast;
    return m_BlockFirst;
}

void InstanceIDRemapper::ClearBlock()
{
    m_BlockFirst = 0;
    m_BlockLast = 0;
    m_BlockFileIndex = -1;
}

void InstanceIDRemapper::RaiseHighestInstanceID(InstanceID atLeast)
{
    if (m_HighestInstanceID < atLeast)
        m_HighestInstanceID = atLeast;
}
