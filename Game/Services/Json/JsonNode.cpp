/*
 * Routes the operations of a JSON node to the class that implements them, and supplies the
 * fallback for classes that have none. The C++ methods are not virtual: a node's exact class is
 * looked up, then the pointer is cast and the derived method of the same name is called. Number
 * and boolean access is built on the node's text, except for placeholders, which handle it
 * themselves. Text and binary output recurse through this dispatch for nested nodes, and share one
 * per-thread depth count. The class registration at the end exposes the operations to scripts.
 */
#include "Game/Services/Json/JsonNode.h"

#include "Game/GameNames.h"
#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonBinaryReader.h"
#include "Game/Services/Json/JsonNumberText.h"
#include "Game/Services/Json/JsonObject.h"
#include "Game/Services/Json/JsonPlaceholder.h"
#include "Game/Services/Json/JsonTextBuffer.h"
#include "Game/Services/Json/JsonValue.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryReader.h"
#include "Platform/ScriptingRuntime/ClassLibrary/BinaryWriter.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cstdint>

namespace Game
{
namespace
{
enum class NodeKind
{
    Node,
    Array,
    Object,
    Value,
    Placeholder
};

// The classes are sealed in practice: exact class tests are what the dispatch needs.
NodeKind KindOf(const JsonNode* node)
{
    // Reads through the node, so callers must rule out null first. A class that is not one of the
    // four, even one derived from them, counts as a plain node and gets the fallbacks.
    const managed::Class* klass = node->klass;
    if (klass == managed::ClassOf<JsonArray>())
        return NodeKind::Array;
    if (klass == managed::ClassOf<JsonObject>())
        return NodeKind::Object;
    if (klass == managed::ClassOf<JsonValue>())
        return NodeKind::Value;
    if (klass == managed::ClassOf<JsonPlaceholder>())
        return NodeKind::Placeholder;
    return NodeKind::Node;
}

// An unchecked cast, valid only after KindOf has named the matching class.
template<class T> T* As(JsonNode* node)
{
    return static_cast<T*>(node);
}
} // namespace

// Never returns, and callers rely on that: several functions with a result end in this call
// without a return statement.
void RaiseJsonError(const std::string& message)
{
    managed::Raise(managed::ClassOf<managed::Exception>(), message.c_str());
}

void JsonNode::Add(managed::String* key, JsonNode* item)
{
    // The pattern of all the dispatchers here. The class named in a case must declare its own
    // method of this name; otherwise the call would resolve to this base method again and recurse
    // without end. Values and plain nodes ignore the item.
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->Add(key, item);
    case NodeKind::Object:
        return As<JsonObject>(this)->Add(key, item);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->Add(key, item);
    default:
        return;
    }
}

JsonNode* JsonNode::get_Item(int32_t index)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->get_Item(index);
    case NodeKind::Object:
        return As<JsonObject>(this)->get_Item(index);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->get_Item(index);
    default:
        // A value or plain node gives null here, not a placeholder, so a further lookup on the
        // result needs a null test first.
        return nullptr;
    }
}

void JsonNode::set_Item(int32_t index, JsonNode* value)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->set_Item(index, value);
    case NodeKind::Object:
        return As<JsonObject>(this)->set_Item(index, value);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->set_Item(index, value);
    default:
        return;
    }
}

JsonNode* JsonNode::get_Item(managed::String* key)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->get_Item(key);
    case NodeKind::Object:
        return As<JsonObject>(this)->get_Item(key);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->get_Item(key);
    default:
        return nullptr;
    }
}

void JsonNode::set_Item(managed::String* key, JsonNode* value)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->set_Item(key, value);
    case NodeKind::Object:
        return As<JsonObject>(this)->set_Item(key, value);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->set_Item(key, value);
    default:
        return;
    }
}

managed::String* JsonNode::get_Value()
{
    // Containers, placeholders and plain nodes answer with the empty text, never null. A value can
    // still hand back null, which ValueView turns into an empty view.
    return KindOf(this) == NodeKind::Value ? As<JsonValue>(this)->get_Value() : managed::String::Empty();
}

void JsonNode::set_Value(managed::String* value)
{
    // Other kinds drop the text silently, so setting a number on an array or object changes
    // nothing.
    if (KindOf(this) == NodeKind::Value)
        As<JsonValue>(this)->set_Value(value);
}

