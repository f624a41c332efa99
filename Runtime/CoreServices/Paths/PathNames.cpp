/*
 * Pure text operations on '/'-separated paths, with no state kept between calls. Most build a new
 * CoreString; RemoveLastPathComponentView and SkipPathPrefix return views instead, which are valid
 * only as long as the caller's text. The two extension functions share ExtensionDot, so they agree
 * on where an extension begins. A backslash counts as an ordinary character until
 * ConvertBackslashesToSlashes has replaced it in place.
 */
#include "Runtime/CoreServices/Paths/PathNames.h"

CoreString AppendPathComponent(std::string_view path, std::string_view component)
{
    if (path.empty())
        return CoreString(component);
    if (component.empty())
        return CoreString(path);
    CoreString result(path);
    // Both sides are non-empty here, which back() and front() require.
    const bool pathHasSlash = path.back() == '/';
    const bool componentHasSlash = component.front() == '/';
    if (pathHasSlash && componentHasSlash)
        component.remove_prefix(1);
    else if (!pathHasSlash && !componentHasSlash)
        result += '/';
    result += component;
    return result;
}

CoreString AppendPathExtension(std::string_view path, std::string_view extension)
{
    CoreString result(path);
    if (!extension.empty())
    {
        result += '.';
        result += extension;
    }
    return result;
}

namespace
{
// Position of the extension's '.', or npos when the last component has none.
size_t ExtensionDot(std::string_view path)
{
    const size_t dot = path.rfind('.');
    // A '/' after the last dot puts that dot in a folder name: "a.b/c" has no extension.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::string_view::npos;
    return dot;
}
} // namespace

CoreString GetPathExtension(std::string_view path)
{
    const size_t dot = ExtensionDot(path);
    // "a." and "a" both give an empty text.
    return dot == std::string_view::npos ? CoreString() : CoreString(path.substr(dot + 1));
}

CoreString RemovePathExtension(std::string_view path)
{
    // With npos as the count, substr keeps the whole path, so a missing extension needs no branch.
    return CoreString(path.substr(0, ExtensionDot(path)));
}

std::string_view RemoveLastPathComponentView(std::string_view path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    const size_t slash = path.substr(0, end).rfind('/');
    // Also taken for "/" alone, whose trimmed text is empty; the upward walk in
    // CreateDirectoryRecursive ends on this empty result.
    if (slash == std::string_view::npos)
        return std::string_view();
    // A run of separators goes as a whole: for "a//b" slash is 2, cut drops to 1 and "a" remains.
    size_t cut = slash;
    while (cut > 0 && path[cut - 1] == '/')
        --cut;
    // Only separators before the slash: the path is absolute and its root remains.
    return path.substr(0, cut == 0 ? 1 : cut);
}

CoreString RemoveLastPathComponent(std::string_view path)
{
    return CoreString(RemoveLastPathComponentView(path));
}

CoreString GetLastPathComponent(std::string_view path)
{
    // Trailing separators count here, unlike in RemoveLastPathComponentView: "a/b/" gives an empty
    // text.
    const size_t slash = path.rfind('/');
    return CoreString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

CoreString GetTextAfterFirstSlash(std::string_view path)
{
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? CoreString() : CoreString(path.substr(slash + 1));
}

CoreString RemoveLeadingSlash(std::string_view path)
{
    if (path.size() >= 2 && path[0] == '/' && path[1] != '/')
        path.remove_prefix(1);
    return CoreString(path);
}

void ConvertBackslashesToSlashes(CoreString& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\')
            text[i] = '/';
    }
}

std::string_view SkipPathPrefix(std::string_view path, std::string_view prefix, bool anchored)
{
    std::string_view rest = path;
    if (anchored)
    {
        if (path.substr(0, prefix.size()) == prefix)
            rest = path.substr(prefix.size());
    }
    else
    {
        const size_t at = path.find(prefix);
        if (at != std::string_view::npos)
            rest = path.substr(at + prefix.size());
    }
    // Runs without a match too, so "/a/b" becomes "a/b" even when the prefix is not found.
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    return rest;
}
