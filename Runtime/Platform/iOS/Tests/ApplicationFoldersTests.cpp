#include "Platform/AppKit/FileAttributes.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
TEST(BackupExclusion, FlagsOneAndEightFollowOneRule)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-backup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string path = std::string(pattern) + "/save.dat";
    std::ofstream(path) << "x";
    auto excluded = [&]
    {
        std::string value;
        return GetFileExtendedAttribute(path.c_str(), "com.apple.MobileBackup", value) && value == std::string(1, '\1');
    };
    struct Step
    {
        uint32_t mask;
        uint32_t flags;
        bool excludedAfter;
    } steps[] = {
        {1, 1, true},  // excludes
        {1, 0, true},  // mask 1 without the flag leaves the exclusion
        {8, 0, false}, // mask 8 removes it
        {8, 8, true},
        {2, 0, true},  // neither bit in the mask: nothing changes
        {9, 0, false},
        {1, 8, true},  // flag 8 under mask 1 excludes as well
    };
    for (const Step& step : steps)
    {
        SetFileBackupFlags(path.c_str(), step.mask, step.flags);
        EXPECT_EQ(excluded(), step.excludedAfter) << step.mask << "/" << step.flags;
    }
    std::filesystem::remove_all(pattern);
}
} // namespace
