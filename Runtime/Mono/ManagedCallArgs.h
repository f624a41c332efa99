#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// The argument list of a managed call: at most ten typed values in one cleared record. Values
// passed by value live in their own 8-byte slot and the pointer handed to the runtime is that
// slot's address; references (strings, objects, arrays, value-type data) are passed as they are.
// A copy points its value arguments at its own slots. Adding does not check the bound: callers
// never add more than ten.
struct ManagedCallArgs
{
    static constexpr int kMaxArguments = 10;

    enum Kind : int32_t
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kStruct = 5,
        kArray = 6,
        kEnum = 7,
        kLong = 8,
        kIntPtr = 9,
    };

    uint64_t values[kMaxArguments];
    void* argumentPointers[kMaxArguments];
    int32_t kinds[kMaxArguments];
    int32_t count;

    ManagedCallArgs() { Clear(); }
    ManagedCallArgs(const ManagedCallArgs& other);
    ManagedCallArgs& operator=(const ManagedCallArgs& other);

    void Clear();

    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new managed string of the UTF-8 text.
    void AddString(const char* text);
    void AddObject(ScriptingObjectPtr object);
    // The address is passed as it is: the data must outlive the call.
    void AddStruct(void* data);
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int32_t value);
    void AddLong(int64_t value);
    void AddIntPtr(intptr_t value);

    int GetCount() const { return count; }
    static bool IsPassedByValue(int32_t kind);

private:
    void AddValue(Kind kind, const void* value, int size);
    void AddReference(Kind kind, void* reference);
};
static_assert(sizeof(ManagedCallArgs) == 80 + 80 + 40 + 8, "values, pointers, kinds and count, one record");
