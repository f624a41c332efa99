#pragma once

#include "Game/Services/Json/JsonNode.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"

namespace Game
{
// Pairs of key text and node in the map's own entry order, which positional access, the text
// and the binary form all follow.
struct JsonObject : JsonNode
{
    using Map = managed::Dictionary<managed::String*, JsonNode*>;

    Map* dict;

    static JsonObject* New();
    void Construct();

    // A null or empty key adds under a new random GUID text.
    void Add(managed::String* key, JsonNode* item);
    JsonNode* get_Item(int32_t index);
    void set_Item(int32_t index, JsonNode* value);
    // Missing: a placeholder that adds the key when assigned.
    JsonNode* get_Item(managed::String* key);
    void set_Item(managed::String* key, JsonNode* value);
    int32_t get_Count() { return dict->get_Count(); }
    void Add(JsonNode* item) { Add(nullptr, item); }
    JsonNode* Remove(managed::String* key);
    JsonNode* Remove(int32_t index);
    JsonNode* Remove(JsonNode* node);
    Children* get_ChildNodes();
    void AppendText(JsonTextBuffer& out, const std::u16string* prefix);
    void WriteBinary(JsonBinaryWriter& writer);

    // The entry index of the pair at a position, -1 when out of range.
    int32_t EntryAt(int32_t index) const;
};
RADIR_MANAGED_TYPE(JsonObject);
} // namespace Game
