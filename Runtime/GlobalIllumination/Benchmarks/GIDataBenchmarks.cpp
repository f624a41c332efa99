// The id-set diff beside std::set_difference on the same sorted ids, and the 4 KB-window GI file
// stream reading a 16 MB file in GI-sized fields beside one pread of the whole file.
#include "Runtime/GlobalIllumination/RadirGeoStream.h"
#include "Runtime/GlobalIllumination/SortedIdSet.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kIds = 10000;

// Two sets of 10,000 ids sharing 9,000: every fifth id of one is missing from the other.
Hash128 IdAt(uint64_t index)
{
    Hash128 id;
    id.u64[0] = index * 0x9E3779B97F4A7C15ull;
    id.u64[1] = index;
    return id;
}

std::vector<Hash128> Ids(int offset)
{
    std::vector<Hash128> ids;
    for (int i = 0; i < kIds + kIds / 10; ++i)
        if ((i + offset) % 11 != 0)
            ids.push_back(IdAt(uint64_t(i)));
    ids.resize(kIds);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void BM_SortedIdSetDiff(benchmark::State& state)
{
    const std::vector<Hash128> current = Ids(0);
    const std::vector<Hash128> wanted = Ids(5);
    for (auto _ : state)
    {
        state.PauseTiming();
        SortedIdSet<Hash128> a;
        SortedIdSet<Hash128> b;
        for (const Hash128& id : current)
            a.Append(id);
        for (const Hash128& id : wanted)
            b.Append(id);
        // The content hashes are cached between frames, as the runtime's sets keep them; the
        // first comparison after a change pays for them once (BM_SortedIdSetContentHash).
        a.GetContentHash();
        b.GetContentHash();
        state.ResumeTiming();
        SortedIdSetDiff<Hash128> diff;
        benchmark::DoNotOptimize(SortedIdSet<Hash128>::Diff(a, b, diff));
    }
}
BENCHMARK(BM_SortedIdSetDiff);

void BM_SortedIdSetContentHash(benchmark::State& state)
{
    const std::vector<Hash128> ids = Ids(0);
    SortedIdSet<Hash128> set;
    for (const Hash128& id : ids)
        set.Append(id);
    set.EnsureSorted();
    for (auto _ : state)
    {
        set.Append(ids[0]); // marks the hash stale; the duplicate goes at the next sort
        benchmark::DoNotOptimize(set.GetContentHash());
    }
}
BENCHMARK(BM_SortedIdSetContentHash);

// The peer: both differences of the same sorted ids into reserved vectors (the diff's arrays
// grow from empty, as the runtime's do).
void BM_StdSetDifference(benchmark::State& state)
{
    const std::vector<Hash128> current = Ids(0);
    const std::vector<Hash128> wanted = Ids(5);
    for (auto _ : state)
    {
        std::vector<Hash128> added;
        std::vector<Hash128> removed;
        std::set_difference(wanted.begin(), wanted.end(), current.begin(), current.end(), std::back_inserter(added));
        std::set_difference(current.begin(), current.end(), wanted.begin(), wanted.end(), std::back_inserter(removed));
        benchmark::DoNotOptimize(added.data());
        benchmark::DoNotOptimize(removed.data());
    }
}
BENCHMARK(BM_StdSetDifference);

constexpr size_t kFileBytes = 16u << 20;

class GIFile
{
public:
    GIFile()
    {
        if (GetFileSystem() == nullptr)
            CreateFileSystem();
        m_Path = (std::filesystem::temp_directory_path() / ("radir-gi-bench-" + std::to_string(getpid()) + ".bin")).string();
        std::vector<char> bytes(kFileBytes);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31);
        std::ofstream(m_Path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~GIFile() { std::remove(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

GIFile& File()
{
    static GIFile file;
    return file;
}

// Fields as a GI block is read: a header word, then runs of 4-, 16- and 64-byte fields.
void BM_RadirGeoStreamFields(benchmark::State& state)
{
    const std::string& path = File().Path();
    std::vector<char> field(64);
    for (auto _ : state)
    {
        FileAccessor file;
        file.Open(path.c_str(), kFileOpenRead);
        RadirGeoStream stream(file);
        static constexpr size_t kSizes[3] = {4, 16, 64};
        size_t total = 0;
        for (size_t i = 0; total + 64 <= kFileBytes; ++i)
        {
            const size_t size = kSizes[i % 3];
            stream.Read(field.data(), size, 1);
            total += size;
        }
        benchmark::DoNotOptimize(field.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}
BENCHMARK(BM_RadirGeoStreamFields)->Unit(benchmark::kMillisecond);

void BM_SinglePread(benchmark::State& state)
{
    const std::string& path = File().Path();
    std::vector<char> buffer(kFileBytes);
    for (auto _ : state)
    {
        const int descriptor = open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(pread(descriptor, buffer.data(), buffer.size(), 0));
        close(descriptor);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}
BENCHMARK(BM_SinglePread)->Unit(benchmark::kMillisecond);
} // namespace
