/*
 * Builds immutable values of one tagged struct and converts them to plain types. A factory fills a
 * local value with its kind and content, then moves it into a shared const object, so several
 * parents can hold the same value without copying it. The converting methods look at the kind
 * first, and for numbers at the encoding, to choose which field holds the content. A kind they do
 * not convert gives false, 0 or empty text.
 */
#include "Platform/AppKit/PlatformValue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// The result is reachable only as const, so children have to be complete before they are handed to
// their parent's factory.
PlatformValue::Ref MakePlatformValue(PlatformValue value)
{
    return std::make_shared<const PlatformValue>(std::move(value));
}

// The caller still has to fill the field that matches the encoding: `real` for "f" and "d",
// `integer` for the rest.
PlatformValue PlatformNumberValue(const char* encoding)
{
    PlatformValue value;
    value.kind = PlatformValue::Kind::kNumber;
    value.encoding = encoding;
    return value;
}
} // namespace

PlatformValue::Ref PlatformValue::Dictionary(std::vector<std::pair<Ref, Ref>> dictionaryEntries)
{
    PlatformValue value;
    value.kind = Kind::kDictionary;
    value.entries = std::move(dictionaryEntries);
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Array(std::vector<Ref> arrayElements)
{
    PlatformValue value;
    value.kind = Kind::kArray;
    value.elements = std::move(arrayElements);
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::String(std::string utf8)
{
    PlatformValue value;
    value.kind = Kind::kString;
    value.text = std::move(utf8);
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Data(std::string bytes)
{
    PlatformValue value;
    value.kind = Kind::kData;
    value.text = std::move(bytes);
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Date(double secondsSinceReferenceDate)
{
    PlatformValue value;
    value.kind = Kind::kDate;
    value.seconds = secondsSinceReferenceDate;
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Bool(bool flag)
{
    PlatformValue value = PlatformNumberValue("c");
    value.integer = flag ? 1 : 0;
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Int(int32_t number)
{
    PlatformValue value = PlatformNumberValue("i");
    value.integer = number;
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Int64(int64_t number)
{
    PlatformValue value = PlatformNumberValue("q");
    value.integer = number;
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Float(float number)
{
    PlatformValue value = PlatformNumberValue("f");
    value.real = number;
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Double(double number)
{
    PlatformValue value = PlatformNumberValue("d");
    value.real = number;
    return MakePlatformValue(std::move(value));
}

// Meant for encodings other than "f" and "d": the converting methods take those from `real`, which
// stays 0 here.
PlatformValue::Ref PlatformValue::Number(std::string numberEncoding, int64_t number)
{
    PlatformValue value = PlatformNumberValue("");
    value.encoding = std::move(numberEncoding);
    value.integer = number;
    return MakePlatformValue(std::move(value));
}

PlatformValue::Ref PlatformValue::Other()
{
    return MakePlatformValue(PlatformValue {});
}

PlatformValue::Ref PlatformValue::Find(const std::string& key) const
{
    // Entries are searched in order, and the first match wins when a key repeats. Keys that are
    // null or not strings are passed over.
    for (const auto& [entryKey, entryValue] : entries)
    {
        if (entryKey != nullptr && entryKey->kind == Kind::kString && entryKey->text == key)
            return entryValue;
    }
    return nullptr;
}

bool PlatformValue::BoolValue() const
{
    // atoi reads leading digits only: "12abc" is true, while "0", "no" and an empty text are
    // false.
    if (kind == Kind::kString)
        return text == "true" || text == "yes" || text == "YES" || std::atoi(text.c_str()) != 0;
    if (kind != Kind::kNumber)
        return false;
    return encoding == "f" || encoding == "d" ? real != 0.0 : integer != 0;
}

int32_t PlatformValue::Int32Value() const
{
    if (kind == Kind::kString)
        return int32_t(std::atoi(text.c_str()));
    if (kind != Kind::kNumber)
        return 0;
    if (encoding != "f" && encoding != "d")
        return int32_t(integer);
    // A real from outside (a push payload's badge) may be anything: beyond the range it saturates,
    // as converting it would be undefined.
    if (std::isnan(real))
        return 0;
    // Both bounds are exact in a double, so the cast stays in range; it drops the fraction. 3e9
    // gives 2147483647 and -2.7 gives -2.
    return int32_t(std::clamp(real, double(INT32_MIN), double(INT32_MAX)));
}

std::string PlatformValue::TextValue() const
{
    if (kind == Kind::kString)
        return text;
    // std::to_string writes a real with six decimals: 1.5 becomes "1.500000".
    if (kind == Kind::kNumber)
        return encoding == "f" || encoding == "d" ? std::to_string(real) : std::to_string(integer);
    return std::string();
}
