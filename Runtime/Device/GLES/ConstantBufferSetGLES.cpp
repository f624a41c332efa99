/*
 * Holds a CPU copy and a GL buffer for each constant buffer, in two arrays that share one index.
 * Find turns an id and size into that index and sets the binding slot, SetData changes the copy,
 * and UploadDirty sends changed copies and binds the buffers. RecordUse then stamps the bound
 * buffers, which makes a later UploadDirty switch to another buffer while the GPU may still read
 * the old one.
 */
#include "Runtime/Device/GLES/ConstantBufferSetGLES.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include <cstring>

namespace
{
constexpr int kConstantBufferUsage = kDataBufferConstants;
}

ConstantBufferSetGLES::ConstantBufferSetGLES()
    : m_Keys(kMemGfxDevice)
    , m_Entries(kMemGfxDevice)
{
}

ConstantBufferSetGLES::~ConstantBufferSetGLES()
{
    RemoveAll();
}

// Indices returned by Find are invalid afterwards.
void ConstantBufferSetGLES::RemoveAll()
{
    for (Entry& entry : m_Entries)
    {
        RADIR_FREE(kMemGfxDevice, entry.data);
        entry.buffer->Release();
    }
    m_Keys.clear();
    m_Entries.clear();
}

// The same id with another size becomes a separate entry; an exact duplicate is ignored.
void ConstantBufferSetGLES::Add(int id, int size)
{
    const uint32_t key = Key(id, size);
    for (uint32_t existing : m_Keys)
        if (existing == key)
            return;
    uint8_t* data = static_cast<uint8_t*>(RADIR_MALLOC(kMemGfxDevice, size_t(size)));
    std::memset(data, 0, size_t(size));
    m_Keys.push_back(key);
    // Dirty from the start, so the first upload replaces whatever a recycled buffer holds with
    // zeros.
    m_Entries.push_back(Entry {data, GetBufferManager().AcquireBuffer(size, kConstantBufferUsage, false), -1, true});
}

// A negative `bindingSlot` leaves the earlier slot unchanged. Id 5 with 64 bytes is looked up as
// key 0x00400005.
int ConstantBufferSetGLES::Find(int id, int size, int bindingSlot)
{
    const uint32_t key = Key(id, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        if (m_Keys[i] != key)
            continue;
        if (bindingSlot >= 0)
            m_Entries[i].bindingSlot = int16_t(bindingSlot);
        return int(i);
    }
    return -1;
}

void ConstantBufferSetGLES::SetData(int index, int offset, const void* data, int size)
{
    Entry& entry = m_Entries[index];
    uint8_t* destination = entry.data + offset;
    if (std::memcmp(destination, data, size_t(size)) == 0)
        return;
    std::memcpy(destination, data, size_t(size));
    entry.dirty = true;
}

void ConstantBufferSetGLES::UploadDirty(GLInterfaceGLES& gl)
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.dirty)
        {
            // Taken from the key because a recycled GL buffer can be larger than the CPU copy:
            // 0x00400005 gives 64.
            const int size = int(m_Keys[i] >> 16);
            // The GPU may still read the old contents: write into another buffer instead of waiting.
            if (entry.buffer->IsInFlight())
            {
                entry.buffer->Release();
                entry.buffer = GetBufferManager().AcquireBuffer(size, kConstantBufferUsage, false);
            }
            entry.buffer->Upload(0, size, entry.data);
        }
        // Clean entries are bound too, since Find may have changed their slot.
        if (entry.bindingSlot >= 0)
            gl.BindUniformBufferBase(entry.bindingSlot, entry.buffer->GetName());
        entry.dirty = false;
    }
}

// Belongs after UploadDirty, which may replace the buffer; an earlier stamp would land on the one
// given back.
void ConstantBufferSetGLES::RecordUse()
{
    for (Entry& entry : m_Entries)
        if (entry.bindingSlot >= 0)
            entry.buffer->RecordUse();
}
