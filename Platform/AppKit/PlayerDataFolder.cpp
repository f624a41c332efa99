/*
 * Settles one root folder, set explicitly or derived from the environment on first request, and
 * builds the other paths under it. A mutex guards the choice, which then holds until set again; an
 * empty root makes the derived paths empty.
 */
#include "Platform/AppKit/PlayerDataFolder.h"

#include <cstdlib>
#include <mutex>

namespace
{
std::mutex gFolderMutex;
bool gFolderChosen = false;
std::string gFolder;

std::string DefaultPlayerDataFolder()
{
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::string(dataHome) + "/Radir";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/Radir";
    return std::string();
}
} // namespace

void SetPlayerDataFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gFolder = path;
    // "/data//" becomes "/data", while "/" alone is kept.
    while (gFolder.size() > 1 && gFolder.back() == '/')
        gFolder.pop_back();
    gFolderChosen = true;
}

std::string GetPlayerDataFolder()
{
    std::lock_guard<std::mutex> lock(gFolderMutex);
    if (!gFolderChosen)
    {
        // Runs with gFolderMutex held, so it must not call GetPlayerDataFolder: the mutex is not
        // recursive. An empty result is kept too and not looked up again.
        gFolder = DefaultPlayerDataFolder();
        gFolderChosen = true;
    }
    return gFolder;
}

namespace
{
std::string PlayerDataSubfolder(const char* name)
{
    const std::string root = GetPlayerDataFolder();
    return root.empty() ? root : root + "/" + name;
}
} // namespace

std::string GetDocumentsPath()
{
    return PlayerDataSubfolder("Documents");
}

std::string GetLibraryPath()
{
    return PlayerDataSubfolder("Library");
}

std::string GetCachesPath()
{
    return PlayerDataSubfolder("Library/Caches");
}
