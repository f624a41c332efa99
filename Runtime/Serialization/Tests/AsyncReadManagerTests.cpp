/*
 * Exercises the asynchronous file reader through commands that are filled in, submitted with
 * AsyncReadRequest and waited for with AsyncReadWaitDone. A command goes from idle to queued and
 * ends as done or failed, after which it can be submitted again. Its destination buffer belongs to
 * the caller and has to live until the wait returns. The manager's count of file opens makes its
 * cache of open files observable, and the last two tests cover concurrent submission and
 * completion order.
 */
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
class AsyncReadManagerTests : public FileTestFixture
{
protected:
    void SetUp() override
    {
        FileTestFixture::SetUp();
        // The manager lives between the base fixture's SetUp and TearDown, so the files it keeps
        // open are let go before the base cleans up.
        CreateAsyncReadManager();
    }
    void TearDown() override
    {
        ReleaseAsyncReadManager();
        FileTestFixture::TearDown();
    }

    // Submits and waits, so on return the status is final and the command, its buffer and its path
    // can be reused or destroyed.
    static int32_t ReadSync(AsyncReadCommand& command)
    {
        AsyncReadRequest(command);
        AsyncReadWaitDone(command);
        return command.GetStatus();
    }
};
} // namespace

TEST_F(AsyncReadManagerTests, StatusesFromIdleThroughQueuedToDoneOrFailed)
{
    std::string path = PathTo("data.bin");
    WriteText(path, "0123456789");

    AsyncReadCommand command;
    EXPECT_EQ(command.GetStatus(), AsyncReadCommand::kStatusIdle);
    AsyncReadWaitDone(command); // never submitted: returns at once
    EXPECT_EQ(command.GetStatus(), AsyncReadCommand::kStatusIdle);

    char buffer[4] = {};
    command.filePath = path.c_str();
    command.destination = buffer;
    command.byteCount = 4;
    command.fileOffset = 3;
    AsyncReadRequest(command);
    // The worker may finish before this check, so both states are right.
    EXPECT_TRUE(command.GetStatus() == AsyncReadCommand::kStatusQueued || command.GetStatus() == AsyncReadCommand::kStatusDone);
    AsyncReadWaitDone(command);
    EXPECT_EQ(command.GetStatus(), AsyncReadCommand::kStatusDone);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    AsyncReadWaitDone(command); // completed: returns at once

    command.fileOffset = 8; // only 2 of the 4 bytes are there
    EXPECT_EQ(ReadSync(command), AsyncReadCommand::kStatusFailed);
    command.byteCount = 0;
    EXPECT_EQ(ReadSync(command), AsyncReadCommand::kStatusDone);
}

TEST_F(AsyncReadManagerTests, MissingFileFailsWithAMessage)
{
    AsyncReadCommand command;
    std::string path = PathTo("missing.bin");
    command.filePath = path.c_str();
    char buffer[1];
    command.destination = buffer;
    command.byteCount = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ReadSync(command), AsyncReadCommand::kStatusFailed);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Could not open file " + path + " for read"), std::string::npos) << output;
}

TEST_F(AsyncReadManagerTests, KeepsFiveFilesOpenAndEvictsTheLeastRecentlyUsed)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
    {
        paths.push_back(PathTo("file" + std::to_string(i)));
        WriteText(paths.back(), std::string(1, char('a' + i)));
    }
    AsyncReadManager& manager = *GetAsyncReadManager();
    // A file holds one letter, from a in file 0 to f in file 5, so a read served from the wrong
    // open file is caught by its content.
    auto readFirstByte = [&](int index)
    {
        AsyncReadCommand command;
        char byte = 0;
        command.filePath = paths[size_t(index)].c_str();
        command.destination = &byte;
        command.byteCount = 1;
        EXPECT_EQ(ReadSync(command), AsyncReadCommand::kStatusDone);
        EXPECT_EQ(byte, char('a' + index));
    };

    for (int i = 0; i < 5; ++i)
        readFirstByte(i);
    // GetOpenCount is a running total of opens that does not fall on eviction, so a rise of one
    // means one cache miss.
    EXPECT_EQ(manager.GetOpenCount(), 5);
    // Also makes file 0 the most recently used, which leaves file 1 as the oldest.
    readFirstByte(0);
    EXPECT_EQ(manager.GetOpenCount(), 5) << "a cached file is not reopened";

    readFirstByte(5); // evicts file 1, the least recently used
    readFirstByte(0);
    EXPECT_EQ(manager.GetOpenCount(), 6);
    readFirstByte(1);
    EXPECT_EQ(manager.GetOpenCount(), 7);

    // Six files read in turn: the sixth evicts the first, which has to be opened again.
    AsyncReadCommand closeAll;
    // Empties the cache so that the loop below starts with misses. The total keeps counting, hence
    // the difference from before.
    closeAll.kind = AsyncReadCommand::kKindCloseAllFiles;
    ReadSync(closeAll);
    int before = manager.GetOpenCount();
    for (int i = 0; i < 6; ++i)
        readFirstByte(i);
    EXPECT_EQ(manager.GetOpenCount() - before, 6);
    readFirstByte(0);
    EXPECT_EQ(manager.GetOpenCount() - before, 7);
}