int32_t JsonNode::get_Count()
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->get_Count();
    case NodeKind::Object:
        return As<JsonObject>(this)->get_Count();
    default:
        return 0;
    }
}

void JsonNode::Add(JsonNode* item)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->Add(item);
    case NodeKind::Object:
        return As<JsonObject>(this)->Add(item);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->Add(item);
    default:
        // Ends in the keyed overload, whose own fallback drops the item for values and plain
        // nodes.
        return Add(managed::String::Empty(), item);
    }
}

JsonNode* JsonNode::Remove(managed::String* key)
{
    // Arrays have no keys, so removal by key finds nothing there and gives null.
    return KindOf(this) == NodeKind::Object ? As<JsonObject>(this)->Remove(key) : nullptr;
}

JsonNode* JsonNode::Remove(int32_t index)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->Remove(index);
    case NodeKind::Object:
        return As<JsonObject>(this)->Remove(index);
    default:
        return nullptr;
    }
}

JsonNode* JsonNode::Remove(JsonNode* node)
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->Remove(node);
    case NodeKind::Object:
        return As<JsonObject>(this)->Remove(node);
    default:
        // Hands the argument back as an array does, so a non-null result does not prove that
        // something was removed.
        return node;
    }
}

JsonNode::Children* JsonNode::get_ChildNodes()
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->get_ChildNodes();
    case NodeKind::Object:
        return As<JsonObject>(this)->get_ChildNodes();
    default:
        // An empty array rather than null, so callers can loop over the result without a test.
        return Children::New(0);
    }
}

namespace
{
// One count per thread, shared by text and binary output. It rises by one for each node on the
// current path, not for each node written: an array of 5000 values reaches depth 2.
thread_local int t_WriteDepth = 0;

struct WriteDepthGuard
{
    WriteDepthGuard()
    {
        if (++t_WriteDepth > JsonBinaryReader::kMaxDepth)
        {
            // The destructor does not run for an object whose constructor raises, so the increment
            // is undone here. Without this, each refused write would lower the limit for later
            // writes on the thread.
            --t_WriteDepth;
            RaiseJsonError(JsonNode::kTooDeepToWrite);
        }
    }
    ~WriteDepthGuard() { --t_WriteDepth; }
    WriteDepthGuard(const WriteDepthGuard&) = delete;
    WriteDepthGuard& operator=(const WriteDepthGuard&) = delete;
};
} // namespace

bool JsonNode::IsWritten(JsonNode* node)
{
    if (node == nullptr)
        return false;
    const NodeKind kind = KindOf(node);
    // Must agree with WriteBinary below. A child counted here that then wrote no bytes would make
    // the reader take the following bytes for it. Plain nodes are left out as well.
    return kind == NodeKind::Array || kind == NodeKind::Object || kind == NodeKind::Value;
}

void JsonNode::AppendText(JsonTextBuffer& out, const std::u16string* prefix)
{
    // Covers the whole recursion, since containers write their children through this method. A
    // path of 1000 nodes passes; the 1001st raises.
    WriteDepthGuard guard;
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->AppendText(out, prefix);
    case NodeKind::Object:
        return As<JsonObject>(this)->AppendText(out, prefix);
    case NodeKind::Value:
        return As<JsonValue>(this)->AppendText(out);
    case NodeKind::Placeholder:
        return;
    default:
        // Reached only when a plain node is the root, because arrays skip such children.
        out.Append(u"JsonNode");
        return;
    }
}

// A value made from a null text reads as the empty text.
std::u16string_view JsonNode::ValueView()
{
    managed::String* text = get_Value();
    return text != nullptr ? text->View() : std::u16string_view();
}

managed::String* JsonNode::ToString(managed::String* prefix)
{
    JsonTextBuffer text;
    // A null prefix still gives the indented form, starting from no indent. The compact form is
    // chosen by passing a null pointer to AppendText, as the overload without arguments does.
    const std::u16string start = prefix != nullptr ? std::u16string(prefix->View()) : std::u16string();
    AppendText(text, &start);
    return text.ToManagedString();
}

