#pragma once

#include <cstdint>

// A NUL-terminated text copy with its length; null text and length 0 stand for no text.
struct ScriptMessageText
{
    int32_t length = 0;
    char* text = nullptr;

    ScriptMessageText() = default;
    explicit ScriptMessageText(const char* source);
    ScriptMessageText(const ScriptMessageText& other);
    ScriptMessageText(ScriptMessageText&& other) noexcept;
    ScriptMessageText& operator=(ScriptMessageText other) noexcept;
    ~ScriptMessageText() { delete[] text; }

    // A missing text reads as the empty one.
    const char* c_str() const { return text != nullptr ? text : ""; }
};

// The argument of a queued script message: an integer, a float, a text, an array of values
// (copied deeply) or nothing.
struct ScriptMessageValue
{
    enum Type : int32_t
    {
        kNone = 0,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };

    int32_t type = kNone; // any value other than the four above means no argument
    int32_t integerValue = 0;
    float floatValue = 0.0f;
    ScriptMessageText stringValue;
    int32_t arrayCount = 0;
    ScriptMessageValue* arrayValues = nullptr;

    ScriptMessageValue() = default;
    ScriptMessageValue(const ScriptMessageValue& other);
    ScriptMessageValue(ScriptMessageValue&& other) noexcept;
    ScriptMessageValue& operator=(ScriptMessageValue other) noexcept;
    ~ScriptMessageValue() { delete[] arrayValues; }

    static ScriptMessageValue MakeString(const char* text);
    // `count` values of type kNone, to be filled in place.
    static ScriptMessageValue MakeArray(int32_t count);

    void swap(ScriptMessageValue& other) noexcept;
};

// Nesting deeper than this converts to null: a value inside more arrays than this is dropped.
inline constexpr int kMaxScriptMessageDepth = 10;

// Converts a value into the scripting side's representation through `builder`, which provides:
//   Value Null(); Value Integer(int32_t); Value Float(float); Value String(const char*, int32_t);
//   Value Array(int32_t count); void SetElement(Value& array, int32_t index, Value element).
// A value nested more than kMaxScriptMessageDepth arrays deep becomes Null().
template<class Builder>
auto ConvertScriptMessageValue(const ScriptMessageValue& value, Builder& builder, int depth = 0)
    -> decltype(builder.Null())
{
    if (depth > kMaxScriptMessageDepth)
        return builder.Null();
    switch (value.type)
    {
    case ScriptMessageValue::kInteger:
        return builder.Integer(value.integerValue);
    case ScriptMessageValue::kFloat:
        return builder.Float(value.floatValue);
    case ScriptMessageValue::kString:
        return builder.String(value.stringValue.c_str(), value.stringValue.length);
    case ScriptMessageValue::kArray:
    {
        auto array = builder.Array(value.arrayCount);
        for (int32_t i = 0; i < value.arrayCount; ++i)
            builder.SetElement(array, i, ConvertScriptMessageValue(value.arrayValues[i], builder, depth + 1));
        return array;
    }
    default:
        return builder.Null();
    }
}
