#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <cstring>
#include <new>

enum LazySingletonCreation : int
{
    kLazySingletonCreateImmediately = 0,
    kLazySingletonCreateAtStartup = 1,
    kLazySingletonCreateOnFirstUse = 2,
};

// Holder of a process-wide object that lives on the heap under the holder's label, is created at
// a chosen moment and destroyed by the shut-down callbacks. The holder is a static object; it
// registers its destroy (and, for start-up creation, its create) with the start-up table.
// Creation and destruction happen on the main thread.
template<class T> class LazySingleton
{
public:
    static constexpr int kNameCapacity = 32;

    LazySingleton(MemoryLabel label, int alignment, const char* name, const char* secondName,
        LazySingletonCreation creation, int order)
        : m_Label(label)
        , m_Alignment(alignment)
        , m_Creation(creation)
    {
        CopyName(m_Name, name);
        CopyName(m_SecondName, secondName);
        if (creation == kLazySingletonCreateImmediately && m_Instance == nullptr)
            Create();
        RegisterStartupShutdown(
            creation == kLazySingletonCreateAtStartup ? &CreateIfNeeded : nullptr, &Destroy, order, this);
    }
    LazySingleton(const LazySingleton&) = delete;
    LazySingleton& operator=(const LazySingleton&) = delete;

    // The instance, created first when it does not exist yet.
    T& Get()
    {
        if (m_Instance == nullptr)
            Create();
        return *m_Instance;
    }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

    bool Exists() const { return m_Instance != nullptr; }
    T* GetIfExists() const { return m_Instance; }

    void Create()
    {
        void* memory = AllocateForNew(sizeof(T), m_Label, size_t(m_Alignment), __FILE__, __LINE__);
        m_Instance = new (memory) T();
    }

    const char* GetName() const { return m_Name; }
    const char* GetSecondName() const { return m_SecondName; }
    MemoryLabel GetLabel() const { return m_Label; }
    LazySingletonCreation GetCreation() const { return m_Creation; }

    static void CreateIfNeeded(void* holder)
    {
        LazySingleton* self = static_cast<LazySingleton*>(holder);
        if (self->m_Instance == nullptr)
            self->Create();
    }

    static void Destroy(void* holder)
    {
        LazySingleton* self = static_cast<LazySingleton*>(holder);
        if (self->m_Instance == nullptr)
            return;
        self->m_Instance->~T();
        FreeLabeled(self->m_Instance, self->m_Label);
        self->m_Instance = nullptr;
    }

private:
    static void CopyName(char (&out)[kNameCapacity], const char* name)
    {
        // Longer names are cut on purpose.
        const size_t length = name != nullptr ? strnlen(name, kNameCapacity - 1) : 0;
        if (length != 0)
            memcpy(out, name, length);
        out[length] = '\0';
    }

    // No initializer: holders have static storage, and zero-initialisation keeps an instance that
    // an earlier unit created through Get() before this holder's constructor ran.
    T* m_Instance;
    MemoryLabel m_Label;
    int m_Alignment;
    LazySingletonCreation m_Creation;
    char m_Name[kNameCapacity];
    char m_SecondName[kNameCapacity];
};