TEST_F(AsyncReadManagerTests, CommandsSubmittedTogetherShareOneOpen)
{
    std::string path = PathTo("shared.bin");
    WriteText(path, "abcdefgh");
    AsyncReadCommand first;
    AsyncReadCommand second;
    char a[4];
    char b[4];
    first.filePath = path.c_str();
    first.destination = a;
    first.byteCount = 4;
    second.filePath = path.c_str();
    second.destination = b;
    second.byteCount = 4;
    second.fileOffset = 4;
    AsyncReadRequest(first);
    AsyncReadRequest(second);
    AsyncReadWaitDone(second);
    AsyncReadWaitDone(first);
    EXPECT_EQ(std::string(a, 4), "abcd");
    EXPECT_EQ(std::string(b, 4), "efgh");
    EXPECT_EQ(GetAsyncReadManager()->GetOpenCount(), 1);
}

TEST_F(AsyncReadManagerTests, CloseCommands)
{
    std::string path = PathTo("closing.bin");
    WriteText(path, "x");
    AsyncReadCloseFile(PathTo("never-opened").c_str()); // completes and changes nothing

    AsyncReadCommand read;
    char byte;
    read.filePath = path.c_str();
    read.destination = &byte;
    read.byteCount = 1;
    EXPECT_EQ(ReadSync(read), AsyncReadCommand::kStatusDone);
    // Drops the cached file, so the next read opens it again and the total becomes 2. Closing a
    // path that was never opened added nothing to it.
    AsyncReadCloseFile(path.c_str());
    EXPECT_EQ(ReadSync(read), AsyncReadCommand::kStatusDone);
    EXPECT_EQ(GetAsyncReadManager()->GetOpenCount(), 2);

    AsyncReadCommand closeAll;
    closeAll.kind = AsyncReadCommand::kKindCloseAllFiles;
    EXPECT_EQ(ReadSync(closeAll), AsyncReadCommand::kStatusDone);
    AsyncReadCommand unknown;
    // A kind the manager does not handle ends as failed instead of leaving the waiter blocked.
    unknown.kind = 7;
    EXPECT_EQ(ReadSync(unknown), AsyncReadCommand::kStatusFailed);
}

TEST_F(AsyncReadManagerTests, ManyThreadsSubmitAndWait)
{
    std::string path = PathTo("busy.bin");
    std::string contents;
    for (int i = 0; i < 4096; ++i)
        contents += char('A' + i % 26);
    WriteText(path, contents);

    std::vector<std::thread> threads;
    std::atomic<int> mismatches {0};
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop changes it while threads run; what is captured
        // by reference outlives the joins below.
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    AsyncReadCommand command;
                    char buffer[16];
                    command.filePath = path.c_str();
                    command.destination = buffer;
                    command.byteCount = sizeof(buffer);
                    // The offset is at most 4079, so 16 bytes end inside the 4096. For t = 3 and i
                    // = 199 it is 9160 % 4080 = 1000.
                    command.fileOffset = uint64_t((t * 997 + i * 31) % (4096 - 16));
                    AsyncReadRequest(command);
                    AsyncReadWaitDone(command);
                    if (command.GetStatus() != AsyncReadCommand::kStatusDone
                        || std::string(buffer, 16) != contents.substr(command.fileOffset, 16))
                        ++mismatches;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// Whoever runs them, the worker or a waiter that does not wait for its wake, commands complete in
// submission order: once the last is done, so is every earlier one, with its own bytes.
TEST_F(AsyncReadManagerTests, WaitingForTheLastCommandFindsEveryEarlierOneDone)
{
    std::string path = PathTo("ordered.bin");
    std::string contents;
    for (int i = 0; i < 256; ++i)
        contents += char('a' + i % 26);
    WriteText(path, contents);

    for (int round = 0; round < 20; ++round)
    {
        AsyncReadCommand commands[12];
        char buffers[12][8] = {};
        for (int i = 0; i < 12; ++i)
        {
            commands[i].filePath = path.c_str();
            // The sixth command closes the file in mid-sequence, so the reads after it must open
            // it again and still deliver their own bytes.
            if (i == 5)
                commands[i].kind = AsyncReadCommand::kKindCloseFile;
            commands[i].destination = buffers[i];
            commands[i].byteCount = sizeof(buffers[i]);
            // The largest offset is 11 * 13 + 19 = 162, well inside the 256 bytes. A step of 13
            // gives neighbouring commands different letters, so buffers swapped between them show.
            commands[i].fileOffset = uint64_t(i * 13 + round);
            AsyncReadRequest(commands[i]);
        }
        // The statuses below are read without a further wait, which works just because completion
        // follows submission order.
        AsyncReadWaitDone(commands[11]);
        for (int i = 0; i < 12; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(commands[i].GetStatus(), AsyncReadCommand::kStatusDone);
            if (i != 5)
            {
                EXPECT_EQ(std::string(buffers[i], 8), contents.substr(size_t(i * 13 + round), 8));
            }
        }
        for (AsyncReadCommand& command : commands) // nothing may outlive the round, even on failure
            AsyncReadWaitDone(command);
    }
}
