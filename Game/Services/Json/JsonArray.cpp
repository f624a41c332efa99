/*
 * Keeps an ordered list of child nodes and gives the array its own version of the node operations.
 * Calls normally arrive from the base node's dispatch, which has already tested the class.
 * Children are written back through that base dispatch, so nested containers are counted against
 * its depth limit and find their own writer. Keys are accepted for the shared interface and
 * ignored.
 */
#include "Game/Services/Json/JsonArray.h"

#include "Game/GameNames.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonPlaceholder.h"
#include "Game/Services/Json/JsonTextBuffer.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
JsonArray* JsonArray::New()
{
    auto* array = static_cast<JsonArray*>(managed::NewObject(managed::ClassOf<JsonArray>()));
    if (array == nullptr)
        managed::RaiseOutOfMemory();
    array->Construct();
    return array;
}

void JsonArray::Construct()
{
    // Must run before any other use, since the remaining methods dereference the list without a
    // null test.
    list = managed::List<JsonNode*>::New();
}

void JsonArray::Add(managed::String*, JsonNode* item)
{
    list->Add(item);
}

JsonNode* JsonArray::get_Item(int32_t index)
{
    // Reading past the end does not grow the list. With two items, index 2 or -1 yields a
    // placeholder tied to this array, and the count stays 2.
    if (index < 0 || index >= list->get_Count())
        return JsonPlaceholder::New(this, nullptr);
    return list->get_Item(index);
}

void JsonArray::set_Item(int32_t index, JsonNode* value)
{
    // The index is not kept when it is out of range: with two items, setting index 7 puts the
    // value at index 2.
    if (index < 0 || index >= list->get_Count())
        list->Add(value);
    else
        list->set_Item(index, value);
}

JsonNode* JsonArray::get_Item(managed::String*)
{
    return JsonPlaceholder::New(this, nullptr);
}

void JsonArray::set_Item(managed::String*, JsonNode* value)
{
    list->Add(value);
}

void JsonArray::Add(JsonNode* item)
{
    Add(managed::String::Empty(), item);
}

JsonNode* JsonArray::Remove(int32_t index)
{
    if (index < 0 || index >= list->get_Count())
        return nullptr;
    JsonNode* removed = list->get_Item(index);
    list->RemoveAt(index);
    return removed;
}

JsonNode* JsonArray::Remove(JsonNode* node)
{
    // Compares references, not contents, and removes the first match only, so a node added twice
    // stays once. The argument comes back whether or not it was found.
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        if (list->get_Item(i) == node)
        {
            list->RemoveAt(i);
            break;
        }
    }
    return node;
}

JsonNode::Children* JsonArray::get_ChildNodes()
{
    const int32_t count = list->get_Count();
    Children* children = Children::New(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        children->Data()[i] = list->get_Item(i);
    return children;
}

void JsonArray::AppendText(JsonTextBuffer& out, const std::u16string* prefix)
{
    // A null prefix means the compact form. Otherwise children sit one tab deeper than the closing
    // bracket: prefix "\t" gives them "\t\t".
    const std::u16string inner = prefix != nullptr ? *prefix + u"\t" : std::u16string();
    out.Append(u'[');
    bool first = true;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        JsonNode* item = list->get_Item(i);
        if (!IsWritten(item))
            continue;
        BeginChild(out, first, prefix != nullptr ? &inner : nullptr);
        item->JsonNode::AppendText(out, prefix != nullptr ? &inner : nullptr);
    }
    if (prefix != nullptr)
    {
        out.Append(u'\n');
        out.Append(*prefix);
    }
    out.Append(u']');
}

void JsonArray::WriteBinary(JsonBinaryWriter& writer)
{
    writer.Byte(1);
    // The count precedes the items, so it takes a pass of its own. Both passes must use the same
    // test: a value, a null and a placeholder give tag 1, count 1 and one item.
    int32_t written = 0;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        written += IsWritten(list->get_Item(i)) ? 1 : 0;
    writer.Raw<int32_t>(written);
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        if (JsonNode* item = list->get_Item(i); IsWritten(item))
            item->JsonNode::WriteBinary(writer);
    }
}

using Node = JsonNode;
using Text = managed::String;

RADIR_MANAGED_CLASS(JsonArray, JsonNode, kGameNamespace, "JsonArray")
{
    RADIR_FIELD(list).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD_AS("Add", static_cast<void (JsonArray::*)(Text*, Node*)>(&JsonArray::Add)).Override();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (JsonArray::*)(int32_t)>(&JsonArray::get_Item)).Override();
    RADIR_METHOD_AS("set_Item", static_cast<void (JsonArray::*)(int32_t, Node*)>(&JsonArray::set_Item)).Override();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (JsonArray::*)(Text*)>(&JsonArray::get_Item)).Override();
    RADIR_METHOD_AS("set_Item", static_cast<void (JsonArray::*)(Text*, Node*)>(&JsonArray::set_Item)).Override();
    RADIR_METHOD(get_Count).Override();
    RADIR_METHOD_AS("Add", static_cast<void (JsonArray::*)(Node*)>(&JsonArray::Add)).Override();
    RADIR_METHOD_AS("Remove", static_cast<Node* (JsonArray::*)(int32_t)>(&JsonArray::Remove)).Override();
    RADIR_METHOD_AS("Remove", static_cast<Node* (JsonArray::*)(Node*)>(&JsonArray::Remove)).Override();
    RADIR_METHOD(get_ChildNodes).Override();
}
} // namespace Game
