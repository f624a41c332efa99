#pragma once

#include <string>
#include <vector>

// A whole file's bytes, read in blocks straight from its descriptor: no engine state (file system,
// memory manager) is needed, so tools and test processes that keep the engine untouched read
// through it too. False, with `bytes` empty, when the file cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
bool ReadFileBytes(const std::string& path, std::vector<char>& bytes);
