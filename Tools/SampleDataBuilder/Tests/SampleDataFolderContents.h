#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// Through the stream buffer in blocks: a character iterator costs several calls per byte in
// unoptimised test code, and these are whole data folders.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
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
