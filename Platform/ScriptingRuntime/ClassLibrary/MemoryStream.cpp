/*
 * Backs a script-visible byte stream with a managed byte array. Each New allocates the object,
 * raises on out of memory, and then runs the matching Construct, the same one script constructors
 * are bound to. Given bytes enter through WriteBytes, and ToArray copies the content out.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/MemoryStream.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cstring>

namespace managed
{
MemoryStream* MemoryStream::New()
{
    auto* stream = static_cast<MemoryStream*>(NewObject(ClassOf<MemoryStream>()));
    if (stream == nullptr)
        RaiseOutOfMemory();
    stream->Construct();
    return stream;
}

MemoryStream* MemoryStream::New(ArrayOf<uint8_t>* bytes)
{
    auto* stream = static_cast<MemoryStream*>(NewObject(ClassOf<MemoryStream>()));
    if (stream == nullptr)
        RaiseOutOfMemory();
    stream->Construct(bytes);
    return stream;
}

void MemoryStream::Construct()
{
    buffer = nullptr;
    length = 0;
    position = 0;
    closed = false;
}

void MemoryStream::Construct(ArrayOf<uint8_t>* bytes)
{
    if (bytes == nullptr)
        RaiseArgumentNull("buffer");
    // The fields must be reset first, so that the write starts on an empty stream.
    Construct();
    WriteBytes(bytes->Data(), bytes->GetLength());
    // Rewinds, so that reading starts at the first given byte.
    position = 0;
}

ArrayOf<uint8_t>* MemoryStream::ToArray()
{
    // Sized by length, not by the buffer; at length 0 the buffer may still be null, so the copy is
    // skipped.
    ArrayOf<uint8_t>* bytes = ArrayOf<uint8_t>::New(length);
    if (length > 0)
        std::memcpy(bytes->Data(), buffer->Data(), static_cast<size_t>(length));
    return bytes;
}

RADIR_MANAGED_CLASS(MemoryStream, Stream, "System.IO", "MemoryStream")
{
    RADIR_METHOD_AS(".ctor", static_cast<void (MemoryStream::*)()>(&MemoryStream::Construct));
    RADIR_METHOD_AS(".ctor", static_cast<void (MemoryStream::*)(ArrayOf<uint8_t>*)>(&MemoryStream::Construct));
    RADIR_METHOD(ToArray);
}
} // namespace managed
