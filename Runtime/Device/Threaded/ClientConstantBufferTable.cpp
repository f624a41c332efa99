/*
 * Keeps client buffer records in a map by id, with one mutex around each lookup, insertion and
 * removal. Add creates a record, Find lends it out, and Remove hands its ownership to the caller,
 * so the destructor frees only those still in the map.
 */
#include "Runtime/Device/Threaded/ClientConstantBufferTable.h"

#include "Runtime/Device/Threaded/ClientConstantBuffer.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"

ClientConstantBufferTable::~ClientConstantBufferTable()
{
    // Takes no lock, so no other thread may still be using the table.
    for (auto& entry : m_Records)
        DeleteThreadedRecord(entry.second);
}

ComputeBufferID ClientConstantBufferTable::Add(uint32_t size)
{
    // Filled in before the lock, since no other thread can reach the record until it is in the
    // map.
    auto* record = NewThreadedRecord<ClientConstantBuffer>();
    record->size = size;
    Mutex::ScopedLock lock(m_Mutex);
    // Ids stay positive and skip 0 and any still in use after the counter wraps.
    do
        m_LastID = m_LastID == INT32_MAX ? 1 : m_LastID + 1;
    while (m_Records.count(m_LastID) != 0);
    m_Records.emplace(m_LastID, record);
    return m_LastID;
}

ClientConstantBuffer* ClientConstantBufferTable::Find(ComputeBufferID id)
{
    // The lock covers the lookup only; the returned record stays valid until someone removes and
    // frees it.
    Mutex::ScopedLock lock(m_Mutex);
    const auto found = m_Records.find(id);
    return found != m_Records.end() ? found->second : nullptr;
}

ClientConstantBuffer* ClientConstantBufferTable::Remove(ComputeBufferID id)
{
    Mutex::ScopedLock lock(m_Mutex);
    const auto found = m_Records.find(id);
    if (found == m_Records.end())
        return nullptr;
    ClientConstantBuffer* record = found->second;
    m_Records.erase(found);
    return record;
}

size_t ClientConstantBufferTable::GetCount()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Records.size();
}
