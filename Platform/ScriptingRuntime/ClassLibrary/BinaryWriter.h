#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Stream.h"
#include "Platform/ScriptingRuntime/String.h"

namespace managed
{
// System.IO.BinaryWriter: little-endian values and length-prefixed UTF-8 texts into a stream.
struct BinaryWriter : Object
{
    Stream* stream;

    // Raises System.ArgumentNullException for null.
    static BinaryWriter* New(Stream* output);
    void Construct(Stream* output);

    Stream* get_BaseStream() { return stream; }
    void Write(uint8_t value) { WriteBytes(&value, 1); }
    void Write(bool value) { Write(static_cast<uint8_t>(value ? 1 : 0)); }
    void Write(int32_t value) { WriteBytes(&value, sizeof value); }
    void Write(float value) { WriteBytes(&value, sizeof value); }
    void Write(double value) { WriteBytes(&value, sizeof value); }
    // A 7-bit-group byte count, then the UTF-8 bytes. Raises System.ArgumentNullException for null.
    void Write(String* value);
    void Flush() { }
    void Close();
    void WriteBytes(const void* data, size_t size);
};
RADIR_MANAGED_TYPE(BinaryWriter);
} // namespace managed
