#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <string_view>

// Engine paths are plain texts with '/' as the only separator; a leading '/' makes a path
// absolute; the extension is the text after a '.' that no '/' follows. None of these touch the
// file system.

// Joined by exactly one '/'; an empty side gives the other side.
CoreString AppendPathComponent(std::string_view path, std::string_view component);
// path + "." + extension; the path unchanged for an empty extension.
CoreString AppendPathExtension(std::string_view path, std::string_view extension);
CoreString GetPathExtension(std::string_view path);
CoreString RemovePathExtension(std::string_view path);
// Trailing separators are ignored first: "a/b/" gives "a", "/a" gives "/", "a" gives "".
CoreString RemoveLastPathComponent(std::string_view path);
// The same without a copy: the result is always a prefix of the path.
std::string_view RemoveLastPathComponentView(std::string_view path);
// The text after the last '/', the whole text when there is none.
CoreString GetLastPathComponent(std::string_view path);
CoreString GetTextAfterFirstSlash(std::string_view path);
// Drops one leading '/' unless the second character is '/' too; "/" stays "/".
CoreString RemoveLeadingSlash(std::string_view path);
void ConvertBackslashesToSlashes(CoreString& text);
// Anchored: the text after the prefix when the path starts with it; not anchored: after its first
// occurrence anywhere; otherwise the whole path. Any '/' that follows is skipped too.
std::string_view SkipPathPrefix(std::string_view path, std::string_view prefix, bool anchored);
