#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/FileCacherRead.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>
#include <filesystem>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// A file of many small objects read object by object through the block cache, beside a plain
// sequential read of the same bytes (the physical limit of this path) and the version-tolerant
// reader over the same stored layout.
namespace
{
struct SmallObject
{
    int32_t id = 0;
    float weight = 0;
    CoreString name;
    dynamic_array<int16_t> values;
    PPtr<Object> link;

    static const char* GetTypeString() { return "SmallObject"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(weight, "m_Weight");
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(values, "m_Values");
        transfer.Align();
        transfer.Transfer(link, "m_Link");
    }
};

constexpr int kTransferredObjectCount = 50000;
constexpr size_t kBlockSize = 7168;

struct ObjectFile
{
    std::string path;
    std::vector<size_t> starts; // object i spans [starts[i], starts[i + 1])
    TypeTree tree;

    ObjectFile()
    {
        CreateFileSystem();
        CreateAsyncReadManager();
        path = (std::filesystem::temp_directory_path() / "radir-transfer-bench-").string() + std::to_string(getpid())
            + ".bin";
        std::vector<uint8_t> bytes;
        for (int i = 0; i < kTransferredObjectCount; ++i)
        {
            SmallObject object;
            object.id = i;
            object.weight = float(i) * 0.5f;
            object.name = ("object_" + std::to_string(i)).c_str();
            object.values = {int16_t(i), int16_t(i + 1), int16_t(i + 2)};
            object.link.SetInstanceID(i);
            BlockMemoryCacheWriter writer(kMemSerialization);
            StreamWriteTransfer transfer(0);
            transfer.SetWriter(writer);
            object.Transfer(transfer);
            transfer.Complete();
            MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(writer.GetFileLength()), writer.GetCacheSize());
            starts.push_back(bytes.size());
            bytes.resize(bytes.size() + writer.GetFileLength());
            ReadFileCache(reader, bytes.data() + starts.back(), 0, writer.GetFileLength());
            while (bytes.size() % 8 != 0) // objects start aligned in serialized files
                bytes.push_back(0);
            if (i == 0)
            {
                TypeTreeBuildTransfer build(tree, 0, &object, int32_t(sizeof(object)));
                build.BeginTransfer("Base", SmallObject::GetTypeString(), &object, 0);
                object.Transfer(build);
                build.EndTransfer();
            }
        }
        starts.push_back(bytes.size());
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~ObjectFile() { std::remove(path.c_str()); }
    size_t Size() const { return starts.back(); }
};

ObjectFile& File()
{
    static ObjectFile file;
    return file;
}

void BM_RawSequentialRead(benchmark::State& state)
{
    ObjectFile& file = File();
    std::vector<uint8_t> buffer(kBlockSize);
    for (auto _ : state)
    {
        const int descriptor = open(file.path.c_str(), O_RDONLY);
        size_t total = 0;
        for (ssize_t got; (got = read(descriptor, buffer.data(), buffer.size())) > 0;)
            total += size_t(got);
        close(descriptor);
        benchmark::DoNotOptimize(total);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Size()));
}
BENCHMARK(BM_RawSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

template<class Kind> [[gnu::always_inline]] inline void ReadObject(CacheReaderBase& reader, const ObjectFile& file, int i, SmallObject& object)
{
    const size_t start = file.starts[size_t(i)];
    const size_t size = file.starts[size_t(i) + 1] - start;
    if constexpr (std::is_same_v<Kind, TypeTreeReadTransfer>)
    {
        TypeTreeReadTransfer transfer(file.tree.Root(), reader, start, size, kTransferReadFromSerializedFile);
        transfer.BeginTransfer("Base", SmallObject::GetTypeString(), nullptr, true);
        object.Transfer(transfer);
        transfer.EndTransfer();
        transfer.End();
    }
    else
    {
        Kind transfer(kTransferReadFromSerializedFile);
        transfer.SetReader(reader, start, size);
        object.Transfer(transfer);
        transfer.End();
    }
}

// Reads every object of the file. A loader's new objects bring their own allocations (here the
// value array), which have nothing to do with the stream: by default one object is read over
// and over, the way a caller refills existing storage (and no object is built per read).
// Kept out of line so that profiles attribute the reads to it.
template<class Kind, bool kNewObjects = false> [[gnu::noinline]] int64_t ReadAllObjects(CacheReaderBase& reader, const ObjectFile& file)
{
    SmallObject reused;
    int64_t sum = 0;
    for (int i = 0; i < kTransferredObjectCount; ++i)
    {
        if constexpr (kNewObjects)
        {
            SmallObject created;
            ReadObject<Kind>(reader, file, i, created);
            sum += created.id + created.values[2];
        }
        else
        {
            ReadObject<Kind>(reader, file, i, reused);
            sum += reused.id + reused.values[2];
        }
    }
    return sum;
}

template<class Kind, bool kNewObjects = false> void ReadFileObjects(benchmark::State& state)
{
    ObjectFile& file = File();
    for (auto _ : state)
    {
        FileCacherRead reader(file.path.c_str(), kBlockSize);
        benchmark::DoNotOptimize(ReadAllObjects<Kind, kNewObjects>(reader, file));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Size()));
}

void BM_StreamedRead(benchmark::State& state)
{
    ReadFileObjects<StreamReadTransfer>(state);
}
BENCHMARK(BM_StreamedRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StreamedReadNewObjects(benchmark::State& state)
{
    ReadFileObjects<StreamReadTransfer, true>(state);
}
BENCHMARK(BM_StreamedReadNewObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same objects from blocks already in memory: the cost of the transfer and cursor alone.
void BM_StreamedReadFromMemory(benchmark::State& state)
{
    ObjectFile& file = File();
    std::vector<uint8_t> bytes(file.Size());
    FILE* handle = std::fopen(file.path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), handle));
    std::fclose(handle);
    std::vector<uint8_t*> blocks;
    bytes.resize((bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize);
    for (size_t at = 0; at < bytes.size(); at += kBlockSize)
        blocks.push_back(bytes.data() + at);
    MemoryCacherReadBlocks reader(blocks.data(), uint32_t(file.Size()), kBlockSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAllObjects<StreamReadTransfer>(reader, file));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.Size()));
}
BENCHMARK(BM_StreamedReadFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TypeTreeRead(benchmark::State& state)
{
    ReadFileObjects<TypeTreeReadTransfer>(state);
}
BENCHMARK(BM_TypeTreeRead)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
