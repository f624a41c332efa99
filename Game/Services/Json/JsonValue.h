#pragma once

#include "Game/Services/Json/JsonNode.h"

namespace Game
{
// One leaf text: numbers and flags keep the text they were read or made from.
struct JsonValue : JsonNode
{
    managed::String* value;

    static JsonValue* New(managed::String* text);
    void Construct(managed::String* text) { value = text; }
    void ConstructInt(int32_t number) { JsonNode::set_IntValue(number); }
    void ConstructFloat(float number) { JsonNode::set_FloatValue(number); }
    void ConstructDouble(double number) { JsonNode::set_DoubleValue(number); }
    void ConstructBool(bool flag) { JsonNode::set_BoolValue(flag); }

    managed::String* get_Value() { return value; }
    void set_Value(managed::String* text) { value = text; }
    void AppendText(JsonTextBuffer& out) const;
    void WriteBinary(JsonBinaryWriter& writer);
};
RADIR_MANAGED_TYPE(JsonValue);
} // namespace Game
