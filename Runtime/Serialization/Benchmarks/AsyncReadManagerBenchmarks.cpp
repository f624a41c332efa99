/*
 * Times four ways of reading one temporary file from start to end: one manager command at a time,
 * two manager commands in flight, FileStream::ReadAt on the calling thread, and pread. Each
 * benchmark takes its request size from the range argument, reuses its buffers across iterations
 * and counts whole requests only. LargeFile writes the file on first use and the later callers
 * share it. The engine services a benchmark needs are created before its timing loop and destroyed
 * after it, so neither is measured.
 */
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileStream.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <benchmark/benchmark.h>
#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// Reading one large file front to back in fixed-size requests, through the read manager (submit,
// then wait, as the block reader of serialized files does) and through a plain pread loop, which
// is the limit the manager's thread hop and stdio layer are measured against.

namespace
{
// 64 MiB is a whole multiple of the 1 MiB chunk, so LargeFile writes exactly 64 chunks. It is not
// a multiple of 7168: 9362 requests cover 67,106,816 bytes and the last 2048 bytes are left
// unread.
constexpr uint64_t kFileSize = 64ull << 20;

const std::string& LargeFile()
{
    // An empty path means the file has not been written yet. Being static, the string outlives the
    // benchmarks, so commands may keep its c_str().
    static std::string path;
    if (path.empty())
    {
        // mkstemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real file name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-readbench-XXXXXX").string();
        int descriptor = mkstemp(pattern.data());
        std::vector<char> chunk(1 << 20);
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = char(i * 31);
        for (uint64_t written = 0; written < kFileSize; written += chunk.size())
        {
            // A short write counts as a failure. If mkstemp failed, the descriptor is -1 and this
            // write fails too, so the one check covers both.
            if (write(descriptor, chunk.data(), chunk.size()) != ssize_t(chunk.size()))
                abort();
        }
        close(descriptor);
        path = pattern;
        // Registered after path was constructed, so at exit the handler runs before the string is
        // destroyed.
        atexit([] { unlink(path.c_str()); });
    }
    return path;
}

void AsyncRead(benchmark::State& state)
{
    uint64_t requestSize = uint64_t(state.range(0));
    const std::string& path = LargeFile();
    CreateFileSystem();
    CreateAsyncReadManager();
    std::vector<char> buffer(requestSize);
    AsyncReadCommand command;
    command.filePath = path.c_str();
    command.destination = buffer.data();
    command.byteCount = requestSize;
    for (auto _ : state)
    {
        for (uint64_t offset = 0; offset + requestSize <= kFileSize; offset += requestSize)
        {
            // Only the offset changes between requests. The command and its buffer can be reused
            // because the previous request has been waited for.
            command.fileOffset = offset;
            AsyncReadRequest(command);
            AsyncReadWaitDone(command);
            if (command.GetStatus() != AsyncReadCommand::kStatusDone)
                state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Dividing and then multiplying rounds down to whole requests, matching what the loop above
    // reads.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize / requestSize * requestSize));
    ReleaseAsyncReadManager();
    DestroyFileSystem();
}

// Two commands in flight, as the block reader keeps them: the next read is queued before the
// current one is waited for, so the hand-over to the worker overlaps a read.
void AsyncReadTwoInFlight(benchmark::State& state)
{
    uint64_t requestSize = uint64_t(state.range(0));
    const std::string& path = LargeFile();
    CreateFileSystem();
    CreateAsyncReadManager();
    // Each command has its own buffer, since both reads can be running at once.
    std::vector<char> buffers[2] = {std::vector<char>(requestSize), std::vector<char>(requestSize)};
    AsyncReadCommand commands[2];
    for (int i = 0; i < 2; ++i)
    {
        commands[i].filePath = path.c_str();
        commands[i].destination = buffers[i].data();
        commands[i].byteCount = requestSize;
    }
    uint64_t count = kFileSize / requestSize;
    for (auto _ : state)
    {
        commands[0].fileOffset = 0;
        AsyncReadRequest(commands[0]);
        for (uint64_t i = 0; i < count; ++i)
        {
            // The last pass queues nothing, so no read is in flight when the loop ends and the
            // buffers can go.
            if (i + 1 < count)
            {
                // Slots alternate: pass 0 queues request 1 in slot 1 and waits for slot 0, then
                // pass 1 queues request 2 in slot 0. The slot being refilled is thus one already
                // waited for.
                AsyncReadCommand& next = commands[(i + 1) % 2];
                next.fileOffset = (i + 1) * requestSize;
                AsyncReadRequest(next);
            }
            AsyncReadCommand& current = commands[i % 2];
            AsyncReadWaitDone(current);
            if (current.GetStatus() != AsyncReadCommand::kStatusDone)
                state.SkipWithError("read failed");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * requestSize));
    ReleaseAsyncReadManager();
    DestroyFileSystem();
}

// The same reads on the calling thread through the file system, without the manager.
void FileStreamReadAt(benchmark::State& state)
{
    uint64_t requestSize = uint64_t(state.range(0));
    CreateFileSystem();
    FileStream stream;
    stream.Open(LargeFile().c_str(), kFileOpenRead);
    std::vector<char> buffer(requestSize);
    for (auto _ : state)
    {
        for (uint64_t offset = 0; offset + requestSize <= kFileSize; offset += requestSize)
        {
            if (stream.ReadAt(offset, buffer.data(), requestSize) != requestSize)
                state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize / requestSize * requestSize));
    stream.Close();
    DestroyFileSystem();
}

void PreadLoop(benchmark::State& state)
{
    uint64_t requestSize = uint64_t(state.range(0));
    int descriptor = open(LargeFile().c_str(), O_RDONLY);
    std::vector<char> buffer(requestSize);
    for (auto _ : state)
    {
        for (uint64_t offset = 0; offset + requestSize <= kFileSize; offset += requestSize)
        {
            if (pread(descriptor, buffer.data(), requestSize, off_t(offset)) != ssize_t(requestSize))
                state.SkipWithError("pread failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize / requestSize * requestSize));
    close(descriptor);
}
} // namespace

// Real time is used because the reads run on the manager's worker, which the calling thread's CPU
// time would leave out.
BENCHMARK(AsyncRead)->Arg(7168)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AsyncReadTwoInFlight)->Arg(7168)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FileStreamReadAt)->Arg(7168)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PreadLoop)->Arg(7168)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
