#pragma once

#include "Game/Services/Json/JsonNode.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"

namespace Game
{
// An ordered list of nodes; keys given to it are ignored.
struct JsonArray : JsonNode
{
    managed::List<JsonNode*>* list;

    static JsonArray* New();
    void Construct();

    void Add(managed::String* key, JsonNode* item);
    // Out of range: a placeholder that appends when assigned.
    JsonNode* get_Item(int32_t index);
    // Out of range: appends.
    void set_Item(int32_t index, JsonNode* value);
    JsonNode* get_Item(managed::String* key);
    void set_Item(managed::String* key, JsonNode* value);
    int32_t get_Count() { return list->get_Count(); }
    void Add(JsonNode* item);
    JsonNode* Remove(int32_t index);
    JsonNode* Remove(JsonNode* node);
    Children* get_ChildNodes();
    void AppendText(JsonTextBuffer& out, const std::u16string* prefix);
    void WriteBinary(JsonBinaryWriter& writer);
};
RADIR_MANAGED_TYPE(JsonArray);
} // namespace Game
