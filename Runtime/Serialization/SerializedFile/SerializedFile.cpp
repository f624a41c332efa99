/*
 * Looks up and extends the tables that the metadata parse fills. Objects are found by binary
 * search, so the object table must stay in path-id order, and a lookup that misses returns null.
 * Only GetOrCreateTypeRecord inserts on a miss, with a default record.
 */
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include "Runtime/Serialization/Transfer/CacheReaderBase.h"

#include <algorithm>

SerializedFile::SerializedFile()
    : m_Objects(kMemSerialization)
    , m_ScriptTypes(kMemSerialization)
    , m_Externals(kMemSerialization)
{
}

const ObjectInfo* SerializedFile::FindObjectInfo(int64_t pathID) const
{
    const ObjectInfo* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
        [](const ObjectInfo& info, int64_t key) { return info.pathID < key; });
    // lower_bound stops at the first id not below the key, so a gap needs the equality test.
    return found != m_Objects.end() && found->pathID == pathID ? found : nullptr;
}

TypeRecord& SerializedFile::GetOrCreateTypeRecord(int32_t classID)
{
    return m_Types[classID];
}

const TypeRecord* SerializedFile::FindTypeRecord(int32_t classID) const
{
    const auto found = m_Types.find(classID);
    return found != m_Types.end() ? &found->second : nullptr;
}

ExternalRef& SerializedFile::AddExternalReference(const char* path)
{
    ExternalRef& added = m_Externals.push_back(ExternalRef());
    added.path = path;
    return added;
}

const char* SerializedFile::GetPathName() const
{
    return m_Reader != nullptr ? m_Reader->GetPathName() : "";
}
