/*
 * Reads loosely typed JSON members without throwing on an absent or differently typed value.
 * FNMember yields a pointer or null, and the value readers accept either, turning what they cannot
 * convert into zero, false or none.
 */
#include "NativeKits/NewsClient/FNJsonValues.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// The leading decimal integer of a text, clamped to 64 bits, as the platform's texts read it.
int64_t LeadingInteger(const std::string& text)
{
    // "12abc" gives 12 and "abc" gives 0.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int64_t(value);
}

int64_t IntegerOfDouble(double value)
{
    // Converting NaN or an out-of-range double to an integer is undefined, so these cases are
    // settled first; the limit is 2^63. Other values lose their fraction, so -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}
} // namespace

const nlohmann::json* FNMember(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    // The pointer refers into the object and must not outlive it. A member holding JSON null is
    // found, so the result is not a null pointer.
    return found == object.end() ? nullptr : &*found;
}

int64_t FNIntegerValue(const nlohmann::json* value)
{
    if (value == nullptr)
        return 0;
    // is_number_integer() is true for unsigned numbers too, hence the inner choice.
    if (value->is_number_integer())
        return value->is_number_unsigned() ? int64_t(value->get<uint64_t>()) : value->get<int64_t>();
    if (value->is_number_float())
        return IntegerOfDouble(value->get<double>());
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_string())
        return LeadingInteger(value->get_ref<const std::string&>());
    return 0;
}

uint64_t FNUnsignedValue(const nlohmann::json* value)
{
    // Read directly so that values above the signed maximum survive. Negative numbers wrap: -1
    // becomes 18446744073709551615.
    if (value != nullptr && value->is_number_unsigned())
        return value->get<uint64_t>();
    return uint64_t(FNIntegerValue(value));
}

double FNDoubleValue(const nlohmann::json* value)
{
    if (value == nullptr)
        return 0.0;
    if (value->is_number())
        return value->get<double>();
    if (value->is_boolean())
        return value->get<bool>() ? 1.0 : 0.0;
    if (value->is_string())
        return std::strtod(value->get_ref<const std::string&>().c_str(), nullptr);
    return 0.0;
}

bool FNBoolValue(const nlohmann::json* value)
{
    if (value == nullptr)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0.0;
    if (!value->is_string())
        return false;
    const std::string& text = value->get_ref<const std::string&>();
    // Skips blanks, one sign and leading zeros, then lets the next character decide: "007" is true
    // through its 7, "yes" is true, "-0" and "no" are false.
    size_t at = text.find_first_not_of(" \t\n\r");
    if (at == std::string::npos)
        return false;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    while (at < text.size() && text[at] == '0')
        ++at;
    if (at >= text.size())
        return false;
    const char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::optional<std::string> FNTextValue(const nlohmann::json* value)
{
    // Numbers are not turned into text; they give none.
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

nlohmann::json FNTextOrNull(const std::optional<std::string>& text)
{
    // The reverse of FNTextValue: none is written as JSON null, which reads back as none, while an
    // empty text stays a text.
    return text.has_value() ? nlohmann::json(*text) : nlohmann::json(nullptr);
}
