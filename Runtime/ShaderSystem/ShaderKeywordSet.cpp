/*
 * Converts keyword sets to and from text through the keyword registry. Parse turns names into
 * bits, registering new ones; GetNames turns bits back into sorted names, which ToString joins.
 */
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"

#include <algorithm>
#include <bit>

int ShaderKeywordSet::Count() const
{
    return std::popcount(words[0]) + std::popcount(words[1]);
}

void ShaderKeywordSet::Parse(std::string_view text, ShaderKeywordSet& out)
{
    out.Clear();
    // Pieces are views into the text: no scratch copy, no allocation.
    size_t start = 0;
    while (start < text.size())
    {
        // "A  B" gives the pieces "A", "" and "B"; the empty one between the two spaces is
        // skipped.
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        // A keyword refused by the full registry comes back as -1, which Enable ignores, so it is
        // left out of the set.
        if (end > start)
            out.Enable(ShaderKeywordRegistry::GetOrCreate(text.substr(start, end - start)));
        start = end + 1;
    }
}

void ShaderKeywordSet::GetNames(const ShaderKeywordSet& set, dynamic_array<CoreString>& out)
{
    out.clear();
    out.reserve(size_t(set.Count()));
    for (int32_t index = 0; index < 128; ++index)
    {
        if (set.IsEnabled(index))
            out.push_back(CoreString(ShaderKeywordRegistry::GetName(index)));
    }
    // Sorting makes the result independent of the order in which keywords were registered.
    std::sort(out.begin(), out.end(),
        [](const CoreString& a, const CoreString& b) { return std::string_view(a) < std::string_view(b); });
}

namespace
{
void JoinWithSpaces(const dynamic_array<CoreString>& names, CoreString& out)
{
    size_t length = 0;
    for (const CoreString& name : names)
        length += name.size() + 1;
    out.clear();
    out.reserve(length);
    for (const CoreString& name : names)
    {
        if (!out.empty())
            out += " ";
        out += name;
    }
}
} // namespace

void ShaderKeywordSet::ToString(const ShaderKeywordSet& set, CoreString& out)
{
    dynamic_array<CoreString> names(kMemTempAlloc);
    GetNames(set, names);
    JoinWithSpaces(names, out);
}
