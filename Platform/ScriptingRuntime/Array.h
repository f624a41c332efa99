#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace managed
{
class Class;

[[noreturn]] void RaiseIndexOutOfRange();
[[noreturn]] void RaiseOverflow();

// System.Array: the object header, the bounds word (null for one-dimensional arrays) and the
// length word; the elements start at byte 32.
struct Array : Object
{
    void* bounds;
    uintptr_t length;

    static constexpr size_t kElementsOffset = 32;

    uint32_t GetLength() const { return static_cast<uint32_t>(length); }
    Class* GetElementClass() const;
    char* GetElements() { return reinterpret_cast<char*>(this) + kElementsOffset; }
    const char* GetElements() const { return reinterpret_cast<const char*>(this) + kElementsOffset; }
    void* GetElementAddress(size_t index, size_t elementSize) { return GetElements() + index * elementSize; }

    Object* GetRef(size_t index) const { return reinterpret_cast<Object* const*>(GetElements())[index]; }
    void SetRef(size_t index, Object* value) { reinterpret_cast<Object**>(GetElements())[index] = value; }

    // A new zeroed one-dimensional array; null when the length overflows the address space or
    // the collected heap is exhausted.
    static Array* New(Class* elementClass, uintptr_t length);
};
static_assert(sizeof(Array) == 32);

RADIR_MANAGED_TYPE(Array);

// A one-dimensional array of C++ element type E (E is T* for a reference element). Checked
// access raises System.IndexOutOfRangeException as managed code expects.
template<class E> struct ArrayOf : Array
{
    using ElementType = E;
    static constexpr bool kIsManagedArray = true;

    E* Data() { return reinterpret_cast<E*>(GetElements()); }
    const E* Data() const { return reinterpret_cast<const E*>(GetElements()); }
    E& operator[](size_t index)
    {
        if (index >= GetLength())
            RaiseIndexOutOfRange();
        return Data()[index];
    }
    const E& operator[](size_t index) const
    {
        if (index >= GetLength())
            RaiseIndexOutOfRange();
        return Data()[index];
    }
    E* begin() { return Data(); }
    E* end() { return Data() + GetLength(); }

    // Raises System.OverflowException for a negative length.
    static ArrayOf* New(int64_t length);
};

} // namespace managed

#include "Platform/ScriptingRuntime/TypeOf.h"

namespace managed
{
[[noreturn]] void RaiseOutOfMemory();

template<class E> ArrayOf<E>* ArrayOf<E>::New(int64_t length)
{
    if (length < 0)
        RaiseOverflow();
    Array* array = Array::New(ValueClassOf<E>(), static_cast<uintptr_t>(length));
    if (array == nullptr)
        RaiseOutOfMemory();
    return static_cast<ArrayOf*>(array);
}

} // namespace managed
