#pragma once

#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

namespace managed
{
class Class;

// Boxes the value at the address: a new object of the value type's class holding a copy; for a
// reference type the reference stored at the address. Null when the class is null.
Object* Box(Class* klass, const void* value);

// Address of a boxed value, just past the header.
inline void* Unbox(Object* boxed)
{
    return reinterpret_cast<char*>(boxed) + sizeof(Object);
}

template<class T> Object* Box(const T& value)
{
    return Box(ValueClassOf<T>(), &value);
}

// The boxed value as T; raises System.InvalidCastException when the object is not a boxed T and
// System.NullReferenceException for null.
template<class T> T UnboxAs(Object* boxed);

} // namespace managed

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <cstring>

namespace managed
{
template<class T> T UnboxAs(Object* boxed)
{
    if (boxed == nullptr)
        RaiseNullReference();
    if (boxed->klass != ValueClassOf<T>())
        RaiseInvalidCast("Specified cast is not valid.");
    T value;
    std::memcpy(&value, Unbox(boxed), sizeof(T));
    return value;
}

} // namespace managed
