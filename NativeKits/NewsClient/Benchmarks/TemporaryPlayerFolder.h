#pragma once

#include "Platform/AppKit/PlayerDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The client's user defaults and caches live in a folder of their own for the run.
class TemporaryPlayerFolder
{
public:
    TemporaryPlayerFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-news-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Root = pattern;
        SetPlayerDataFolder(m_Root);
    }
    ~TemporaryPlayerFolder()
    {
        SetPlayerDataFolder("");
        std::filesystem::remove_all(m_Root);
    }
    TemporaryPlayerFolder(const TemporaryPlayerFolder&) = delete;
    TemporaryPlayerFolder& operator=(const TemporaryPlayerFolder&) = delete;

    const std::string& Root() const { return m_Root; }

private:
    std::string m_Root;
};
