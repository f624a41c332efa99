#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/Object.h"

#include <new>

// Class ids are stored in files, so the space is fixed: every registered id is below this.
inline constexpr int kClassIDCount = 327;

// The registry's record of one class.
struct ClassRegistryEntry
{
    const ClassRegistryEntry* base; // null only for Object
    Object::FactoryFunction factory; // yields null for abstract classes; Object has none
    int classID;
    const char* name;
    int size;
    bool isAbstract;
};

using ClassCallback = void (*)();

// The per-class callbacks that start-up and shut-down run in class-id order.
struct ClassRegistrationCallbacks
{
    ClassCallback registerClass; // makes sure the base is registered, then registers the class
    ClassCallback initializeClass; // engine initialisation, before graphics
    ClassCallback postInitializeClass; // once graphics exist
    ClassCallback cleanupClass; // shut-down
};

// Records the callbacks of a class. A second registration of an id logs an error and replaces
// the first.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initializeClass = nullptr,
    ClassCallback postInitializeClass = nullptr, ClassCallback cleanupClass = nullptr);

// Factories. A concrete class is built in memory of the requested label.
template<class T> Object* ProduceObjectOfClass(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = MallocLabeled(sizeof(T), alignof(T), label, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    try
    {
        return new (memory) T(label, mode);
    }
    catch (...)
    {
        FreeLabeled(memory, label); // the object never existed; its caller hears why
        throw;
    }
}

inline Object* ProduceAbstractObject(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

// The registerClass pattern: the base first when it is missing, then the class itself.
template<class T, bool IsAbstract> void RegisterObjectClass()
{
    using Base = typename T::Super;
    if (Object::GetClassInfo(Base::kClassID) == nullptr)
        Base::RegisterClass();
    Object::FactoryFunction factory = &ProduceAbstractObject;
    if constexpr (!IsAbstract)
        factory = &ProduceObjectOfClass<T>;
    Object::RegisterClassInfo(T::kClassID, Base::kClassID, T::kClassName, int(sizeof(T)), factory, IsAbstract);
}

#define RADIR_IMPLEMENT_OBJECT_CLASS(ClassName)                                                                        \
    void ClassName::RegisterClass()                                                                                    \
    {                                                                                                                  \
        RegisterObjectClass<ClassName, false>();                                                                       \
    }

#define RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(ClassName)                                                               \
    void ClassName::RegisterClass()                                                                                    \
    {                                                                                                                  \
        RegisterObjectClass<ClassName, true>();                                                                        \
    }
