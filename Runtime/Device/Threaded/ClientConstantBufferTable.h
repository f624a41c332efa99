#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Device/ComputeTypes.h"

#include <cstdint>
#include <unordered_map>

struct ClientConstantBuffer;

// The client's compute constant buffers by the 4-byte id it hands out. A caller's handle is only
// that id, so the stream carries it in the record's field and the worker finds the record here.
// The client adds records on its thread while the worker resolves and removes them on its own.
class ClientConstantBufferTable
{
public:
    ClientConstantBufferTable() = default;
    ~ClientConstantBufferTable();
    ClientConstantBufferTable(const ClientConstantBufferTable&) = delete;
    ClientConstantBufferTable& operator=(const ClientConstantBufferTable&) = delete;

    // A new record of `size` bytes without a real buffer; its id, never 0.
    ComputeBufferID Add(uint32_t size);
    // Null for 0 or an id the table does not hold.
    ClientConstantBuffer* Find(ComputeBufferID id);
    // Takes the record out; the caller frees it. Null as for Find.
    ClientConstantBuffer* Remove(ComputeBufferID id);
    size_t GetCount();

private:
    Mutex m_Mutex;
    std::unordered_map<ComputeBufferID, ClientConstantBuffer*> m_Records;
    ComputeBufferID m_LastID = 0;
};
