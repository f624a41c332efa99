#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class DataBufferGLES;
class GLInterfaceGLES;

// CPU copies of the device's constant buffers; the changed ones are uploaded before a draw.
// Keys are the id in the low 16 bits and the size in bytes in the high 16 bits.
class ConstantBufferSetGLES
{
public:
    struct Entry
    {
        uint8_t* data;
        DataBufferGLES* buffer;
        int16_t bindingSlot; // -1 none
        bool dirty;
    };

    ConstantBufferSetGLES();
    ~ConstantBufferSetGLES();
    ConstantBufferSetGLES(const ConstantBufferSetGLES&) = delete;
    ConstantBufferSetGLES& operator=(const ConstantBufferSetGLES&) = delete;

    void RemoveAll();
    void Add(int id, int size);
    int Find(int id, int size, int bindingSlot);
    // Only a change of the contents marks the buffer dirty.
    void SetData(int index, int offset, const void* data, int size);
    void UploadDirty(GLInterfaceGLES& gl);
    void RecordUse();

    size_t Count() const { return m_Entries.size(); }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    static uint32_t Key(int id, int size) { return uint32_t(id & 0xFFFF) | (uint32_t(size) << 16); }

    dynamic_array<uint32_t> m_Keys;
    dynamic_array<Entry> m_Entries;
};
