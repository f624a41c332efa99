#pragma once

#include "Game/Services/Json/JsonNode.h"

namespace Game
{
struct JsonValue;
// Stands for an entry that does not exist yet: the first assignment through it hands the new
// node to the parent (under the key when it has one) and forgets the parent, so a second one
// raises the null-reference error.
struct JsonPlaceholder : JsonNode
{
    JsonNode* node;
    managed::String* key;

    static JsonPlaceholder* New(JsonNode* parent, managed::String* key);

    void Add(managed::String* itemKey, JsonNode* item);
    JsonNode* get_Item(int32_t index);
    void set_Item(int32_t index, JsonNode* value);
    JsonNode* get_Item(managed::String* itemKey);
    void set_Item(managed::String* itemKey, JsonNode* value);
    void Add(JsonNode* item);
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
    bool Equals(managed::Object* other);

private:
    void Set(JsonNode* value);
    template<class T> void SetLeaf(void (JsonValue::*construct)(T), T value);
};
RADIR_MANAGED_TYPE(JsonPlaceholder);

} // namespace Game
