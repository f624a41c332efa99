#include "Runtime/Platform/iOS/WebRequest/ResponseHeaderMap.h"

namespace
{
inline unsigned char FoldHeaderNameByte(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

inline bool IsHeaderBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

bool ResponseHeaderNameLess::operator()(const CoreString& a, const CoreString& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char x = FoldHeaderNameByte(a[i]);
        const unsigned char y = FoldHeaderNameByte(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void ResponseHeaderMap::Set(std::string_view name, std::string_view value)
{
    CoreString key(name.data(), name.size());
    auto found = m_Map.find(key);
    if (found != m_Map.end())
        found->second.assign(value.data(), value.size());
    else
        m_Map.emplace(std::move(key), CoreString(value.data(), value.size()));
}

const CoreString* ResponseHeaderMap::Find(std::string_view name) const
{
    auto found = m_Map.find(CoreString(name.data(), name.size()));
    return found != m_Map.end() ? &found->second : nullptr;
}

void ParseResponseHeaders(std::string_view text, ResponseHeaderMap& headers)
{
    size_t at = 0;
    while (at < text.size())
    {
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
            ++at;
        size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(at, end - at);
        at = end;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && IsHeaderBlank(value.front()))
            value.remove_prefix(1);
        headers.Set(line.substr(0, colon), value);
    }
}

CoreString FormatResponseHeaders(const ResponseHeaderMap& headers)
{
    CoreString text;
    for (const auto& [name, value] : headers.GetMap())
    {
        text += name;
        text += ": ";
        text += value;
        text += "\r\n";
    }
    return text;
}
