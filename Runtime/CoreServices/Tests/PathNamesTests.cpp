/*
 * Checks the path helpers against small tables of inputs and results, then the creation of nested
 * directories on the real file system. The text helpers need no set-up. The directory tests each
 * work in a fresh temporary folder that is removed afterwards.
 */
#include "Runtime/CoreServices/Paths/DirectoryCreation.h"
#include "Runtime/CoreServices/Paths/FileModificationTime.h"
#include "Runtime/CoreServices/Paths/PathNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
struct PathCase
{
    const char* input;
    const char* expected;
};

template<class Function> void CheckTable(Function function, std::initializer_list<PathCase> cases)
{
    // Prints the input on a mismatch, since the line reported is the same for each row.
    for (const PathCase& c : cases)
        EXPECT_EQ(function(c.input), c.expected) << "input: " << c.input;
}
} // namespace

TEST(PathNames, AppendPathComponentUsesExactlyOneSlash)
{
    EXPECT_EQ(AppendPathComponent("a/", "/b"), "a/b");
    EXPECT_EQ(AppendPathComponent("a", "b"), "a/b");
    EXPECT_EQ(AppendPathComponent("a/", "b"), "a/b");
    EXPECT_EQ(AppendPathComponent("a", "/b"), "a/b");
    EXPECT_EQ(AppendPathComponent("", "b"), "b");
    EXPECT_EQ(AppendPathComponent("a", ""), "a");
    EXPECT_EQ(AppendPathExtension("file", "txt"), "file.txt");
    EXPECT_EQ(AppendPathExtension("file", ""), "file");
}

TEST(PathNames, Extensions)
{
    // Only a dot after the last slash counts, so "dir.old/file" has no extension, while ".hidden"
    // is all extension.
    CheckTable(GetPathExtension,
        {{"dir.old/file", ""}, {"file.tar.gz", "gz"}, {"file.", ""}, {"noext", ""}, {".hidden", "hidden"}});
    CheckTable(RemovePathExtension, {{"dir.old/file", "dir.old/file"}, {"a/file.tar.gz", "a/file.tar"}, {"x", "x"}});
}

TEST(PathNames, Components)
{
    // A trailing slash is dropped before the component is, so "a/b/" gives "a".
    // GetLastPathComponent differs: for "a/" it returns the empty text after the slash.
    CheckTable(RemoveLastPathComponent,
        {{"/a", "/"}, {"a", ""}, {"a//b", "a"}, {"a/b/", "a"}, {"/a/b/c", "/a/b"}, {"/", ""}, {"", ""}, {"//a", "/"}});
    CheckTable(GetLastPathComponent, {{"a/b", "b"}, {"b", "b"}, {"a/", ""}, {"", ""}});
    CheckTable(GetTextAfterFirstSlash, {{"a/b/c", "b/c"}, {"abc", ""}, {"/x", "x"}});
    CheckTable(RemoveLeadingSlash, {{"/a/b", "a/b"}, {"//server/a", "//server/a"}, {"/", "/"}, {"a", "a"}});
}

TEST(PathNames, BackslashesAndPrefixes)
{
    CoreString text("C:\\data\\file");
    ConvertBackslashesToSlashes(text);
    EXPECT_EQ(text, "C:/data/file");

    // With true the prefix must stand at the very start. With false it may be found further in,
    // and everything before it goes too, along with all the slashes that follow it.
    EXPECT_EQ(SkipPathPrefix("archive:/CAB-1/file", "archive:", true), "CAB-1/file");
    EXPECT_EQ(SkipPathPrefix("x/archive:/file", "archive:", true), "x/archive:/file");
    EXPECT_EQ(SkipPathPrefix("x/archive:///file", "archive:", false), "file");
    EXPECT_EQ(SkipPathPrefix("plain", "archive:", false), "plain");
}

TEST(PathNames, FileModificationTimeSplitsTheSeconds)
{
    FileModificationTime time;
    time.FromTime(0x123456789ALL);
    // The low 32 bits are 0x3456789A, and the bits above them leave 0x12 for the high part.
    EXPECT_EQ(time.high, 0x12);
    EXPECT_EQ(time.zero, 0);
    EXPECT_EQ(time.low, 0x3456789Au);
    time.Clear();
    EXPECT_EQ(time.low, 0u);
}

namespace
{
struct DirectoryCreation : testing::Test
{
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-dirs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }
    std::string m_Root;
};
} // namespace

TEST_F(DirectoryCreation, CreatesEveryMissingAncestor)
{
    EXPECT_TRUE(CreateDirectoryRecursive(""));
    EXPECT_TRUE(CreateDirectoryRecursive(m_Root));
    // The doubled and the trailing slash must not count as components with empty names.
    const std::string deep = m_Root + "/a/b//c/";
    EXPECT_TRUE(CreateDirectoryRecursive(deep));
    EXPECT_TRUE(std::filesystem::is_directory(m_Root + "/a/b/c"));
    EXPECT_TRUE(CreateDirectoryRecursive(deep)); // already there
}

TEST_F(DirectoryCreation, AFileInTheWayFails)
{
    std::ofstream(m_Root + "/file") << "x";
    EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/file"));
    EXPECT_FALSE(CreateDirectoryRecursive(m_Root + "/file/below"));
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/file/below"));
}

TEST_F(DirectoryCreation, VeryDeepPathsDoNotRecurse)
{
    // Far beyond what the system accepts; must fail cleanly rather than exhaust the stack. The
    // file at the top stops the creation after the full walk up.
    std::ofstream(m_Root + "/d") << "x";
    std::string path = m_Root;
    for (int i = 0; i < 20000; ++i)
        path += "/d";
    EXPECT_FALSE(CreateDirectoryRecursive(path));
}
