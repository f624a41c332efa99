#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstddef>
#include <cstdint>

namespace managed
{
// System.IO.Stream as this library has it: every stream keeps its bytes in memory, so the base
// holds them and the readers and writers work on it directly.
struct Stream : Object
{
    ArrayOf<uint8_t>* buffer;
    int32_t length;
    int32_t position;
    bool closed;

    int64_t get_Length();
    int64_t get_Position();
    // Raises System.ArgumentOutOfRangeException outside 0 .. length.
    void set_Position(int64_t value);
    bool get_CanRead() { return !closed; }
    bool get_CanWrite() { return !closed; }
    void Close() { closed = true; }

    // Writes at the position, growing the stream. A closed stream raises System.IO.IOException.
    void WriteBytes(const uint8_t* data, size_t size);
    // The unread bytes from the position; `Skip` moves past what a reader took of them.
    const uint8_t* Unread(size_t& size);
    void Skip(size_t size);
    // Fills `data` or raises System.IO.IOException, leaving the position as it was.
    void ReadExactly(uint8_t* data, size_t size);
};
RADIR_MANAGED_TYPE(Stream);
} // namespace managed
