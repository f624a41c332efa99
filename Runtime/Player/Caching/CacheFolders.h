#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <cstdint>
#include <string_view>

// The folders of the download cache: "RadirCache" in the user's Library folder holds one folder
// per cache and the "Temp" folder in which items are assembled under a "__lock" file.

inline constexpr const char* kCacheLockFileName = "__lock";

// Empty when the host has no Library folder.
CoreString GetCacheRoot();
// Whether the cache may keep items in the folder and delete below it: a folder itself, not a
// link, owned by the user and writable by nobody else. Otherwise a warning names it; another
// local user could have put it there to have the cache read or delete their choice of files.
bool IsUsableCacheFolder(const char* path);
// The root joined with the relative path; with `create`, the folder is made (and its parents) and
// the empty text comes back when that fails.
CoreString GetCachePath(const char* relativePath, bool create);
// A new uniquely named folder in the root's "Temp" folder; empty (after an error) when "Temp"
// cannot be had.
CoreString GetCacheTempFolder();
bool MoveCacheFolder(const char* source, const char* destination);
// Deletes what abandoned writers left in "Temp"; folders whose "__lock" is held stay. Nothing is
// deleted unless the root and "Temp" are usable (IsUsableCacheFolder); links in "Temp" are left.
void CleanCacheTempFolder();
// Sum of the lengths of all files below the path, links not followed; 0 for anything that is not
// a folder.
int64_t GetFolderSize(const char* path);
// The item folder name of a download: 40 hex digits of SHA-1 over the normalised URL followed by
// the version hash's 32 hex digits when it is not zero. Every part of the URL counts, so two
// different downloads never share an item.
CoreString MakeCacheFolderName(std::string_view url, const Hash128& version);
// The URL with surrounding blanks and its fragment removed and its scheme and host in lower case.
CoreString NormalizeCacheURL(std::string_view url);
