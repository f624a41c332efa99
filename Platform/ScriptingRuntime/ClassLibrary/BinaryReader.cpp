/*
 * Reads values from a stream it is given, and leaves position and end checks of fixed-size values
 * to that stream. ReadString first decodes a length made of 7-bit groups, then turns that many
 * unread bytes into a string.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryReader.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace managed
{
BinaryReader* BinaryReader::New(Stream* input)
{
    auto* reader = static_cast<BinaryReader*>(NewObject(ClassOf<BinaryReader>()));
    if (reader == nullptr)
        RaiseOutOfMemory();
    reader->Construct(input);
    return reader;
}

void BinaryReader::Construct(Stream* input)
{
    if (input == nullptr)
        RaiseArgumentNull("input");
    stream = input;
}

String* BinaryReader::ReadString()
{
    uint32_t length = 0;
    // Low groups come first, and a set top bit means another follows. Bytes 0xAC 0x02 give 44 + (2
    // << 7) = 300. A fifth group is read at shift 28; a sixth raises.
    for (int shift = 0;; shift += 7)
    {
        if (shift > 28)
            Raise(ClassOf<IOException>(), "Too many bytes in what should have been a 7-bit encoded integer.");
        const uint8_t group = ReadByte();
        length |= uint32_t(group & 0x7f) << shift;
        if ((group & 0x80) == 0)
            break;
    }
    size_t available = 0;
    const uint8_t* bytes = stream->Unread(available);
    // Checked before the string is made, so a corrupt length cannot read past the unread bytes.
    if (length > available)
        Raise(ClassOf<IOException>(), "Unable to read beyond the end of the stream.");
    String* text = String::NewFromUTF8(reinterpret_cast<const char*>(bytes), length);
    // Unread leaves the position to be moved here, once the text has been built.
    stream->Skip(length);
    return text;
}

void BinaryReader::Close()
{
    stream->Close();
}

RADIR_MANAGED_CLASS(BinaryReader, Object, "System.IO", "BinaryReader")
{
    RADIR_FIELD(stream).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_BaseStream);
    RADIR_METHOD(ReadByte);
    RADIR_METHOD(ReadBoolean);
    RADIR_METHOD(ReadInt32);
    RADIR_METHOD(ReadSingle);
    RADIR_METHOD(ReadDouble);
    RADIR_METHOD(ReadString);
    RADIR_METHOD(Close);
}
} // namespace managed
