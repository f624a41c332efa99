// The node library's binary form and its file and base64 helpers.
#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonBinaryReader.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonNode.h"
#include "Game/Services/Json/JsonObject.h"
#include "Game/Services/Json/JsonValue.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryReader.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryWriter.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/System/PrivateFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Game
{
namespace
{
// Counts nesting while a node is read. The count lives in the reader, so a new reader starts from
// zero and simultaneous reads do not disturb each other.
struct DepthGuard
{
    explicit DepthGuard(JsonBinaryReader& reader)
        : m_Reader(reader)
    {
        if (++m_Reader.depth > JsonBinaryReader::kMaxDepth)
            RaiseJsonError(JsonNode::kTooDeep);
    }
    ~DepthGuard() { --m_Reader.depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    JsonBinaryReader& m_Reader;
};

// Turns a null path into an argument error before it is dereferenced; both file functions go
// through here first.
std::filesystem::path PathOf(managed::String* path)
{
    if (path == nullptr)
        managed::RaiseArgumentNull("path");
    return std::filesystem::path(path->ToUTF8());
}

JsonNode* ReadBytes(const std::vector<uint8_t>& bytes)
{
    JsonBinaryReader reader(bytes.data(), bytes.size());
    return JsonNode::ReadBinary(reader);
}
} // namespace

// Reads one tag byte, then the content that the tag calls for, recursing for children. Tag 1,
// count 1, tag 3, length 1 and the byte 0x41 give an array holding the value "A". Bytes after the
// node are left unread and raise no error.
JsonNode* JsonNode::ReadBinary(JsonBinaryReader& reader)
{
    DepthGuard guard(reader);
    const uint8_t tag = reader.Byte();
    switch (tag)
    {
    case 1:
    {
        const int32_t count = reader.Count();
        JsonArray* array = JsonArray::New();
        for (int32_t i = 0; i < count; ++i)
            array->Add(ReadBinary(reader));
        return array;
    }
    case 2:
    {
        const int32_t count = reader.Count();
        JsonObject* object = JsonObject::New();
        for (int32_t i = 0; i < count; ++i)
        {
            // The key is stored before the child is read because C++ does not fix the order in
            // which arguments are evaluated. Reading both inside the call could take the child's
            // bytes as the key.
            managed::String* key = reader.Text();
            object->Add(key, ReadBinary(reader));
        }
        return object;
    }
    case 3:
        return JsonValue::New(reader.Text());
    case 4:
    {
        // Created with a null text, then filled from the typed number. Tags 5, 6 and 7 use the
        // same two steps.
        JsonValue* value = JsonValue::New(nullptr);
        value->ConstructInt(reader.Raw<int32_t>());
        return value;
    }
    case 5:
    {
        JsonValue* value = JsonValue::New(nullptr);
        value->ConstructDouble(reader.Raw<double>());
        return value;
    }
    case 6:
    {
        JsonValue* value = JsonValue::New(nullptr);
        // Any non-zero byte reads as true, not just 1.
        value->ConstructBool(reader.Byte() != 0);
        return value;
    }
    case 7:
    {
        JsonValue* value = JsonValue::New(nullptr);
        value->ConstructFloat(reader.Raw<float>());
        return value;
    }
    default:
        // The tag is printed as a number, so tag 9 appears as "9" and not as a tab character.
        RaiseJsonError(kUnknownTag + std::to_string(tag));
    }
}

JsonNode* JsonNode::ReadBinaryFromFile(managed::String* path)
{
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file)
        managed::Raise(
            managed::ClassOf<managed::Exception>(), ("Could not find file \"" + path->ToUTF8() + "\"").c_str());
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ReadBytes(bytes);
}

JsonNode* JsonNode::ReadBinaryFromBase64(managed::String* text)
{
    managed::ArrayOf<uint8_t>* bytes = managed::Convert::FromBase64String(text);
    // The reader points straight into the managed array, which works while nodes are being
    // allocated because objects on this heap do not move.
    JsonBinaryReader reader(bytes->Data(), bytes->GetLength());
    return ReadBinary(reader);
}

void JsonNode::WriteBinaryToFile(managed::String* path)
{
    const std::filesystem::path target = PathOf(path);
    JsonBinaryWriter writer;
    // The whole node is encoded in memory before the file is opened, so nesting that is too deep
    // raises without touching an existing file.
    WriteBinary(writer);
    const std::string& bytes = writer.Bytes();
    FILE* file = nullptr;
    // A bare name such as "a.bin" has no parent and skips the folder step. If the folders cannot
    // be created, the file stays null and the error below is raised.
    if (!target.has_parent_path() || CreatePrivateFolders(target.parent_path().string()))
        file = OpenPrivateFileForWriting(target.string());
    const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The order matters: a null file never reaches fclose, and fclose runs before the result of
    // the write is tested, so a short write still closes the file. A failing fclose counts as an
    // error because buffered bytes may not have reached the disk.
    if (file == nullptr || std::fclose(file) != 0 || !written)
        managed::Raise(managed::ClassOf<managed::Exception>(), ("Could not write \"" + path->ToUTF8() + "\"").c_str());
}

managed::String* JsonNode::WriteBinaryToBase64()
{
    JsonBinaryWriter writer;
    WriteBinary(writer);
    const std::string& bytes = writer.Bytes();
    return managed::String::NewFromUTF8(
        managed::base64::Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

JsonNode* JsonNode::ReadBinary(managed::BinaryReader* reader)
{
    if (reader == nullptr || reader->stream == nullptr)
        managed::RaiseNullReference();
    size_t available = 0;
    const uint8_t* bytes = reader->stream->Unread(available);
    JsonBinaryReader binary(bytes, available);
    JsonNode* node = ReadBinary(binary);
    // The stream moves by what the node used, not by all that was available: with 20 unread bytes
    // and an 8-byte node, 12 remain for the next read. If decoding raises, this step is not
    // reached.
    reader->stream->Skip(binary.Consumed());
    return node;
}

void JsonNode::WriteBinary(managed::BinaryWriter* writer)
{
    if (writer == nullptr || writer->stream == nullptr)
        managed::RaiseNullReference();
    JsonBinaryWriter binary;
    // Encoding finishes before the stream is written to, so a depth error leaves no partial node
    // in it.
    WriteBinary(binary);
    writer->WriteBytes(binary.Bytes().data(), binary.Bytes().size());
}

JsonNode* JsonNode::ReadBinaryFromStream(managed::Stream* stream)
{
    managed::BinaryReader* reader = managed::BinaryReader::New(stream);
    JsonNode* node = ReadBinary(reader);
    reader->Close();
    return node;
}

void JsonNode::WriteBinaryToStream(managed::Stream* stream)
{
    // No Close is called here, unlike in the reading counterpart.
    WriteBinary(managed::BinaryWriter::New(stream));
}

JsonNode* JsonNode::ReadCompressedFromStream(managed::Stream*)
{
    // The six compressed variants raise this same error whatever they are given, without looking
    // at their arguments. They remain registered, so a script calling them gets an exception it
    // can catch rather than a missing method.
    RaiseJsonError(kNoCompression);
}

void JsonNode::WriteCompressedToStream(managed::Stream*)
{
    RaiseJsonError(kNoCompression);
}

JsonNode* JsonNode::ReadCompressedFromFile(managed::String*)
{
    RaiseJsonError(kNoCompression);
}

JsonNode* JsonNode::ReadCompressedFromBase64(managed::String*)
{
    RaiseJsonError(kNoCompression);
}

void JsonNode::WriteCompressedToFile(managed::String*)
{
    RaiseJsonError(kNoCompression);
}

managed::String* JsonNode::WriteCompressedToBase64()
{
    RaiseJsonError(kNoCompression);
}
} // namespace Game
