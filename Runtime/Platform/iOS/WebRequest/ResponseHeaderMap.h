#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <map>
#include <string_view>

// Response headers by name, names compared with ASCII letters folded to lower case (bytes as
// unsigned, a prefix first). Setting a name already present in any case replaces the value and
// keeps the first spelling.
struct ResponseHeaderNameLess
{
    bool operator()(const CoreString& a, const CoreString& b) const;
};

class ResponseHeaderMap
{
public:
    using Map = std::map<CoreString, CoreString, ResponseHeaderNameLess>;

    void Set(std::string_view name, std::string_view value);
    // Null when absent.
    const CoreString* Find(std::string_view name) const;
    const Map& GetMap() const { return m_Map; }
    size_t GetSize() const { return m_Map.size(); }
    void Clear() { m_Map.clear(); }

private:
    Map m_Map;
};

// Adds the "name: value" lines of a header block (lines split at any run of CR and LF). The
// name is the text before the first ':' as it stands; the value loses its leading white space
// only. Lines without ':' are skipped.
void ParseResponseHeaders(std::string_view text, ResponseHeaderMap& headers);
// "name: value\r\n" per entry, in map order.
CoreString FormatResponseHeaders(const ResponseHeaderMap& headers);
