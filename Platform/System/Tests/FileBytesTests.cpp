/*
 * Writes small files into the test's own folder and reads them back through both forms of
 * ReadFileBytes, the string and the vector. The cases check the result and what the destination
 * holds afterwards, on failure too.
 */
#include "Platform/System/FileBytes.h"
#include "Platform/System/Tests/TemporaryFolderTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
class FileBytes : public TemporaryFolderTest
{
protected:
    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = m_Root + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
};
} // namespace

TEST_F(FileBytes, ReadsTheWholeFileAndRefusesWhatCannotBeRead)
{
    // Every byte value, over more than one block of the reader's loop.
    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary.push_back(char(i * 7 % 256));
    const struct
    {
        std::string path;
        bool read;
        std::string bytes;
    } cases[] = {
        {Write("binary", binary), true, binary},
        {Write("empty", ""), true, ""},
        {Write("text", "one\r\ntwo\n"), true, "one\r\ntwo\n"},
        {m_Root + "/missing", false, ""},
        {m_Root, false, ""}, // a folder opens, but reading it fails
    };
    for (const auto& entry : cases)
    {
        // Starts with old text, so a read that appends, or a failure that leaves the destination
        // alone, shows up.
        std::string bytes = "left from an earlier read";
        EXPECT_EQ(ReadFileBytes(entry.path, bytes), entry.read) << entry.path;
        EXPECT_EQ(bytes, entry.bytes) << entry.path;
        // Sized 25 more than the bytes just read, so the vector has to shrink, down to empty for a
        // file that cannot be read.
        std::vector<char> vector(bytes.size() + 25, 'x');
        EXPECT_EQ(ReadFileBytes(entry.path, vector), entry.read) << entry.path;
        EXPECT_EQ(std::string(vector.begin(), vector.end()), entry.bytes) << entry.path;
    }
}

TEST_F(FileBytes, ReadsPastTheSizeTheFileTells)
{
    // The kernel's files tell a size of 0 and hold text all the same.
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes("/proc/self/status", bytes));
    EXPECT_NE(bytes.find("Name:"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("nonvoluntary_ctxt_switches:"), std::string::npos) << "its last line too";
}
