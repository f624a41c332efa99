#pragma once

#include "Runtime/Audio/sound/AudioBlockPool.h"

#include <atomic>
#include <cstdint>
#include <new>

// A weak pointer through a reference-counted block: the object holds one reference and clears the
// block's pointer when it dies, every AudioWeakPtr holds one more and then reads null. Counts are
// atomic; everything else belongs to the main thread. Blocks come from a pool per pointee type
// (AudioBlockPool), as channels are made and ended every frame.
template<class T> class AudioWeakPtr
{
public:
    class SharedData
    {
    public:
        explicit SharedData(T* pointer)
            : m_Pointer(pointer)
        {
        }
        SharedData(const SharedData&) = delete;
        SharedData& operator=(const SharedData&) = delete;

        T* Get() const { return m_Pointer; }
        void Clear() { m_Pointer = nullptr; }
        void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
        // The last reference returns the block to the pool.
        void Release()
        {
            if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
                return;
            this->~SharedData();
            GetBlockPool().Free(this);
        }
        int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    private:
        std::atomic<int32_t> m_RefCount {1};
        T* m_Pointer;
    };

    static AudioBlockPool& GetBlockPool()
    {
        static AudioBlockPool pool(sizeof(SharedData), alignof(SharedData));
        return pool;
    }

    // The object's own block, count 1.
    static SharedData* CreateSharedData(T* object) { return new (GetBlockPool().Allocate()) SharedData(object); }
    // The object's end: its pointer cleared, its own reference dropped.
    static void ReleaseSharedData(SharedData* data)
    {
        data->Clear();
        data->Release();
    }

    AudioWeakPtr() = default;
    explicit AudioWeakPtr(SharedData* data) { Assign(data); }
    AudioWeakPtr(const AudioWeakPtr& other) { Assign(other.m_Data); }
    AudioWeakPtr& operator=(const AudioWeakPtr& other)
    {
        if (this != &other)
        {
            SharedData* previous = m_Data;
            Assign(other.m_Data);
            if (previous != nullptr)
                previous->Release();
        }
        return *this;
    }
    ~AudioWeakPtr() { Reset(); }

    T* Get() const { return m_Data != nullptr ? m_Data->Get() : nullptr; }
    SharedData* GetSharedData() const { return m_Data; }
    void Reset()
    {
        if (m_Data != nullptr)
            m_Data->Release();
        m_Data = nullptr;
    }

private:
    void Assign(SharedData* data)
    {
        if (data != nullptr)
            data->AddRef();
        m_Data = data;
    }

    SharedData* m_Data = nullptr;
};
