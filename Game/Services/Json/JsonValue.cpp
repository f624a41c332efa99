/*
 * Makes the leaf nodes of a JSON tree, prints them as text and writes them in binary form. A node
 * holds one managed text whatever it was made from, since the number and flag constructors go
 * through JsonNode's typed setters. Printing therefore quotes every leaf, while the binary form
 * looks at the text again to see whether a typed value can stand for it.
 */
#include "Game/Services/Json/JsonValue.h"

#include "Game/GameNames.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonNumberText.h"
#include "Game/Services/Json/JsonTextBuffer.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
JsonValue* JsonValue::New(managed::String* text)
{
    auto* node = static_cast<JsonValue*>(managed::NewObject(managed::ClassOf<JsonValue>()));
    if (node == nullptr)
        managed::RaiseOutOfMemory();
    node->Construct(text);
    return node;
}

// A null value still prints its pair of quotes, so the output keeps a string in that place.
void JsonValue::AppendText(JsonTextBuffer& out) const
{
    out.Append(u'"');
    if (value != nullptr)
        EscapeInto(value->View(), out);
    out.Append(u'"');
}

// The narrowest tag whose number writes back as exactly this text, so reading restores it.
void JsonValue::WriteBinary(JsonBinaryWriter& writer)
{
    managed::String* text = value != nullptr ? value : managed::String::Empty();
    const std::u16string_view view = text->View();
    auto same = [&](managed::String* written) { return written->View() == view; };
    // Parsing alone is not enough: the number must also format back to the same text. "12" gives
    // 12 and then "12", so it takes tag 4; "012" can't, because 12 would print without the zero.
    if (int32_t number = 0; JsonNumberText::ParseInt(view, number) && same(JsonNumberText::FormatInt(number)))
    {
        writer.Byte(4);
        writer.Raw<int32_t>(number);
    }
    else if (float single = 0; JsonNumberText::ParseFloat(view, single) && same(JsonNumberText::FormatFloat(single)))
    {
        writer.Byte(7);
        writer.Raw<float>(single);
    }
    else if (double real = 0; JsonNumberText::ParseDouble(view, real) && same(JsonNumberText::FormatDouble(real)))
    {
        writer.Byte(5);
        writer.Raw<double>(real);
    }
    else if (bool flag = false; JsonNumberText::ParseBool(view, flag) && same(JsonNumberText::FormatBool(flag)))
    {
        writer.Byte(6);
        writer.Byte(flag ? 1 : 0);
    }
    else
    {
        // Whatever no typed form reproduces exactly is stored as the text itself.
        writer.Byte(3);
        writer.Text(text);
    }
}

RADIR_MANAGED_CLASS(JsonValue, JsonNode, kGameNamespace, "JsonValue")
{
    RADIR_FIELD(value).Private();
    RADIR_CONSTRUCTOR(Construct);
    // These overloads share the constructor's name and are told apart by their parameter type.
    RADIR_METHOD_AS(".ctor", &JsonValue::ConstructInt);
    RADIR_METHOD_AS(".ctor", &JsonValue::ConstructFloat);
    RADIR_METHOD_AS(".ctor", &JsonValue::ConstructDouble);
    RADIR_METHOD_AS(".ctor", &JsonValue::ConstructBool);
    RADIR_METHOD(get_Value).Override();
    RADIR_METHOD(set_Value).Override();
}
} // namespace Game
