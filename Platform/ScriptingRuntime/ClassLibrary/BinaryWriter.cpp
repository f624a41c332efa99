/*
 * Turns values into bytes and passes them to the stream it was given through WriteBytes, holding
 * no buffer of its own. Text gets a byte count in front, in the form that BinaryReader::ReadString
 * decodes.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryWriter.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <string>

namespace managed
{
BinaryWriter* BinaryWriter::New(Stream* output)
{
    auto* writer = static_cast<BinaryWriter*>(NewObject(ClassOf<BinaryWriter>()));
    if (writer == nullptr)
        RaiseOutOfMemory();
    writer->Construct(output);
    return writer;
}

void BinaryWriter::Construct(Stream* output)
{
    if (output == nullptr)
        RaiseArgumentNull("output");
    stream = output;
}

void BinaryWriter::WriteBytes(const void* data, size_t size)
{
    stream->WriteBytes(static_cast<const uint8_t*>(data), size);
}

void BinaryWriter::Write(String* value)
{
    if (value == nullptr)
        RaiseArgumentNull("value");
    // The count is of UTF-8 bytes, not characters, so the conversion has to come before the
    // prefix.
    const std::string bytes = value->ToUTF8();
    // Five groups of 7 bits cover a 32-bit count.
    uint8_t prefix[5];
    size_t used = 0;
    for (uint32_t left = static_cast<uint32_t>(bytes.size());; left >>= 7)
    {
        // The low 7 bits go first, with the top bit set while more remain. For 300 this gives
        // 0xAC, then 0x02. An empty string still writes one zero byte.
        prefix[used++] = static_cast<uint8_t>((left & 0x7f) | (left > 0x7f ? 0x80 : 0));
        if (left <= 0x7f)
            break;
    }
    WriteBytes(prefix, used);
    WriteBytes(bytes.data(), bytes.size());
}

void BinaryWriter::Close()
{
    stream->Close();
}

RADIR_MANAGED_CLASS(BinaryWriter, Object, "System.IO", "BinaryWriter")
{
    RADIR_FIELD(stream).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_BaseStream);
    // Write is overloaded, so a cast has to pick the member function that each registration takes.
    RADIR_METHOD_AS("Write", static_cast<void (BinaryWriter::*)(uint8_t)>(&BinaryWriter::Write));
    RADIR_METHOD_AS("Write", static_cast<void (BinaryWriter::*)(bool)>(&BinaryWriter::Write));
    RADIR_METHOD_AS("Write", static_cast<void (BinaryWriter::*)(int32_t)>(&BinaryWriter::Write));
    RADIR_METHOD_AS("Write", static_cast<void (BinaryWriter::*)(float)>(&BinaryWriter::Write));
    RADIR_METHOD_AS("Write", static_cast<void (BinaryWriter::*)(double)>(&BinaryWriter::Write));
    RADIR_METHOD_AS("Write", static_cast<void (BinaryWriter::*)(String*)>(&BinaryWriter::Write));
    RADIR_METHOD(Flush);
    RADIR_METHOD(Close);
}
} // namespace managed
