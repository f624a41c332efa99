#pragma once

#include <cstddef>
#include <string>

// Extended attributes of files, by the platform's attribute name; on this machine they live in
// the "user." namespace of the file system. False when the file system refuses.
bool SetFileExtendedAttribute(const char* path, const char* name, const void* value, size_t size);
bool RemoveFileExtendedAttribute(const char* path, const char* name);
// False when the attribute is missing.
bool GetFileExtendedAttribute(const char* path, const char* name, std::string& value);
