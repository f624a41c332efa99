#include "Platform/System/PrivateFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class PrivateFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-private-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        // The widest umask there is: the modes must not come from it.
        m_SavedMask = umask(0);
    }
    void TearDown() override
    {
        umask(m_SavedMask);
        std::filesystem::remove_all(m_Root);
    }

    static unsigned ModeOf(const std::string& path)
    {
        struct stat info;
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    std::string m_Root;
    mode_t m_SavedMask = 0;
};
} // namespace

TEST_F(PrivateFiles, FilesAreTheUsersAloneNewOrTruncated)
{
    const std::string fresh = m_Root + "/fresh";
    FILE* file = OpenPrivateFileForWriting(fresh);
    ASSERT_NE(file, nullptr);
    fputs("abc", file);
    EXPECT_TRUE(SyncAndCloseFile(file));
    EXPECT_EQ(ModeOf(fresh), 0600u);

    const std::string shared = m_Root + "/shared";
    std::ofstream(shared) << "old text";
    ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
    file = OpenPrivateFileForWriting(shared);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(SyncAndCloseFile(file));
    EXPECT_EQ(ModeOf(shared), 0600u);
    EXPECT_EQ(std::filesystem::file_size(shared), 0u);
}

TEST_F(PrivateFiles, ALinkInTheFilesPlaceIsNotFollowed)
{
    const std::string target = m_Root + "/target";
    std::ofstream(target) << "kept";
    const std::string link = m_Root + "/link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(OpenPrivateFileForWriting(link), nullptr);
    EXPECT_EQ(std::filesystem::file_size(target), 4u);
}

TEST_F(PrivateFiles, FoldersAndTheirParentsAreTheUsersAlone)
{
    const std::string folder = m_Root + "/a/b/c";
    ASSERT_TRUE(CreatePrivateFolders(folder));
    EXPECT_EQ(ModeOf(m_Root + "/a"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(CreatePrivateFolders(folder)) << "an existing folder";
    std::ofstream(m_Root + "/file") << "x";
    EXPECT_FALSE(CreatePrivateFolders(m_Root + "/file"));
}
