#pragma once

#include "Platform/AppKit/PlayerDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Each test gets a fresh player data folder, "<root>/player", below a temporary root that is
// removed afterwards.
class PlayerDataFolderFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root + "/player");
    }
    void TearDown() override
    {
        SetPlayerDataFolder("");
        std::filesystem::remove_all(m_Root);
    }

    std::string m_Root;
};
