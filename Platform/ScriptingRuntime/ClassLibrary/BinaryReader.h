#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Stream.h"
#include "Platform/ScriptingRuntime/String.h"

namespace managed
{
// System.IO.BinaryReader: the values of BinaryWriter read back. Reading past the end raises
// System.IO.IOException; a text length is bounded by the bytes left before anything is made.
struct BinaryReader : Object
{
    Stream* stream;

    // Raises System.ArgumentNullException for null.
    static BinaryReader* New(Stream* input);
    void Construct(Stream* input);

    Stream* get_BaseStream() { return stream; }
    uint8_t ReadByte() { return Read<uint8_t>(); }
    bool ReadBoolean() { return ReadByte() != 0; }
    int32_t ReadInt32() { return Read<int32_t>(); }
    float ReadSingle() { return Read<float>(); }
    double ReadDouble() { return Read<double>(); }
    String* ReadString();
    void Close();

    template<class T> T Read()
    {
        T value;
        stream->ReadExactly(reinterpret_cast<uint8_t*>(&value), sizeof value);
        return value;
    }
};
RADIR_MANAGED_TYPE(BinaryReader);
} // namespace managed
