/*
 * Lets a caller write through a path that does not exist yet. Indexing a placeholder gives another
 * one whose parent is the first, and nothing is created until a value is set. The set then runs
 * back up the chain: for root["a"]["b"] = v, the inner placeholder adds v under "b" to the outer
 * one, which makes an object holding it and adds that to root under "a". Each placeholder can pass
 * on one node only.
 */
#include "Game/Services/Json/JsonPlaceholder.h"

#include "Game/GameNames.h"
#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonObject.h"
#include "Game/Services/Json/JsonValue.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
JsonPlaceholder* JsonPlaceholder::New(JsonNode* parent, managed::String* entryKey)
{
    auto* placeholder = static_cast<JsonPlaceholder*>(managed::NewObject(managed::ClassOf<JsonPlaceholder>()));
    if (placeholder == nullptr)
        managed::RaiseOutOfMemory();
    placeholder->node = parent;
    placeholder->key = entryKey;
    return placeholder;
}

// The parent is cleared after the Add, which marks this placeholder as used. A null key selects
// the parent's keyless Add, which in a JsonObject stores the node under a new GUID text.
void JsonPlaceholder::Set(JsonNode* value)
{
    if (node == nullptr)
        managed::RaiseNullReference();
    if (key == nullptr)
        node->JsonNode::Add(value);
    else
        node->JsonNode::Add(key, value);
    node = nullptr;
}

void JsonPlaceholder::Add(managed::String* itemKey, JsonNode* item)
{
    JsonObject* made = JsonObject::New();
    made->Add(itemKey, item);
    Set(made);
}

template<class T> void JsonPlaceholder::SetLeaf(void (JsonValue::*construct)(T), T value)
{
    JsonValue* made = JsonValue::New(nullptr);
    (made->*construct)(value);
    Set(made);
}

// The index is dropped: the new placeholder has no key, so what is set through it is appended.
JsonNode* JsonPlaceholder::get_Item(int32_t)
{
    return New(this, nullptr);
}

// The index is not used here either: assigning at 5 gives a new array with this one item, not five
// gaps before it.
void JsonPlaceholder::set_Item(int32_t, JsonNode* value)
{
    JsonArray* made = JsonArray::New();
    made->Add(value);
    Set(made);
}

JsonNode* JsonPlaceholder::get_Item(managed::String* itemKey)
{
    return New(this, itemKey);
}

void JsonPlaceholder::set_Item(managed::String* itemKey, JsonNode* value)
{
    Add(itemKey, value);
}

void JsonPlaceholder::Add(JsonNode* item)
{
    set_Item(0, item);
}

// Reading is also a write: a missing key read as an integer is added to the parent with the value
// 0. It uses up the placeholder too, so a second read through the same one raises. The float,
// double and bool getters work alike.
int32_t JsonPlaceholder::get_IntValue()
{
    set_IntValue(0);
    return 0;
}

void JsonPlaceholder::set_IntValue(int32_t value)
{
    SetLeaf(&JsonValue::ConstructInt, value);
}

float JsonPlaceholder::get_FloatValue()
{
    set_FloatValue(0.0f);
    return 0.0f;
}

void JsonPlaceholder::set_FloatValue(float value)
{
    SetLeaf(&JsonValue::ConstructFloat, value);
}

double JsonPlaceholder::get_DoubleValue()
{
    set_DoubleValue(0.0);
    return 0.0;
}

void JsonPlaceholder::set_DoubleValue(double value)
{
    SetLeaf(&JsonValue::ConstructDouble, value);
}

bool JsonPlaceholder::get_BoolValue()
{
    set_BoolValue(false);
    return false;
}

void JsonPlaceholder::set_BoolValue(bool value)
{
    SetLeaf(&JsonValue::ConstructBool, value);
}

// The empty array is attached to the parent at once, so items must be added to the returned array,
// not to this placeholder.
JsonArray* JsonPlaceholder::GetArray()
{
    JsonArray* made = JsonArray::New();
    Set(made);
    return made;
}

JsonObject* JsonPlaceholder::GetObject()
{
    JsonObject* made = JsonObject::New();
    Set(made);
    return made;
}

// Equal to null, so that a missing entry can pass for null in a comparison; otherwise equal only
// to itself.
bool JsonPlaceholder::Equals(managed::Object* other)
{
    return other == nullptr || other == this;
}

using Node = JsonNode;
using Text = managed::String;
using Self = JsonPlaceholder;

RADIR_MANAGED_CLASS(JsonPlaceholder, JsonNode, kGameNamespace, "JsonPlaceholder")
{
    RADIR_FIELD(node).Private();
    RADIR_FIELD(key).Private();
    RADIR_METHOD_AS("Add", static_cast<void (Self::*)(Text*, Node*)>(&Self::Add)).Override();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (Self::*)(int32_t)>(&Self::get_Item)).Override();
    RADIR_METHOD_AS("set_Item", static_cast<void (Self::*)(int32_t, Node*)>(&Self::set_Item)).Override();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (Self::*)(Text*)>(&Self::get_Item)).Override();
    RADIR_METHOD_AS("set_Item", static_cast<void (Self::*)(Text*, Node*)>(&Self::set_Item)).Override();
    RADIR_METHOD_AS("Add", static_cast<void (Self::*)(Node*)>(&Self::Add)).Override();
    RADIR_METHOD(get_IntValue).Override();
    RADIR_METHOD(set_IntValue).Override();
    RADIR_METHOD(get_FloatValue).Override();
    RADIR_METHOD(set_FloatValue).Override();
    RADIR_METHOD(get_DoubleValue).Override();
    RADIR_METHOD(set_DoubleValue).Override();
    RADIR_METHOD(get_BoolValue).Override();
    RADIR_METHOD(set_BoolValue).Override();
    RADIR_METHOD(GetArray).Override();
    RADIR_METHOD(GetObject).Override();
}
} // namespace Game
