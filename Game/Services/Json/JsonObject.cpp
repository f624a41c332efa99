/*
 * Implements a node that keeps its children by key in a dictionary. Lookups by key use the
 * dictionary's own calls, while positional access, removal by node and printing walk its entry
 * arrays and must step over freed entries, marked by a hash of -1. Construct has to run before
 * anything else, since the other methods use dict without a null check. Both output forms leave
 * out children that IsWritten rejects, so they can hold fewer pairs than get_Count reports.
 */
#include "Game/Services/Json/JsonObject.h"

#include "Game/GameNames.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonPlaceholder.h"
#include "Game/Services/Json/JsonTextBuffer.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Guid.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
JsonObject* JsonObject::New()
{
    auto* object = static_cast<JsonObject*>(managed::NewObject(managed::ClassOf<JsonObject>()));
    if (object == nullptr)
        managed::RaiseOutOfMemory();
    object->Construct();
    return object;
}

void JsonObject::Construct()
{
    dict = Map::New();
}

// Positions count live entries only: with a, a freed entry and c, position 1 passes a, skips the
// freed entry and returns entry 2. The walk starts from the front each time, so looping over
// positions takes quadratic time.
int32_t JsonObject::EntryAt(int32_t index) const
{
    if (index < 0 || index >= dict->get_Count())
        return -1;
    for (int32_t entry = 0; entry < dict->used; ++entry)
    {
        if (dict->hashes->Data()[entry] != -1 && index-- == 0)
            return entry;
    }
    return -1;
}

void JsonObject::Add(managed::String* key, JsonNode* item)
{
    if (key == nullptr || key->GetLength() == 0)
        key = managed::Guid::NewGuidText();
    // A key that is already present gets its node replaced, so a key repeated in parsed text keeps
    // the last node.
    dict->set_Item(key, item);
}

JsonNode* JsonObject::get_Item(int32_t index)
{
    const int32_t entry = EntryAt(index);
    return entry < 0 ? nullptr : dict->values->Data()[entry];
}

// A position out of range is ignored: nothing is stored or raised.
void JsonObject::set_Item(int32_t index, JsonNode* value)
{
    if (const int32_t entry = EntryAt(index); entry >= 0)
        dict->values->Data()[entry] = value;
}

JsonNode* JsonObject::get_Item(managed::String* key)
{
    JsonNode* value = nullptr;
    if (dict->TryGetValue(key, value))
        return value;
    // The lookup itself leaves the map unchanged; the placeholder holds this object and the key
    // for a later Add.
    return JsonPlaceholder::New(this, key);
}

void JsonObject::set_Item(managed::String* key, JsonNode* value)
{
    dict->set_Item(key, value);
}

JsonNode* JsonObject::Remove(managed::String* key)
{
    JsonNode* value = nullptr;
    if (!dict->TryGetValue(key, value))
        return nullptr;
    dict->Remove(key);
    return value;
}

JsonNode* JsonObject::Remove(int32_t index)
{
    const int32_t entry = EntryAt(index);
    if (entry < 0)
        return nullptr;
    JsonNode* value = dict->values->Data()[entry];
    dict->Remove(dict->keys->Data()[entry]);
    return value;
}

JsonNode* JsonObject::Remove(JsonNode* node)
{
    for (int32_t entry = 0; entry < dict->used; ++entry)
    {
        if (dict->hashes->Data()[entry] != -1 && JsonNode::op_Equality(dict->values->Data()[entry], node))
        {
            dict->Remove(dict->keys->Data()[entry]);
            // Returning at once removes only the first match and ends the walk over a map that has
            // just changed. The result is the argument, not the stored node.
            return node;
        }
    }
    return nullptr;
}

JsonNode::Children* JsonObject::get_ChildNodes()
{
    Children* children = Children::New(static_cast<size_t>(dict->get_Count()));
    size_t next = 0;
    dict->ForEach([&](managed::String*, JsonNode* value) { children->Data()[next++] = value; });
    return children;
}

