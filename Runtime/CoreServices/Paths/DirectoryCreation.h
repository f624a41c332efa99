#pragma once

#include <string_view>

// True when a folder exists at the path afterwards: missing ancestors are created from the top
// down; a file standing where a folder is needed makes it fail.
bool CreateDirectoryRecursive(std::string_view path);

bool IsDirectoryAt(std::string_view path);
// Anything at all at the path (file, folder, link).
bool ExistsAt(std::string_view path);
// Creates one folder whose parent exists; false when it could not be created.
bool CreateSingleDirectory(std::string_view path);
