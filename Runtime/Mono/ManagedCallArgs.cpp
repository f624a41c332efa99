/*
 * Builds the argument record of a managed call in parallel arrays, all filled at the index
 * `count`. The typed adders go through two helpers: one copies a value into the record's own slot
 * and stores that slot's address, the other stores the given pointer itself. Since a record may
 * thus point into itself, a copy has to repair those pointers, and the kind kept with each
 * argument tells which ones.
 */
#include "Runtime/Mono/ManagedCallArgs.h"

#include "Runtime/Mono/ScriptingAPI.h"

#include <cstring>

ManagedCallArgs::ManagedCallArgs(const ManagedCallArgs& other)
{
    *this = other;
}

ManagedCallArgs& ManagedCallArgs::operator=(const ManagedCallArgs& other)
{
    if (this == &other)
        return *this;
    std::memcpy(static_cast<void*>(this), &other, sizeof(ManagedCallArgs));
    // The copied pointers of value arguments still name the other record's slots.
    for (int i = 0; i < count; ++i)
    {
        if (IsPassedByValue(kinds[i]))
            argumentPointers[i] = &values[i];
    }
    return *this;
}

void ManagedCallArgs::Clear()
{
    std::memset(static_cast<void*>(this), 0, sizeof(ManagedCallArgs));
}

bool ManagedCallArgs::IsPassedByValue(int32_t kind)
{
    // Strings, objects, structs and arrays fall to the default: their pointers lead outside the
    // record and stay right after a plain copy.
    switch (kind)
    {
        case kBoolean:
        case kInt:
        case kFloat:
        case kEnum:
        case kLong:
        case kIntPtr:
            return true;
        default:
            return false;
    }
}

void ManagedCallArgs::AddValue(Kind kind, const void* value, int size)
{
    // The slot may hold a surplus argument that a count adjustment dropped.
    values[count] = 0;
    // A narrow value fills only the first bytes of its slot, and the zero written above covers the
    // rest.
    std::memcpy(&values[count], value, size_t(size));
    argumentPointers[count] = &values[count];
    kinds[count] = kind;
    ++count;
}

void ManagedCallArgs::AddReference(Kind kind, void* reference)
{
    values[count] = 0;
    argumentPointers[count] = reference;
    kinds[count] = kind;
    ++count;
}

void ManagedCallArgs::AddBoolean(bool value)
{
    AddValue(kBoolean, &value, sizeof(value));
}

void ManagedCallArgs::AddInt(int32_t value)
{
    AddValue(kInt, &value, sizeof(value));
}

void ManagedCallArgs::AddFloat(float value)
{
    AddValue(kFloat, &value, sizeof(value));
}

void ManagedCallArgs::AddString(const char* text)
{
    AddReference(kString, ScriptingStringNew(text));
}

void ManagedCallArgs::AddObject(ScriptingObjectPtr object)
{
    AddReference(kObject, object);
}

void ManagedCallArgs::AddStruct(void* data)
{
    AddReference(kStruct, data);
}

void ManagedCallArgs::AddArray(ScriptingArrayPtr array)
{
    AddReference(kArray, array);
}

void ManagedCallArgs::AddEnum(int32_t value)
{
    AddValue(kEnum, &value, sizeof(value));
}

void ManagedCallArgs::AddLong(int64_t value)
{
    AddValue(kLong, &value, sizeof(value));
}

void ManagedCallArgs::AddIntPtr(intptr_t value)
{
    AddValue(kIntPtr, &value, sizeof(value));
}
