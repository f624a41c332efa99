/*
 * Implements ownership for message texts and values: copies are deep, moves leave the source
 * empty, and assignment takes its argument by value and swaps. Arrays nest through
 * ScriptMessageValue itself, so copying or destroying one value recurses through its whole tree.
 */
#include "Runtime/CoreServices/Messaging/ScriptMessageValue.h"

#include <cstring>
#include <utility>

ScriptMessageText::ScriptMessageText(const char* source)
{
    if (source == nullptr)
        return;
    const size_t size = strlen(source);
    length = int32_t(size);
    text = new char[size + 1];
    // The extra byte is the terminator.
    memcpy(text, source, size + 1);
}

ScriptMessageText::ScriptMessageText(const ScriptMessageText& other)
    : length(other.length)
{
    if (other.text == nullptr)
        return;
    text = new char[size_t(length) + 1];
    memcpy(text, other.text, size_t(length) + 1);
}

// The source ends with null text, so its destructor frees nothing.
ScriptMessageText::ScriptMessageText(ScriptMessageText&& other) noexcept
    : length(std::exchange(other.length, 0))
    , text(std::exchange(other.text, nullptr))
{
}

// The old text leaves in the parameter and is freed with it, which also makes self-assignment
// work.
ScriptMessageText& ScriptMessageText::operator=(ScriptMessageText other) noexcept
{
    std::swap(length, other.length);
    std::swap(text, other.text);
    return *this;
}

ScriptMessageValue::ScriptMessageValue(const ScriptMessageValue& other)
    : type(other.type)
    , integerValue(other.integerValue)
    , floatValue(other.floatValue)
    , stringValue(other.stringValue)
{
    // A source without elements leaves the default null array and count 0.
    if (other.arrayValues == nullptr || other.arrayCount <= 0)
        return;
    arrayValues = new ScriptMessageValue[size_t(other.arrayCount)];
    arrayCount = other.arrayCount;
    // Each element assignment copies that element's own text and nested array.
    for (int32_t i = 0; i < arrayCount; ++i)
        arrayValues[i] = other.arrayValues[i];
}

ScriptMessageValue::ScriptMessageValue(ScriptMessageValue&& other) noexcept
{
    // Starts from the member defaults, so the source becomes a kNone value.
    swap(other);
}

ScriptMessageValue& ScriptMessageValue::operator=(ScriptMessageValue other) noexcept
{
    swap(other);
    return *this;
}

void ScriptMessageValue::swap(ScriptMessageValue& other) noexcept
{
    std::swap(type, other.type);
    std::swap(integerValue, other.integerValue);
    std::swap(floatValue, other.floatValue);
    std::swap(stringValue, other.stringValue);
    std::swap(arrayCount, other.arrayCount);
    std::swap(arrayValues, other.arrayValues);
}

ScriptMessageValue ScriptMessageValue::MakeString(const char* text)
{
    ScriptMessageValue value;
    value.type = kString;
    // ConvertScriptMessageValue does not read the two numbers for a kString value.
    value.integerValue = -1;
    value.floatValue = -1.0f;
    value.stringValue = ScriptMessageText(text);
    return value;
}

ScriptMessageValue ScriptMessageValue::MakeArray(int32_t count)
{
    ScriptMessageValue value;
    value.type = kArray;
    // A count of zero or less still gives a kArray value, with no elements.
    if (count > 0)
    {
        value.arrayValues = new ScriptMessageValue[size_t(count)];
        value.arrayCount = count;
    }
    return value;
}
