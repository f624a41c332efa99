/*
 * Splits a URL reference by cutting pieces off a shrinking remainder: fragment, query, scheme,
 * authority, and what is left is the path. Parse stores the pieces still escaped, and String joins
 * them again with the same separators. Decoding waits until QueryItems has split the query, so an
 * escaped separator stays part of its name or value. The user and password are dropped during
 * parsing and do not come back in the joined text.
 */
#include "Platform/AppKit/URLComponents.h"

#include <cctype>
#include <cstdlib>

namespace
{
// The cast matters because the ctype functions are undefined for negative values other than EOF,
// which a plain char can hold.
bool IsSchemeCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool IsHostCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%'
        || c == '[' || c == ']' || c == ':';
}

// Answers 0 to 15 for either letter case and -1 for anything else, which PercentDecode uses to
// recognise a bad escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "user:password@host:port" -> host and port; false for a malformed one.
bool ParseAuthority(std::string authority, URLComponents& parts)
{
    // The last "@" ends the user part, so an "@" inside a password does not end up in the host.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    const size_t colon = authority.rfind(':');
    const size_t bracket = authority.rfind(']');
    // A colon inside brackets belongs to the host. "[::1]:80" has its last colon after the "]" and
    // gives port 80; in "[::1]" the last colon comes before it, so there is no port.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket))
    {
        const std::string digits = authority.substr(colon + 1);
        authority.resize(colon);
        // "host:" is accepted: the colon is dropped and the port stays unset.
        if (!digits.empty())
        {
            // Five digits keep atoi within int range; the check below then turns away 65536 to
            // 99999. Leading zeros count, so "000080" is refused.
            if (digits.size() > 5)
                return false;
            for (char c : digits)
            {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return false;
            }
            const int port = std::atoi(digits.c_str());
            if (port > 65535)
                return false;
            parts.port = port;
        }
    }
    for (char c : authority)
    {
        if (!IsHostCharacter(c))
            return false;
    }
    parts.host = authority;
    return true;
}
} // namespace

std::optional<URLComponents> URLComponents::Parse(const std::string& text)
{
    for (char c : text)
    {
        // Compared as unsigned, since bytes from 0x80 up would be negative where char is signed.
        // Spaces and control bytes fail as well; they have to arrive percent-escaped.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            return std::nullopt;
    }
    URLComponents parts;
    std::string rest = text;
    const size_t hash = rest.find('#');
    if (hash != std::string::npos)
    {
        parts.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos)
    {
        parts.query = rest.substr(question + 1);
        rest.resize(question);
    }
    // A scheme ends at the first ":" before any "/".
    const size_t colon = rest.find(':');
    // A colon after a slash is plain path text, so "a/b:c" has no scheme, while ":x" is refused
    // for an empty one.
    const size_t slash = rest.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash))
    {
        const std::string scheme = rest.substr(0, colon);
        if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
            return std::nullopt;
        for (char c : scheme)
        {
            if (!IsSchemeCharacter(c))
                return std::nullopt;
        }
        parts.scheme = scheme;
        rest = rest.substr(colon + 1);
    }
    if (rest.rfind("//", 0) == 0)
    {
        // The search starts past the two leading slashes. Without a further slash the whole
        // remainder is the authority and the path is empty.
        const size_t end = rest.find('/', 2);
        if (!ParseAuthority(rest.substr(2, end == std::string::npos ? std::string::npos : end - 2), parts))
            return std::nullopt;
        rest = end == std::string::npos ? std::string() : rest.substr(end);
    }
    parts.path = rest;
    return parts;
}

std::vector<URLQueryItem> URLComponents::QueryItems() const
{
    std::vector<URLQueryItem> items;
    if (!query.has_value() || query->empty())
        return items;
    size_t at = 0;
    // The "<=" lets a trailing "&" yield a last, empty item: "a=1&b&" gives "a" with "1", "b"
    // without a value, and "" without a value.
    while (at <= query->size())
    {
        size_t end = query->find('&', at);
        if (end == std::string::npos)
            end = query->size();
        const std::string item = query->substr(at, end - at);
        // Only the first "=" separates, so "a=b=c" has the value "b=c". "a=" has an empty value,
        // which differs from having none.
        const size_t equals = item.find('=');
        if (equals == std::string::npos)
            items.push_back({PercentDecode(item), std::nullopt});
        else
            items.push_back({PercentDecode(item.substr(0, equals)), PercentDecode(item.substr(equals + 1))});
        at = end + 1;
    }
    return items;
}

std::string URLComponents::String() const
{
    std::string text;
    if (!scheme.empty())
        text += scheme + ":";
    if (!host.empty() || port.has_value())
    {
        text += "//" + host;
        if (port.has_value())
            text += ":" + std::to_string(*port);
    }
    text += path;
    // Presence is tested, not emptiness, so "a?" keeps its "?" through Parse and String.
    if (query.has_value())
        text += "?" + *query;
    if (fragment.has_value())
        text += "#" + *fragment;
    return text;
}

std::string URLComponents::PercentDecode(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            // "%2F" becomes 2 * 16 + 15 = 47, which is "/". Decoded output is not scanned again:
            // "%2541" gives "%41".
            decoded += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
            decoded += text[i];
    }
    return decoded;
}

std::string URLComponents::PercentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += c;
        else
        {
            // The high four bits come first, so a space (0x20) becomes "%20". The unsigned byte
            // keeps both table indexes within 0 to 15.
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}
