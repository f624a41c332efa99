#pragma once

#include <string_view>

// Where the folder functions below look and create. The engine's file system installs its own
// once it exists, so "mem:/" and other mounted folders work; before that (and after) the local
// disk answers.
struct DirectoryOperations
{
    bool (*isDirectory)(const char* path);
    // Anything at all at the path (file, folder, link).
    bool (*exists)(const char* path);
    // One folder whose parent exists; true also when a folder is there already.
    bool (*createDirectory)(const char* path);
};

// Null restores the local disk. The table must outlive its use; thread-safe.
void SetDirectoryOperations(const DirectoryOperations* operations);

// True when a folder exists at the path afterwards: missing ancestors are created from the top
// down; a file standing where a folder is needed makes it fail.
bool CreateDirectoryRecursive(std::string_view path);

bool IsDirectoryAt(std::string_view path);
bool ExistsAt(std::string_view path);
// Creates one folder whose parent exists; false when it could not be created.
bool CreateSingleDirectory(std::string_view path);
