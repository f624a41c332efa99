#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The virtual-table slot of a member function, -1 when it is not virtual. A pointer to a virtual
// member holds 1 + the byte offset of its table entry (the Itanium C++ ABI that g++ and clang
// follow here).
template<class Pointer> ptrdiff_t SlotOf(Pointer pointer)
{
    struct Representation
    {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    };
    static_assert(sizeof(Pointer) == sizeof(Representation));
    Representation representation;
    std::memcpy(&representation, &pointer, sizeof(representation));
    if ((representation.pointer & 1) == 0)
        return -1; // not virtual
    return ptrdiff_t((representation.pointer - 1) / sizeof(void*));
}