// A null prefix prints without line breaks; a non-null one, even if empty, turns on indentation.
// With an empty prefix each child starts on a new line after one tab, and the closing brace on a
// new line with none.
void JsonObject::AppendText(JsonTextBuffer& out, const std::u16string* prefix)
{
    const std::u16string inner = prefix != nullptr ? *prefix + u"\t" : std::u16string();
    out.Append(u'{');
    bool first = true;
    // Entry order, as the dictionary's enumerator gives it. A large tree is walked from memory:
    // the next entry's key and node are asked for while this one prints.
    const int32_t used = dict->used;
    // These raw pointers hold only while the map keeps its arrays, so nothing called from the loop
    // may add to this object.
    const int32_t* hashes = dict->hashes->Data();
    managed::String* const* keys = dict->keys->Data();
    JsonNode* const* values = dict->values->Data();
    for (int32_t entry = 0; entry < used; ++entry)
    {
        if (entry + 1 < used)
        {
            // A prefetch is a hint that does not fault, so a null key or node needs no test here.
            __builtin_prefetch(keys[entry + 1]);
            __builtin_prefetch(values[entry + 1]);
        }
        JsonNode* value = values[entry];
        if (hashes[entry] == -1 || !IsWritten(value))
            continue;
        BeginChild(out, first, prefix != nullptr ? &inner : nullptr);
        out.Append(u'"');
        EscapeInto(keys[entry]->View(), out);
        out.Append(u"\":");
        value->JsonNode::AppendText(out, prefix != nullptr ? &inner : nullptr);
    }
    if (prefix != nullptr)
    {
        out.Append(u'\n');
        out.Append(*prefix);
    }
    out.Append(u'}');
}

void JsonObject::WriteBinary(JsonBinaryWriter& writer)
{
    writer.Byte(2);
    int32_t written = 0;
    // The count goes out before the pairs, so it takes a pass of its own. Both passes must apply
    // the same IsWritten test, or the count would not match the pairs that follow.
    dict->ForEach([&](managed::String*, JsonNode* value) { written += IsWritten(value) ? 1 : 0; });
    writer.Raw<int32_t>(written);
    dict->ForEach(
        [&](managed::String* key, JsonNode* value)
        {
            if (!IsWritten(value))
                return;
            writer.Text(key);
            value->JsonNode::WriteBinary(writer);
        });
}

using Node = JsonNode;
using Text = managed::String;

RADIR_MANAGED_CLASS(JsonObject, JsonNode, kGameNamespace, "JsonObject")
{
    RADIR_FIELD(dict).Private();
    RADIR_CONSTRUCTOR(Construct);
    // Each cast picks one overload, as the bare member name would be ambiguous.
    RADIR_METHOD_AS("Add", static_cast<void (JsonObject::*)(Text*, Node*)>(&JsonObject::Add)).Override();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (JsonObject::*)(int32_t)>(&JsonObject::get_Item)).Override();
    RADIR_METHOD_AS("set_Item", static_cast<void (JsonObject::*)(int32_t, Node*)>(&JsonObject::set_Item)).Override();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (JsonObject::*)(Text*)>(&JsonObject::get_Item)).Override();
    RADIR_METHOD_AS("set_Item", static_cast<void (JsonObject::*)(Text*, Node*)>(&JsonObject::set_Item)).Override();
    RADIR_METHOD(get_Count).Override();
    RADIR_METHOD_AS("Add", static_cast<void (JsonObject::*)(Node*)>(&JsonObject::Add)).Override();
    RADIR_METHOD_AS("Remove", static_cast<Node* (JsonObject::*)(Text*)>(&JsonObject::Remove)).Override();
    RADIR_METHOD_AS("Remove", static_cast<Node* (JsonObject::*)(int32_t)>(&JsonObject::Remove)).Override();
    RADIR_METHOD_AS("Remove", static_cast<Node* (JsonObject::*)(Node*)>(&JsonObject::Remove)).Override();
    RADIR_METHOD(get_ChildNodes).Override();
}
} // namespace Game
