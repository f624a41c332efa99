/*
 * Exercises the private file functions on a real file system, under a fresh folder for each test.
 * The fixture clears the process's umask, so an owner-only mode can come from nothing but the
 * functions themselves. The tests put links, existing files and loosened modes in the way, then
 * look at the returned result and at what is left on the disk, including files outside the folder
 * that a followed link would have changed.
 */
#include "Platform/System/PrivateFiles.h"
#include "Platform/System/Tests/TemporaryFolderTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The base class makes the folder first and removes it last; the umask is changed between the two.
class PrivateFiles : public TemporaryFolderTest
{
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        // The widest umask there is: the modes must not come from it.
        m_SavedMask = umask(0);
    }
    // The umask belongs to the whole process, so it is put back for the tests that run after this
    // one.
    void TearDown() override
    {
        umask(m_SavedMask);
        TemporaryFolderTest::TearDown();
    }

    // Looks at the name itself with lstat, so a link is not mistaken for its target. The mask
    // drops the file type bits and keeps the permissions with the set-id and sticky bits.
    static unsigned ModeOf(const std::string& path)
    {
        struct stat info;
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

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
    // The mode given when a file is opened applies just to a new file, so one that others can
    // already read and write has to be tightened separately.
    ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
    file = OpenPrivateFileForWriting(shared);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(SyncAndCloseFile(file));
    EXPECT_EQ(ModeOf(shared), 0600u);
    // The eight bytes of "old text" are gone although nothing was written through the stream.
    EXPECT_EQ(std::filesystem::file_size(shared), 0u);
}

TEST_F(PrivateFiles, ALinkInTheFilesPlaceIsNotFollowed)
{
    const std::string target = m_Root + "/target";
    std::ofstream(target) << "kept";
    const std::string link = m_Root + "/link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(OpenPrivateFileForWriting(link), nullptr);
    // The four bytes of "kept" are still there: the refused open did not truncate the target on
    // its way.
    EXPECT_EQ(std::filesystem::file_size(target), 4u);
}

TEST_F(PrivateFiles, FoldersAndTheirParentsAreTheUsersAlone)
{
    const std::string folder = m_Root + "/a/b/c";
    ASSERT_TRUE(CreatePrivateFolders(folder));
    // A parent made along the way gets the same mode as the last folder.
    EXPECT_EQ(ModeOf(m_Root + "/a"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(CreatePrivateFolders(folder)) << "an existing folder";
    std::ofstream(m_Root + "/file") << "x";
    // Something has the name already, but it is a regular file, so existing is not enough for
    // success.
    EXPECT_FALSE(CreatePrivateFolders(m_Root + "/file"));
}

// New files take no name already there, a link included; appending keeps what was there, owner-only.
TEST_F(PrivateFiles, NewFilesTakeNoExistingNameAndAppendsFollowNoLink)
{
    namespace fs = std::filesystem;
    const std::string target = m_Root + "/target";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, m_Root + "/link");
    fs::create_symlink(m_Root + "/nowhere", m_Root + "/dangling");
    for (const char* name : {"/target", "/link", "/dangling"})
    {
        // Cleared in each round, so an EEXIST left by the round before cannot satisfy the check.
        errno = 0;
        EXPECT_EQ(CreatePrivateFile(m_Root + name), nullptr) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    // Creating through the dangling link would have made this file.
    EXPECT_FALSE(fs::exists(m_Root + "/nowhere"));
    FILE* fresh = CreatePrivateFile(m_Root + "/fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(SyncAndCloseFile(fresh));
    EXPECT_EQ(ModeOf(m_Root + "/fresh"), 0600u);

    EXPECT_EQ(OpenPrivateFileForAppending(m_Root + "/link"), nullptr);
    // Readable by everyone before the open, so the 0600 checked at the end shows that appending
    // tightens an existing file.
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    FILE* log = OpenPrivateFileForAppending(target);
    ASSERT_NE(log, nullptr);
    fputs("+", log);
    EXPECT_TRUE(SyncAndCloseFile(log));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept+");
    EXPECT_EQ(ModeOf(target), 0600u);
}

// A folder is listed and emptied only while it is the user's own, and never through a link.
TEST_F(PrivateFiles, PrivateFoldersAreListedAndEmptiedWithoutFollowingLinks)
{
    namespace fs = std::filesystem;
    const std::string folder = m_Root + "/cache";
    const std::string outside = m_Root + "/outside";
    ASSERT_TRUE(CreatePrivateFolders(folder + "/inner"));
    ASSERT_TRUE(CreatePrivateFolders(outside));
    std::ofstream(outside + "/save") << "kept";
    std::ofstream(folder + "/file") << "x";
    // The link points at a regular file on purpose: listing it as a regular file would mean it had
    // been followed.
    fs::create_symlink(outside + "/save", folder + "/link");
    std::vector<PrivateFolderEntry> entries;
    std::string reason;
    ASSERT_TRUE(ListPrivateFolder(folder, entries, reason)) << reason;
    std::map<std::string, bool> listed;
    // Goes into a map because a folder lists its names in no set order.
    for (const PrivateFolderEntry& entry : entries)
        listed[entry.name] = entry.regularFile;
    EXPECT_EQ(listed, (std::map<std::string, bool> {{"file", true}, {"inner", false}, {"link", false}}));
    // The folder "inner" can go because it is empty; removing "link" must leave the file it points
    // at.
    for (const char* name : {"file", "link", "inner"})
        EXPECT_TRUE(RemoveFromFolder(folder, name)) << name;
    // A name that climbs out of the folder is refused; the file it leads to exists and is checked
    // below.
    EXPECT_FALSE(RemoveFromFolder(folder, "../outside/save"));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::exists(outside + "/save"));

    fs::create_directory_symlink(outside, m_Root + "/linked");
    EXPECT_FALSE(ListPrivateFolder(m_Root + "/linked", entries, reason));
    EXPECT_EQ(reason, "it is a symbolic link");
    // Removal makes its own check for a link in the folder's place and does not depend on an
    // earlier listing.
    EXPECT_FALSE(RemoveFromFolder(m_Root + "/linked", "save"));
    EXPECT_TRUE(fs::exists(outside + "/save"));
    // Still the user's own folder and not a link, so the write permission of the others is the
    // reason left for refusing it.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    EXPECT_FALSE(ListPrivateFolder(folder, entries, reason));
    EXPECT_EQ(reason, "other users may write to it");
}