managed::String* JsonNode::ToString()
{
    JsonTextBuffer text;
    AppendText(text, nullptr);
    return text.ToManagedString();
}

int32_t JsonNode::get_IntValue()
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->get_IntValue();
    int32_t number = 0;
    // A text that does not parse reads as 0, so the result cannot tell a bad or empty text from a
    // real zero. The float and double readers follow the same rule.
    return JsonNumberText::ParseInt(ValueView(), number) ? number : 0;
}

void JsonNode::set_IntValue(int32_t value)
{
    // Placeholders must be taken out first: set_Value ignores every kind but a value, so the
    // assignment would be lost. The same holds for the other typed setters.
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->set_IntValue(value);
    set_Value(JsonNumberText::FormatInt(value));
}

float JsonNode::get_FloatValue()
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->get_FloatValue();
    float number = 0.0f;
    return JsonNumberText::ParseFloat(ValueView(), number) ? number : 0.0f;
}

void JsonNode::set_FloatValue(float value)
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->set_FloatValue(value);
    set_Value(JsonNumberText::FormatFloat(value));
}

double JsonNode::get_DoubleValue()
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->get_DoubleValue();
    double number = 0.0;
    return JsonNumberText::ParseDouble(ValueView(), number) ? number : 0.0;
}

void JsonNode::set_DoubleValue(double value)
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->set_DoubleValue(value);
    set_Value(JsonNumberText::FormatDouble(value));
}

bool JsonNode::get_BoolValue()
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->get_BoolValue();
    const std::u16string_view text = ValueView();
    bool flag = false;
    // A text that ParseBool rejects still counts as true unless it is empty.
    return JsonNumberText::ParseBool(text, flag) ? flag : !text.empty();
}

void JsonNode::set_BoolValue(bool value)
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->set_BoolValue(value);
    set_Value(JsonNumberText::FormatBool(value));
}

// Does not convert: an object or value gives null. A placeholder decides for itself, so its result
// need not be the placeholder.
JsonArray* JsonNode::GetArray()
{
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->GetArray();
    default:
        return nullptr;
    }
}

JsonObject* JsonNode::GetObject()
{
    switch (KindOf(this))
    {
    case NodeKind::Object:
        return As<JsonObject>(this);
    case NodeKind::Placeholder:
        return As<JsonPlaceholder>(this)->GetObject();
    default:
        return nullptr;
    }
}

void JsonNode::WriteBinary(JsonBinaryWriter& writer)
{
    WriteDepthGuard guard;
    switch (KindOf(this))
    {
    case NodeKind::Array:
        return As<JsonArray>(this)->WriteBinary(writer);
    case NodeKind::Object:
        return As<JsonObject>(this)->WriteBinary(writer);
    case NodeKind::Value:
        return As<JsonValue>(this)->WriteBinary(writer);
    default:
        // Placeholders and plain nodes have no tag and produce no bytes. Containers filter them
        // out beforehand, so this is met only at the root.
        return;
    }
}

bool JsonNode::Equals(managed::Object* other)
{
    if (KindOf(this) == NodeKind::Placeholder)
        return As<JsonPlaceholder>(this)->Equals(other);
    // Identity, not content: two values holding the same text are different nodes.
    return other == this;
}

int32_t JsonNode::GetHashCode()
{
    // Objects never move on this heap: the address is the identity.
    const auto address = reinterpret_cast<uintptr_t>(this);
    // The low word takes address bits 3 to 34, and the second shift folds in the bits above them.
    // For 0x7f0000001040 that is 0x208 ^ 0xfe0 = 0xde8. The shift by 35 needs a 64-bit address
    // type.
    return static_cast<int32_t>((address >> 3) ^ (address >> 35));
}

bool JsonNode::op_Equality(JsonNode* a, managed::Object* b)
{
    // Lets a script's comparison with null succeed for a missing entry, although the lookup
    // returned an object. The null test on the left operand must come before KindOf.
    if (b == nullptr && a != nullptr && KindOf(a) == NodeKind::Placeholder)
        return true;
    return static_cast<managed::Object*>(a) == b;
}

JsonNode* JsonNode::op_Implicit(managed::String* text)
{
    return JsonValue::New(text);
}

