/*
 * Converts a PlatformValue tree to one line of text and back, recursing once per nested value.
 * Formatting walks the tree through AppendValue; parsing hands the text to an ObjectReader, whose
 * Read looks at one character to choose the reader for that kind. Both directions share the depth
 * limit and the rule for which numbers are real, so the two halves have to change together. A
 * failure at any level fails the whole value.
 */
#include "Platform/AppKit/PreferenceObjectText.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace
{
// Bounds the recursion of both AppendValue and Read, so deep nesting can't exhaust the stack. The
// outermost value has depth 0: a value inside 64 containers passes, one inside 65 fails.
constexpr int kMaxDepth = 64;

// Decides which field of a number is in use: `real` for these two encodings, `integer` for the
// others. Writer and reader both ask here, so they agree on the field.
bool IsRealEncoding(const std::string& encoding)
{
    return encoding == "f" || encoding == "d";
}

// Escapes only the quote and the backslash, the two characters ReadQuoted treats specially: a"b
// becomes "a\"b". Other bytes, line feeds included, go out unchanged; the preference file escapes
// those itself.
void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

bool AppendValue(const PlatformValue& value, int depth, std::string& out)
{
    if (depth > kMaxDepth)
        return false;
    static const char kHex[] = "0123456789abcdef";
    char number[64];
    switch (value.kind)
    {
    case PlatformValue::Kind::kString:
        AppendQuoted(out, value.text);
        return true;
    case PlatformValue::Kind::kData:
        out += '<';
        // The byte must be unsigned: a negative char would index before the start of kHex. Byte
        // 175 gives 175 >> 4 = 10 and 175 & 15 = 15, written "af".
        for (unsigned char byte : value.text)
        {
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        out += '>';
        return true;
    case PlatformValue::Kind::kNumber:
        // One to three letters is what ReadNumber takes back, and letters alone keep the ':' after
        // them unambiguous.
        if (value.encoding.empty() || value.encoding.size() > 3)
            return false;
        for (char c : value.encoding)
        {
            if (!std::isalpha(static_cast<unsigned char>(c)))
                return false;
        }
        // 17 significant digits are enough to tell any two doubles apart: 0.1 under "d" becomes
        // #d:0.10000000000000001.
        if (IsRealEncoding(value.encoding))
            std::snprintf(number, sizeof(number), "%.17g", value.real);
        else
            std::snprintf(number, sizeof(number), "%" PRId64, value.integer);
        out += '#' + value.encoding + ':' + number;
        return true;
    case PlatformValue::Kind::kArray:
        out += '[';
        for (size_t i = 0; i < value.elements.size(); ++i)
        {
            if (i > 0)
                out += ',';
            if (value.elements[i] == nullptr || !AppendValue(*value.elements[i], depth + 1, out))
                return false;
        }
        out += ']';
        return true;
    case PlatformValue::Kind::kDictionary:
        out += '{';
        for (size_t i = 0; i < value.entries.size(); ++i)
        {
            const auto& [key, entry] = value.entries[i];
            // The reader takes only a quoted string before the ':', so any other key fails the
            // whole dictionary.
            if (key == nullptr || !key->IsString() || entry == nullptr)
                return false;
            if (i > 0)
                out += ',';
            AppendQuoted(out, key->text);
            out += ':';
            if (!AppendValue(*entry, depth + 1, out))
                return false;
        }
        out += '}';
        return true;
    default:
        return false;
    }
}

// A recursive-descent reader over one cursor, m_At, which never moves back. Each Read method
// starts on its value's opening character and, on success, leaves the cursor just past the value.
// A null result goes straight up through the callers, so where the cursor stands after a failure
// doesn't matter.
class ObjectReader
{
public:
    explicit ObjectReader(const std::string& text)
        : m_Text(text)
    {
    }

    PlatformValue::Ref ReadWhole()
    {
        PlatformValue::Ref value = Read(0);
        // Text left over after the value is an error: "[]x" stops at 2 of 3 characters and gives
        // null.
        return m_At == m_Text.size() ? value : nullptr;
    }

private:
    // Moves the cursor only on a match, so callers can also use it to probe for an optional ',' or
    // an early closing bracket.
    bool Next(char expected)
    {
        if (m_At >= m_Text.size() || m_Text[m_At] != expected)
            return false;
        ++m_At;
        return true;
    }

    bool ReadQuoted(std::string& out)
    {
        if (!Next('"'))
            return false;
        while (m_At < m_Text.size())
        {
            char c = m_Text[m_At++];
            if (c == '"')
                return true;
            if (c == '\\')
            {
                // Just the two escapes AppendQuoted writes are accepted; a backslash before
                // anything else, or at the end, fails.
                if (m_At >= m_Text.size() || (m_Text[m_At] != '"' && m_Text[m_At] != '\\'))
                    return false;
                c = m_Text[m_At++];
            }
            out += c;
        }
        return false;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }

    PlatformValue::Ref ReadData()
    {
        std::string bytes;
        ++m_At;
        // Takes digits in pairs. In "<abc>" the second pair is 'c' and '>', which is no digit, so
        // an odd count fails; "<ab" leaves the loop and fails for want of '>'.
        while (m_At + 1 < m_Text.size() && m_Text[m_At] != '>')
        {
            const int high = HexDigit(m_Text[m_At]);
            const int low = HexDigit(m_Text[m_At + 1]);
            if (high < 0 || low < 0)
                return nullptr;
            bytes += char(high * 16 + low);
            m_At += 2;
        }
        return Next('>') ? PlatformValue::Data(std::move(bytes)) : nullptr;
    }

    PlatformValue::Ref ReadNumber()
    {
        ++m_At;
        std::string encoding;
        // Stops after three letters, so a fourth one meets the test for ':' and fails.
        while (m_At < m_Text.size() && std::isalpha(static_cast<unsigned char>(m_Text[m_At])) && encoding.size() < 3)
            encoding += m_Text[m_At++];
        if (encoding.empty() || !Next(':'))
            return nullptr;
        size_t end = m_At;
        while (end < m_Text.size() && m_Text[end] != ',' && m_Text[end] != ']' && m_Text[end] != '}')
            ++end;
        const std::string digits = m_Text.substr(m_At, end - m_At);
        // strtod and strtoll skip leading white space, which would let "#q: 5" through.
        if (digits.empty() || std::isspace(static_cast<unsigned char>(digits[0])))
            return nullptr;
        m_At = end;
        char* stop = nullptr;
        errno = 0;
        PlatformValue number;
        number.kind = PlatformValue::Kind::kNumber;
        number.encoding = encoding;
        if (IsRealEncoding(encoding))
            number.real = std::strtod(digits.c_str(), &stop);
        else
            number.integer = std::strtoll(digits.c_str(), &stop, 10);
        // Both calls report overflow through errno, hence the reset before them:
        // 9223372036854775808 fails as an integer. The `stop` test refuses a partly read number
        // such as "12x".
        if (errno != 0 || stop != digits.c_str() + digits.size())
            return nullptr;
        return std::make_shared<const PlatformValue>(std::move(number));
    }

    PlatformValue::Ref ReadArray(int depth)
    {
        ++m_At;
        std::vector<PlatformValue::Ref> elements;
        // The loop below needs at least one element, so the empty array is handled first. That
        // also makes "[#q:1,]" fail, since Read finds no value at ']'.
        if (Next(']'))
            return PlatformValue::Array(std::move(elements));
        do
        {
            PlatformValue::Ref element = Read(depth + 1);
            if (element == nullptr)
                return nullptr;
            elements.push_back(std::move(element));
        } while (Next(','));
        return Next(']') ? PlatformValue::Array(std::move(elements)) : nullptr;
    }

    PlatformValue::Ref ReadDictionary(int depth)
    {
        ++m_At;
        std::vector<std::pair<PlatformValue::Ref, PlatformValue::Ref>> entries;
        if (Next('}'))
            return PlatformValue::Dictionary(std::move(entries));
        do
        {
            std::string key;
            if (!ReadQuoted(key) || !Next(':'))
                return nullptr;
            PlatformValue::Ref entry = Read(depth + 1);
            if (entry == nullptr)
                return nullptr;
            // Entries are handed on in text order, repeated keys included.
            entries.emplace_back(PlatformValue::String(std::move(key)), std::move(entry));
        } while (Next(','));
        return Next('}') ? PlatformValue::Dictionary(std::move(entries)) : nullptr;
    }

    PlatformValue::Ref Read(int depth)
    {
        // The end check must come before the switch, which reads the character at the cursor.
        if (depth > kMaxDepth || m_At >= m_Text.size())
            return nullptr;
        switch (m_Text[m_At])
        {
        case '"':
        {
            std::string text;
            return ReadQuoted(text) ? PlatformValue::String(std::move(text)) : nullptr;
        }
        case '<':
            return ReadData();
        case '#':
            return ReadNumber();
        case '[':
            return ReadArray(depth);
        case '{':
            return ReadDictionary(depth);
        default:
            return nullptr;
        }
    }

    // A reference, not a copy: the text has to outlive the reader.
    const std::string& m_Text;
    size_t m_At = 0;
};
} // namespace

bool FormatPreferenceObject(const PlatformValue& value, std::string& out)
{
    // AppendValue leaves partial text behind when it fails deep inside a value, so it works on a
    // local string.
    std::string text;
    if (!AppendValue(value, 0, text))
        return false;
    out = std::move(text);
    return true;
}

PlatformValue::Ref ParsePreferenceObject(const std::string& text)
{
    return ObjectReader(text).ReadWhole();
}
