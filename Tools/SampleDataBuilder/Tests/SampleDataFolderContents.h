#pragma once

#include "Platform/System/FileBytes.h"

#include <filesystem>
#include <map>
#include <string>

// Empty when the file cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    return bytes;
}

// Every file below the folder by its relative path, with its bytes.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
            contents[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    }
    return contents;
}
