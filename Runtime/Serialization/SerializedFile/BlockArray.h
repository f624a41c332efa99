#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <memory>

// A sequence kept in fixed blocks of kBlockSize entries: growing never moves an entry, so
// references to entries stay valid while others are added.
template<class T, size_t kBlockSize> class BlockArray
{
public:
    explicit BlockArray(MemoryLabel label)
        : m_Blocks(label)
    {
    }
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;
    ~BlockArray() { clear(); }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](size_t index) { return m_Blocks[index / kBlockSize][index % kBlockSize]; }
    const T& operator[](size_t index) const { return m_Blocks[index / kBlockSize][index % kBlockSize]; }

    // New entries are value-initialised; shrinking resets the entries it drops.
    void resize(size_t count)
    {
        while (m_Blocks.size() * kBlockSize < count)
            m_Blocks.push_back(new T[kBlockSize]());
        for (size_t i = count; i < m_Size; ++i)
            (*this)[i] = T();
        m_Size = count;
    }
    T& push_back(T value)
    {
        resize(m_Size + 1);
        return (*this)[m_Size - 1] = std::move(value);
    }
    void clear()
    {
        for (T* block : m_Blocks)
            delete[] block;
        m_Blocks.clear();
        m_Size = 0;
    }

private:
    dynamic_array<T*> m_Blocks;
    size_t m_Size = 0;
};
