/*
 * Times metadata parsing on blocks generated in memory, so no file access is measured.
 * SceneMetadata fills a SerializedFile and writes its metadata out; ParseMetadata reads that block
 * into a new SerializedFile in each iteration. BuildTree produces the type tree by running
 * SceneComponent's Transfer through a TypeTreeBuildTransfer, for the scene block as well as for
 * the single-tree benchmark. The tree benchmarks write a TypeTree once and parse the bytes
 * repeatedly. Writing and reading must agree on version and byte order.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Serialization/SerializedFile/MetadataCursor.h"
#include "Runtime/Serialization/SerializedFile/MetadataWriter.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

// The metadata block of a large scene (60 classes with trees, 20,000 objects, script types and
// externals) parsed in each byte order, beside a plain copy of the same bytes: the parse walks the
// block once, so the copy is the floor it is measured against. Stored trees are read in both
// forms on their own.
namespace
{
// Used both as a single field and as an array element of SceneComponent, which gives the tree
// nested levels. The position is transferred as three separately named floats.
struct Element
{
    float position[3] = {};
    int32_t flags = 0;
    PPtr<Object> target;
    static const char* GetTypeString() { return "ElementOfAScene"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(position[0], "x");
        transfer.Transfer(position[1], "y");
        transfer.Transfer(position[2], "z");
        transfer.Transfer(flags, "m_Flags");
        transfer.Transfer(target, "m_Target");
    }
};

struct SceneComponent
{
    CoreString name;
    dynamic_array<Element> elements;
    dynamic_array<CoreString> tags;
    Element main;
    bool enabled = false;
    static const char* GetTypeString() { return "SceneComponent"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(elements, "m_Elements");
        transfer.Transfer(tags, "m_Tags");
        transfer.Transfer(main, "m_Main");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
    }
};

// The component stays default-constructed, since the tree describes its fields and not their
// values. BeginTransfer and EndTransfer must pair up around Transfer, so that the fields land
// under the "Base" node.
void BuildTree(TypeTree& tree)
{
    SceneComponent component;
    TypeTreeBuildTransfer build(tree, 0);
    build.BeginTransfer("Base", SceneComponent::GetTypeString(), nullptr, 0);
    component.Transfer(build);
    build.EndTransfer();
}

std::vector<uint8_t> SceneMetadata(bool bigEndian)
{
    SerializedFile file;
    file.SetVersionText("5.3.4p5");
    file.SetTargetPlatform(9);
    file.SetHasTypeTrees(true);
    // Class IDs -10 to 49 make the 60 types, each with its own copy of the same tree.
    for (int32_t classID = -10; classID < 50; ++classID)
    {
        TypeRecord& record = file.GetOrCreateTypeRecord(classID);
        record.tree = NewStoredTypeTree();
        BuildTree(*record.tree);
    }
    // Objects lie back to back in 64-byte slots and cycle through the 60 class IDs. For i = 75 the
    // id is 76, the start 4800, the class ID 75 % 60 - 10 = 5 and the script index 3. That index
    // stays below 8, the number of script types added next.
    for (int64_t i = 0; i < 20000; ++i)
        file.GetObjects().push_back({i + 1, uint32_t(i * 64), 64, int32_t(i % 60) - 10, 114, int16_t(i % 8), 0});
    for (int i = 0; i < 8; ++i)
        file.GetScriptTypes().push_back({1, 11000 + i});
    for (int i = 0; i < 10; ++i)
        file.AddExternalReference("sharedassets0.assets").type = 2;
    dynamic_array<uint8_t> block(kMemTempAlloc);
    file.WriteMetadata(block, 15, 0, bigEndian);
    return std::vector<uint8_t>(block.begin(), block.end());
}

void ParseMetadata(benchmark::State& state, bool bigEndian)
{
    const std::vector<uint8_t> block = SceneMetadata(bigEndian);
    for (auto _ : state)
    {
        // A new file for each parse keeps earlier results from adding up; its construction and
        // destruction are part of the measured time.
        SerializedFile file;
        // The swapped reader handles the byte order opposite to the machine's, so big-endian data
        // goes there on a little-endian host. The version arguments repeat those given to
        // WriteMetadata.
        const bool parsed = bigEndian ? file.ReadMetadataSwapped(15, 0, block.data(), block.size(), 0xFFFFFFFF)
                                      : file.ReadMetadata(15, 0, block.data(), block.size(), 0xFFFFFFFF);
        if (!parsed)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(file.GetObjects().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    state.counters["block_bytes"] = double(block.size());
}

void BM_ReadMetadata(benchmark::State& state)
{
    ParseMetadata(state, false);
}
BENCHMARK(BM_ReadMetadata)->Unit(benchmark::kMicrosecond);

void BM_ReadMetadataSwapped(benchmark::State& state)
{
    ParseMetadata(state, true);
}
BENCHMARK(BM_ReadMetadataSwapped)->Unit(benchmark::kMicrosecond);

void BM_CopyMetadataBlock(benchmark::State& state)
{
    // The same block as in BM_ReadMetadata, so the two byte rates can be compared directly.
    const std::vector<uint8_t> block = SceneMetadata(false);
    std::vector<uint8_t> copy(block.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), block.data(), block.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_CopyMetadataBlock)->Unit(benchmark::kMicrosecond);

// One stored tree: blob (arg 15) or recursive (arg 9), native order. The recursive form looks its
// texts up in the common-string table, which start-up builds.
void BM_ReadStoredTypeTree(benchmark::State& state)
{
    // The library calls this function several times, once or more per argument; the static
    // initializer runs the start-up callbacks only on the first call.
    static const bool started = (RunStartupCallbacks(), true);
    benchmark::DoNotOptimize(started);
    const int version = int(state.range(0));
    TypeTree source;
    BuildTree(source);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MetadataWriter writer(bytes, false);
    source.Write(writer, version);
    for (auto _ : state)
    {
        TypeTree tree;
        // Reading moves the cursor forward, so each iteration starts with a new one at the first
        // byte.
        MetadataCursor cursor(bytes.data(), bytes.data() + bytes.size(), false);
        if (!tree.Read(cursor, version))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tree.Nodes().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.Nodes().size()));
}
BENCHMARK(BM_ReadStoredTypeTree)->Arg(15)->Arg(9);

// A recursive tree of n fields with distinct names: the time per field stays flat as n grows.
void BM_ReadWideRecursiveTree(benchmark::State& state)
{
    TypeTree source;
    // The fields are all direct children of the root, named m_Field0, m_Field1 and so on, so no
    // name repeats.
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        const TypeTreeIterator field = source.AddChild(source.Root());
        source.SetType(field, "int");
        source.SetName(field, ("m_Field" + std::to_string(i)).c_str());
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MetadataWriter writer(bytes, false);
    source.Write(writer, 9);
    for (auto _ : state)
    {
        TypeTree tree;
        MetadataCursor cursor(bytes.data(), bytes.data() + bytes.size(), false);
        if (!tree.Read(cursor, 9))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tree.Nodes().data());
    }
    // Items are fields, without the root, so equal item rates for 500 and 5000 mean that the cost
    // per field did not grow.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReadWideRecursiveTree)->Arg(500)->Arg(5000);
} // namespace
