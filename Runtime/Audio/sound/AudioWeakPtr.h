#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include <new>

// A weak pointer through a reference-counted block: the object holds one reference and clears the
// block's pointer when it dies, every AudioWeakPtr holds one more and then reads null. Counts are
// atomic; everything else belongs to the main thread.
template<class T> class AudioWeakPtr
{
public:
    class SharedData : public ThreadSharedObject
    {
    public:
        explicit SharedData(T* pointer)
            : m_Pointer(pointer)
        {
        }
        T* Get() const { return m_Pointer; }
        void Clear() { m_Pointer = nullptr; }

    private:
        T* m_Pointer;
    };

    // The object's own block, count 1, label Audio.
    static SharedData* CreateSharedData(T* object)
    {
        void* memory = MallocLabeled(sizeof(SharedData), alignof(SharedData), kMemAudio, 0, __FILE__, __LINE__);
        return new (memory) SharedData(object);
    }
    // The object's end: its pointer cleared, its own reference dropped.
    static void ReleaseSharedData(SharedData* data)
    {
        data->Clear();
        data->Release(kMemAudio);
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
                previous->Release(kMemAudio);
        }
        return *this;
    }
    ~AudioWeakPtr() { Reset(); }

    T* Get() const { return m_Data != nullptr ? m_Data->Get() : nullptr; }
    SharedData* GetSharedData() const { return m_Data; }
    void Reset()
    {
        if (m_Data != nullptr)
            m_Data->Release(kMemAudio);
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
