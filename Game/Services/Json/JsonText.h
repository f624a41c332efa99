#pragma once

#include "Game/Services/Json/JsonNode.h"

namespace Game
{
// The entry the game calls to read the kit's answers.
struct JsonText : managed::Object
{
    static JsonNode* Parse(managed::String* text) { return JsonNode::Parse(text); }
};
RADIR_MANAGED_TYPE(JsonText);
} // namespace Game
