#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The "__info" text files of the download cache. The cache's own file holds its expiry time, 1
// and the oldest last-use time; an item's file holds -1, its last-use time, a count and that many
// file names. Both are read from untrusted disk contents: numbers are parsed as 64-bit with
// overflow refused, and a hostile count never sizes an allocation.

inline constexpr const char* kCacheInfoFileName = "__info";

// A file name that may stand inside a cached folder: not empty, no "/", not "." or "..".
bool IsSafeCacheEntryName(std::string_view name);

// The item info file of `folder`. With `names`, the names are read too and the read fails when
// fewer than the count follow, or when one of them is not a safe entry name.
bool ReadCachedFolderInfo(const char* folder, int64_t* lastUseTime, std::vector<CoreString>* names);
// Bytes written; 0 when the file cannot be opened or written.
uint64_t WriteCachedFolderInfo(const char* folder, const std::vector<CoreString>& names, int64_t time);
uint64_t WriteCachedFolderInfo(const char* folder, const std::vector<CoreString>& names);

// The cache info file's text: expiry, 1, oldest last-use time.
bool ParseCacheInfo(std::string_view text, int64_t& expiry, int64_t& oldestTime);
bool ParseCachedFolderInfo(std::string_view text, int64_t* lastUseTime, std::vector<CoreString>* names);

// Info files beyond this size are damaged and not read.
inline constexpr uint64_t kMaxCacheInfoFileSize = 1 << 20;
bool ReadCacheInfoText(const char* path, CoreString& contents);

// Writes `text` as the file at `path` through a stream opened with retries, after setting the
// file flags that exclude it from device backups. False when nothing or not all was written.
bool WriteCacheTextFile(const char* path, const CoreString& text);
