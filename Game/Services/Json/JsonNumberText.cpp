/*
 * Turns numbers and flags into text and back without a locale, so the decimal mark is a point
 * everywhere. The parse calls go through Ascii, which trims the text and narrows it to char, the
 * type std::from_chars reads. The outputs are assigned only on success, so a caller's preset
 * default survives a failed parse. Nothing here keeps state between calls.
 */
#include "Game/Services/Json/JsonNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace Game
{
namespace
{
// Only these six ASCII characters count: a no-break space is not trimmed and then makes Ascii
// fail.
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The trimmed text as ASCII, false when it holds anything else or is too long to be a number.
bool Ascii(std::u16string_view text, std::string& out)
{
    text = JsonNumberText::Trim(text);
    // Text of white space alone is empty by now and fails here, which lets ParseNumber read the
    // first character unchecked.
    if (text.empty() || text.size() > 400)
        return false;
    out.clear();
    for (char16_t c : text)
    {
        if (c > 0x7f)
            return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

template<class T> bool ParseNumber(std::u16string_view text, T& number)
{
    std::string ascii;
    if (!Ascii(text, ascii))
        return false;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over: "+5" is read
    // as "5", while "+-5" fails.
    if (*first == '+')
    {
        ++first;
        if (first != last && *first == '-')
            return false; // one sign at most
    }
    if (first == last || *first == '+' || (*first == '-' && first + 1 == last))
        return false;
    T value {};
    if constexpr (std::is_floating_point_v<T>)
    {
        // The words the setters write for the values that have no digits.
        const std::string_view word(first, size_t(last - first));
        // The second test holds only when no plus was skipped, so "+NaN" fails, though "+Infinity"
        // passes below.
        if (word == "NaN" && first == ascii.data())
        {
            number = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        if (word == "Infinity" || word == "-Infinity")
        {
            number = word[0] == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
            return true;
        }
    }
    std::from_chars_result result;
    if constexpr (std::is_integral_v<T>)
        result = std::from_chars(first, last, value);
    else
    {
        // Only digits, signs, points and exponents: the reader's words for infinity are not ours.
        for (const char* c = first; c != last; ++c)
        {
            if (!(*c >= '0' && *c <= '9') && *c != '.' && *c != 'e' && *c != 'E' && *c != '-' && *c != '+')
                return false;
        }
        result = std::from_chars(first, last, value, std::chars_format::general);
    }
    // Both tests are needed: "2147483648" as int32_t gives an out-of-range error, while "12abc"
    // gives 12 with no error but stops before the end.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    number = value;
    return true;
}

template<class T> managed::String* FormatNumber(T number)
{
    if (std::isnan(number))
        return managed::String::NewFromUTF8("NaN");
    if (std::isinf(number))
        return managed::String::NewFromUTF8(number > 0 ? "Infinity" : "-Infinity");
    char buffer[64];
    // With no precision given, std::to_chars writes the shortest digits that read back the same,
    // which fit well within the buffer. The type matters: 0.1f gives "0.1", but widened to double
    // it would give "0.10000000149011612".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), number);
    std::string text(buffer, result.ptr);
    // 1e20 comes out as "1e+20" and is returned as "1E+20".
    if (const size_t e = text.find('e'); e != std::string::npos)
        text[e] = 'E';
    return managed::String::NewFromUTF8(text);
}
} // namespace

std::u16string_view JsonNumberText::Trim(std::u16string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool JsonNumberText::ParseInt(std::u16string_view text, int32_t& number)
{
    return ParseNumber(text, number);
}

bool JsonNumberText::ParseFloat(std::u16string_view text, float& number)
{
    return ParseNumber(text, number);
}

bool JsonNumberText::ParseDouble(std::u16string_view text, double& number)
{
    return ParseNumber(text, number);
}

// Text such as "1" or "yes" fails and leaves the flag as it was.
bool JsonNumberText::ParseBool(std::u16string_view text, bool& flag)
{
    std::string ascii;
    if (!Ascii(text, ascii))
        return false;
    for (char& c : ascii)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ascii != "true" && ascii != "false")
        return false;
    flag = ascii == "true";
    return true;
}

managed::String* JsonNumberText::FormatInt(int32_t number)
{
    return managed::String::NewFromUTF8(std::to_string(number));
}

managed::String* JsonNumberText::FormatFloat(float number)
{
    return FormatNumber(number);
}

managed::String* JsonNumberText::FormatDouble(double number)
{
    return FormatNumber(number);
}

managed::String* JsonNumberText::FormatBool(bool flag)
{
    return managed::String::NewFromUTF8(flag ? "true" : "false");
}
} // namespace Game
