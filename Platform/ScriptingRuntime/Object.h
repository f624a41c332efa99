#pragma once

#include <cstddef>
#include <cstdint>

namespace managed
{
class Class;

// The two-word header every managed object starts with. A script class is a C++ struct that
// derives from this (directly or through its managed base), so the struct's layout is the
// managed layout: field offsets are real offsets and the engine reads fields through metadata.
//
// Script structs never carry C++ constructors, destructors or virtual functions: objects are
// made by the runtime from zeroed collected memory, constructors are registered managed methods
// and virtual dispatch goes through the class's method table.
struct Object
{
    Class* klass;
    uintptr_t monitor;

    Class* GetClass() const { return klass; }
};
static_assert(sizeof(Object) == 16, "the object header is two words");

// The managed base of every engine-object wrapper: the instance id of the native object and the
// cached pointer to it follow the header, in this order.
struct EngineObject : Object
{
    int32_t instanceID;
    void* cachedPtr;
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof" // single inheritance without virtuals: offsets are fixed
static_assert(offsetof(EngineObject, instanceID) == 16 && offsetof(EngineObject, cachedPtr) == 24);
#pragma GCC diagnostic pop
static_assert(sizeof(EngineObject) == 32);

} // namespace managed
