/*
 * Compares, trims, joins, splits and converts text byte by byte, without regard to locale or
 * multi-byte characters. The case-insensitive functions share FoldCase, which leaves bytes outside
 * 'A'-'Z' alone, so UTF-8 sequences pass unchanged. Functions that take a string_view work by
 * length and need no terminator, while those that take a char pointer stop at the NUL or at the
 * first character that does not fit.
 */
#include "Runtime/CoreServices/Strings/StringUtilities.h"

#include "Runtime/CoreServices/Strings/StringFormat.h"

#include <climits>
#include <cstdlib>

namespace
{
inline unsigned char FoldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}
} // namespace

int StrCmp(const char* a, const char* b)
{
    // Unsigned, so that bytes from 0x80 up sort after ASCII whether or not plain char is signed.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    // Testing one side for NUL is enough: if the other text ends first, the bytes differ and the
    // loop stops.
    while (*p != 0 && *p == *q)
        ++p, ++q;
    return int(*p) - int(*q);
}

int StrICmp(const char* a, const char* b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p != 0 && FoldCase(*p) == FoldCase(*q))
        ++p, ++q;
    return int(FoldCase(*p)) - int(FoldCase(*q));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

CoreString ToLowerASCII(std::string_view text)
{
    CoreString lower(text.data(), text.size());
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's size, so a text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first, since the subtraction would wrap around for a suffix longer
    // than the text.
    return suffix.size() <= text.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    return suffix.size() <= text.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

CoreString ConcatStrings(std::string_view a, std::string_view b)
{
    CoreString result;
    result.reserve(a.size() + b.size());
    result += a;
    result += b;
    return result;
}

CoreString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b)
{
    CoreString result(a);
    if (!a.empty() && !b.empty())
        result += separator;
    result += b;
    return result;
}

CoreString IntToString(int value)
{
    return FormatString("%i", value);
}

int StringToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // strtol saturates at the range of long, so even longer runs of digits still end up at the int
    // limits below.
    const long value = strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

float ParseSimpleFloat(const char* text, int* consumed)
{
    const char* p = text;
    double sign = 1.0;
    if (*p == '+' || *p == '-')
        sign = (*p++ == '-') ? -1.0 : 1.0;
    double value = 0.0;
    // Summed in a double, so a long run of digits loses precision instead of overflowing as an
    // integer would.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        // For "-12.5x" the value goes from 12 to 12.5, parsing stops at 'x', consumed is 5 and the
        // result is -12.5.
        for (; *p >= '0' && *p <= '9'; ++p, weight *= 0.1)
            value += (*p - '0') * weight;
    }
    if (consumed != nullptr)
        *consumed = int(p - text);
    return float(sign * value);
}

CoreString TrimCharacters(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return CoreString();
    // Cannot fail here, because a character outside the set was already found.
    const size_t last = text.find_last_not_of(set);
    return CoreString(text.substr(first, last - first + 1));
}

void SplitString(std::string_view text, char separator, dynamic_array<CoreString>& out, int maxPieces)
{
    // The whole text is kept as it is, leading separators included, which the loop below would
    // skip.
    if (maxPieces == 1)
    {
        if (!text.empty())
            out.emplace_back(text);
        return;
    }
    int pieces = 0;
    size_t at = 0;
    while (at < text.size())
    {
        if (text[at] == separator)
        {
            ++at;
            continue;
        }
        // Splitting "a,,b,c" at ',' with a limit of 2 gives "a" and then "b,c": the separators
        // before the last piece are skipped, those inside it stay.
        if (maxPieces > 1 && pieces == maxPieces - 1)
        {
            out.emplace_back(text.substr(at));
            return;
        }
        size_t end = text.find(separator, at);
        if (end == std::string_view::npos)
            end = text.size();
        out.emplace_back(text.substr(at, end - at));
        ++pieces;
        // Stops on the separator itself; the next round steps over it.
        at = end;
    }
}

dynamic_array<CoreString> SplitStringSkipEmpty(std::string_view text, char separator)
{
    dynamic_array<CoreString> pieces(kMemString);
    SplitString(text, separator, pieces, 0);
    return pieces;
}
