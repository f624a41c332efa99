#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <benchmark/benchmark.h>
#include <filesystem>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// A serialized file of 100,000 small objects loaded whole by the persistent manager (produce,
// read, register, awaken), beside a plain read of the same file and a hand-written loop that
// creates the same objects and fills them from the same bytes.
namespace
{
class BenchAsset : public NamedObject
{
    RADIR_OBJECT_CLASS(BenchAsset, NamedObject, 323)

public:
    BenchAsset(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Weight, "m_Weight");
        transfer.Transfer(m_Link, "m_Link");
    }

    int32_t m_Value = 0;
    float m_Weight = 0;
    PPtr<Object> m_Link;
};
RADIR_IMPLEMENT_OBJECT_CLASS(BenchAsset)
RADIR_IMPLEMENT_RUN_TRANSFER(BenchAsset)

constexpr int kLoadedObjectCount = 100000;

struct BenchFile
{
    std::string path;
    uint64_t size = 0;

    BenchFile()
    {
        CreateFileSystem();
        CreateAsyncReadManager();
        Object::StaticInitialize();
        BenchAsset::RegisterClass();
        Object::BuildClassRegistry();
        CreatePersistentManager();

        path = (std::filesystem::temp_directory_path() / "radir-persistent-bench-").string() + std::to_string(getpid())
            + ".assets";
        std::vector<WriteObjectEntry> entries;
        BenchAsset* previous = nullptr;
        for (int i = 0; i < kLoadedObjectCount; ++i)
        {
            BenchAsset* asset = static_cast<BenchAsset*>(
                Object::CreateByClassID(BenchAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            asset->SetName(i % 2 == 0 ? "Tile" : "A somewhat longer object name");
            asset->m_Value = i;
            asset->m_Weight = float(i) * 0.5f;
            asset->m_Link = previous;
            previous = asset;
            entries.push_back({asset, i + 1});
        }
        GetPersistentManager()->WriteFile(path.c_str(), entries.data(), int(entries.size()));
        for (const WriteObjectEntry& entry : entries)
            DestroyObjectNow(entry.object);
        size = GetFileLength(path.c_str());
    }
    ~BenchFile()
    {
        std::remove(path.c_str());
        DestroyPersistentManager();
        Object::StaticDestroy();
        DestroyFileSystem();
    }
};

BenchFile& GetBenchFile()
{
    static BenchFile file;
    return file;
}

void DestroyLoaded(const dynamic_array<InstanceID>& ids)
{
    for (InstanceID id : ids)
        DestroyObjectNow(Object::IDToPointer(id));
}

// Scene mode: one block of ids, non-persistent objects; the whole load up to the awake calls.
void BM_LoadFileCompletelySceneMode(benchmark::State& state)
{
    BenchFile& file = GetBenchFile();
    PersistentManager& manager = *GetPersistentManager();
    dynamic_array<InstanceID> ids;
    for (auto _ : state)
    {
        manager.LoadFileCompletely(file.path.c_str(), nullptr, &ids, kLoadFileSceneMode, nullptr);
        manager.AwakeAllThreadedObjects();
        state.PauseTiming();
        DestroyLoaded(ids);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLoadedObjectCount);
    state.SetBytesProcessed(state.iterations() * int64_t(file.size));
}
BENCHMARK(BM_LoadFileCompletelySceneMode)->Unit(benchmark::kMillisecond);

// Persistent objects: ids through the remapper's maps, as asset files load.
void BM_LoadFileCompletelyPersistent(benchmark::State& state)
{
    BenchFile& file = GetBenchFile();
    PersistentManager& manager = *GetPersistentManager();
    dynamic_array<InstanceID> ids;
    for (auto _ : state)
    {
        manager.LoadFileCompletely(file.path.c_str(), nullptr, &ids, 0, nullptr);
        manager.AwakeAllThreadedObjects();
        state.PauseTiming();
        // Closed first, so that the destroyed objects are not remembered as destroyed.
        manager.UnloadStream(file.path.c_str());
        DestroyLoaded(ids);
        manager.ForgetFileInstanceIDs(file.path.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLoadedObjectCount);
    state.SetBytesProcessed(state.iterations() * int64_t(file.size));
}
BENCHMARK(BM_LoadFileCompletelyPersistent)->Unit(benchmark::kMillisecond);

// What a load can hardly beat: the file read whole, then each object created as the loader
// creates it and filled by hand from its stored bytes (name, value, weight, link), with no
// transfer, no table and no awake calls. Where the objects lie comes from the file's table,
// looked up once before timing.
void BM_HandWrittenLoadLoop(benchmark::State& state)
{
    BenchFile& file = GetBenchFile();
    SerializedFile* serialized = SerializedFile::Create();
    if (serialized->InitializeRead(file.path.c_str(), ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0)) != 0)
    {
        serialized->Release();
        state.SkipWithError("the file did not open");
        return;
    }
    const std::vector<ObjectInfo> objects(serialized->GetObjects().begin(), serialized->GetObjects().end());
    serialized->Release();

    std::vector<char> buffer(file.size);
    dynamic_array<InstanceID> ids;
    auto readAt = [&buffer](size_t& at, auto& value)
    {
        std::memcpy(&value, buffer.data() + at, sizeof(value));
        at += sizeof(value);
    };
    for (auto _ : state)
    {
        FILE* stream = std::fopen(file.path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), stream));
        std::fclose(stream);
        ids.clear();
        CoreString name;
        for (const ObjectInfo& info : objects)
        {
            BenchAsset* asset = static_cast<BenchAsset*>(
                Object::CreateByClassID(BenchAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            size_t at = info.byteStart;
            int32_t length = 0;
            readAt(at, length);
            name.assign(buffer.data() + at, size_t(length));
            at = (at + size_t(length) + 3) & ~size_t(3);
            asset->SetName(name.c_str());
            readAt(at, asset->m_Value);
            readAt(at, asset->m_Weight);
            FileLocalObjectID link;
            readAt(at, link.fileID);
            readAt(at, link.pathID);
            asset->m_Link.SetInstanceID(InstanceID(link.pathID));
            ids.push_back(asset->GetInstanceID());
        }
        state.PauseTiming();
        DestroyLoaded(ids);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(objects.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(file.size));
}
BENCHMARK(BM_HandWrittenLoadLoop)->Unit(benchmark::kMillisecond);

// The same bytes read whole with the C library: the floor of any load.
void BM_RawFileRead(benchmark::State& state)
{
    BenchFile& file = GetBenchFile();
    std::vector<char> buffer(file.size);
    for (auto _ : state)
    {
        FILE* stream = std::fopen(file.path.c_str(), "rb");
        const size_t read = std::fread(buffer.data(), 1, buffer.size(), stream);
        std::fclose(stream);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(file.size));
}
BENCHMARK(BM_RawFileRead)->Unit(benchmark::kMillisecond);
} // namespace
