// The program's player data folder: a private temporary one, removed at the end, so that whatever
// a test reaches without choosing a folder of its own (the news client's video cache, say) never
// lands in the user's real one.
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/PlayerDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
class PlayerDataEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("radir-game-tests-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Folder);
        SetPlayerDataFolder(m_Folder.string());
    }
    void TearDown() override
    {
        // A news answer drained at a test's end queues its video lookup, which makes the cache
        // folder in here: the folder goes only after the queue's work has run.
        WaitForBackgroundQueue();
        std::filesystem::remove_all(m_Folder);
    }

private:
    std::filesystem::path m_Folder;
};

[[maybe_unused]] testing::Environment* const s_PlayerDataEnvironment
    = testing::AddGlobalTestEnvironment(new PlayerDataEnvironment);
} // namespace
