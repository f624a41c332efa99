#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace managed
{
struct BinaryReader;
struct BinaryWriter;
struct Stream;
} // namespace managed

namespace Game
{
class JsonTextBuffer;
struct JsonArray;
struct JsonObject;
class JsonBinaryWriter;
class JsonBinaryReader;

// The base of the answers' document model. Every leaf keeps its source text and converts only
// when read; a missing entry reads as a placeholder that creates the entry when assigned, so
// chained lookups never meet a null. The operations below are the nodes' virtual ones: each
// reaches its class's behaviour, and a node class that has none of its own keeps this one.
struct JsonNode : managed::Object
{
    using Children = managed::ArrayOf<JsonNode*>;

    void Construct() { }

    void Add(managed::String* key, JsonNode* item);
    JsonNode* get_Item(int32_t index);
    void set_Item(int32_t index, JsonNode* value);
    JsonNode* get_Item(managed::String* key);
    void set_Item(managed::String* key, JsonNode* value);
    managed::String* get_Value();
    void set_Value(managed::String* value);
    int32_t get_Count();
    void Add(JsonNode* item);
    JsonNode* Remove(managed::String* key);
    JsonNode* Remove(int32_t index);
    JsonNode* Remove(JsonNode* node);
    // A snapshot of the children in their order.
    Children* get_ChildNodes();
    managed::String* ToString(managed::String* prefix);
    int32_t get_IntValue();
    void set_IntValue(int32_t value);
    float get_FloatValue();
    void set_FloatValue(float value);
    double get_DoubleValue();
    void set_DoubleValue(double value);
    bool get_BoolValue();
    void set_BoolValue(bool value);
    JsonArray* GetArray();
    JsonObject* GetObject();
    void WriteBinary(JsonBinaryWriter& writer);
    managed::String* ToString();
    bool Equals(managed::Object* other);
    int32_t GetHashCode();

    // Null and a placeholder are equal; otherwise the same reference.
    static bool op_Equality(JsonNode* a, managed::Object* b);
    static bool op_Inequality(JsonNode* a, managed::Object* b) { return !op_Equality(a, b); }
    static JsonNode* op_Implicit(managed::String* text);
    // Null for null and for a placeholder, else the node's value.
    static managed::String* op_Implicit(JsonNode* node);

    // The forgiving one-pass parser: the root container, the innermost open one when the text
    // ends early, null when the text holds none. Too many closing brackets and an open quote
    // raise System.Exception.
    static JsonNode* Parse(managed::String* text);
    static JsonNode* Parse(std::u16string_view text);
    static managed::String* EscapeText(managed::String* text);

    static JsonNode* ReadBinary(JsonBinaryReader& reader);
    // The script faces: one node at the reader's stream position, which moves past it.
    static JsonNode* ReadBinary(managed::BinaryReader* reader);
    void WriteBinary(managed::BinaryWriter* writer);
    // Reads one node and closes the stream.
    static JsonNode* ReadBinaryFromStream(managed::Stream* stream);
    static JsonNode* ReadCompressedFromStream(managed::Stream* stream);
    void WriteBinaryToStream(managed::Stream* stream);
    void WriteCompressedToStream(managed::Stream* stream);
    static JsonNode* ReadBinaryFromFile(managed::String* path);
    static JsonNode* ReadBinaryFromBase64(managed::String* text);
    static JsonNode* ReadCompressedFromFile(managed::String* path);
    static JsonNode* ReadCompressedFromBase64(managed::String* text);
    void WriteBinaryToFile(managed::String* path);
    managed::String* WriteBinaryToBase64();
    void WriteCompressedToFile(managed::String* path);
    managed::String* WriteCompressedToBase64();

    // What the nodes share with their classes' files.
    static void EscapeInto(std::u16string_view text, JsonTextBuffer& out);
    // A container's separator before each written child but the first, and in the indented form
    // the line break and the child's indent (`inner`, null in the compact form).
    static void BeginChild(JsonTextBuffer& out, bool& first, const std::u16string* inner);
    // Text and binary output go no deeper than the binary reader reads back.
    void AppendText(JsonTextBuffer& out, const std::u16string* prefix);
    std::u16string_view ValueView();
    // Arrays, objects and values write themselves; a null or placeholder child is left out
    // (and not counted), so the written form reads back.
    static bool IsWritten(JsonNode* node);

    static constexpr const char* kTooManyClosing = "JSON parse error: more closing brackets than open containers";
    static constexpr const char* kMismatchedQuotes = "JSON parse error: a quoted text is not closed";
    static constexpr const char* kUnknownTag = "JSON binary error: unknown node tag ";
    static constexpr const char* kNoCompression = "JSON compression is not available in this build";
    static constexpr const char* kTooDeep = "JSON binary error: nesting deeper than the reader allows";
    static constexpr const char* kTooDeepToWrite = "JSON error: nesting deeper than the reader allows cannot be written";
};
RADIR_MANAGED_TYPE(JsonNode);

// The shared failure of the library: System.Exception with the message.
[[noreturn]] void RaiseJsonError(const std::string& message);
} // namespace Game