managed::String* JsonNode::op_Implicit(JsonNode* node)
{
    // Null marks a missing entry, while an existing array or object converts to the empty text.
    if (node == nullptr || KindOf(node) == NodeKind::Placeholder)
        return nullptr;
    return node->get_Value();
}

using Node = JsonNode;
using Text = managed::String;

// The casts select one overload for each script name. For WriteBinary and ReadBinary the managed
// stream versions are registered; those taking the internal reader and writer remain for C++
// callers.
RADIR_MANAGED_CLASS(JsonNode, managed::Object, kGameNamespace, "JsonNode")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD_AS("Add", static_cast<void (Node::*)(Text*, Node*)>(&Node::Add)).Virtual();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (Node::*)(int32_t)>(&Node::get_Item)).Virtual();
    RADIR_METHOD_AS("set_Item", static_cast<void (Node::*)(int32_t, Node*)>(&Node::set_Item)).Virtual();
    RADIR_METHOD_AS("get_Item", static_cast<Node* (Node::*)(Text*)>(&Node::get_Item)).Virtual();
    RADIR_METHOD_AS("set_Item", static_cast<void (Node::*)(Text*, Node*)>(&Node::set_Item)).Virtual();
    RADIR_METHOD(get_Value).Virtual();
    RADIR_METHOD(set_Value).Virtual();
    RADIR_METHOD(get_Count).Virtual();
    RADIR_METHOD_AS("Add", static_cast<void (Node::*)(Node*)>(&Node::Add)).Virtual();
    RADIR_METHOD_AS("Remove", static_cast<Node* (Node::*)(Text*)>(&Node::Remove)).Virtual();
    RADIR_METHOD_AS("Remove", static_cast<Node* (Node::*)(int32_t)>(&Node::Remove)).Virtual();
    RADIR_METHOD_AS("Remove", static_cast<Node* (Node::*)(Node*)>(&Node::Remove)).Virtual();
    RADIR_METHOD(get_ChildNodes).Virtual();
    RADIR_METHOD_AS("ToString", static_cast<Text* (Node::*)(Text*)>(&Node::ToString)).Virtual();
    RADIR_METHOD(get_IntValue).Virtual();
    RADIR_METHOD(set_IntValue).Virtual();
    RADIR_METHOD(get_FloatValue).Virtual();
    RADIR_METHOD(set_FloatValue).Virtual();
    RADIR_METHOD(get_DoubleValue).Virtual();
    RADIR_METHOD(set_DoubleValue).Virtual();
    RADIR_METHOD(get_BoolValue).Virtual();
    RADIR_METHOD(set_BoolValue).Virtual();
    RADIR_METHOD(GetArray).Virtual();
    RADIR_METHOD(GetObject).Virtual();
    RADIR_METHOD_AS("WriteBinary", static_cast<void (Node::*)(managed::BinaryWriter*)>(&Node::WriteBinary)).Virtual();
    RADIR_METHOD_AS("ToString", static_cast<Text* (Node::*)()>(&Node::ToString));
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
    RADIR_METHOD_AS("op_Implicit", static_cast<Node* (*)(Text*)>(&Node::op_Implicit));
    RADIR_METHOD_AS("op_Implicit", static_cast<Text* (*)(Node*)>(&Node::op_Implicit));
    RADIR_METHOD_AS("Parse", static_cast<Node* (*)(Text*)>(&Node::Parse));
    RADIR_METHOD(EscapeText);
    RADIR_METHOD_AS("ReadBinary", static_cast<Node* (*)(managed::BinaryReader*)>(&Node::ReadBinary));
    RADIR_METHOD(ReadBinaryFromStream);
    RADIR_METHOD(ReadBinaryFromFile);
    RADIR_METHOD(ReadBinaryFromBase64);
    RADIR_METHOD(ReadCompressedFromStream);
    RADIR_METHOD(ReadCompressedFromFile);
    RADIR_METHOD(ReadCompressedFromBase64);
    RADIR_METHOD(WriteBinaryToStream);
    RADIR_METHOD(WriteBinaryToFile);
    RADIR_METHOD(WriteBinaryToBase64);
    RADIR_METHOD(WriteCompressedToStream);
    RADIR_METHOD(WriteCompressedToFile);
    RADIR_METHOD(WriteCompressedToBase64);
}
} // namespace Game
