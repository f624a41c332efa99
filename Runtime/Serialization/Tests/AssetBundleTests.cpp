/*
 * Checks bundles at three levels: the stored form of one bundle, the name rules for archives and
 * files, and the manager that registers bundles by name. TestBundle fills a bundle's tables by
 * hand; the bundle then goes through a byte stream and back, or is read through a type tree from a
 * struct with an older field order. Preload lookups use indexes derived from the container, so the
 * tests read a bundle from bytes or call RebuildLookupTables before asking for a slice. The
 * manager refers to bundles by address, so tests remove them before their scope ends.
 */
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Tests/ArchiveTestHelpers.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
class TestBundle : public AssetBundle
{
public:
    TestBundle()
        : AssetBundle(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "AssetBundle"; }

    // Fills the container and nothing else, so lookups by asset see the entry after
    // RebuildLookupTables or a read. preloadIndex and preloadSize name a range of the preload
    // table: 2 and 2 mean its third and fourth slots.
    void Add(const char* path, InstanceID asset, int32_t preloadIndex = 0, int32_t preloadSize = 0)
    {
        AssetInfo info;
        info.asset = PPtr<Object>(asset);
        info.preloadIndex = preloadIndex;
        info.preloadSize = preloadSize;
        m_Container.emplace(path, info);
    }
    // Appends, so the slot numbers given to Add count over all earlier calls; the chain test
    // relies on this when its i-th call supplies slot i.
    void Preload(std::initializer_list<InstanceID> ids)
    {
        for (InstanceID id : ids)
            m_PreloadTable.push_back(PPtr<Object>(id));
    }
};

// The two layouts bundles were stored with before the compatibility value existed.
struct StoredBundleV1
{
    static const char* GetTypeString() { return "AssetBundle"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        CoreString name("old");
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
    }
    // Version 1 maps a path straight to an object without a preload range, which is why the entry
    // read from it is expected to have index 0 and size 0.
    std::multimap<CoreString, PPtr<Object>> container;
    PPtr<Object> mainAsset;
};

struct StoredBundleV2
{
    static const char* GetTypeString() { return "AssetBundle"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        CoreString name("two");
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(preloadTable, "m_PreloadTable");
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
        CoreString bundleName("two-bundle");
        transfer.Transfer(bundleName, "m_AssetBundleName");
        transfer.Transfer(dependencies, "m_Dependencies");
        transfer.Transfer(streamed, "m_IsStreamedSceneAssetBundle");
    }
    dynamic_array<PPtr<Object>> preloadTable = dynamic_array<PPtr<Object>>(kMemTempAlloc);
    std::multimap<CoreString, AssetInfo> container;
    AssetInfo mainAsset;
    dynamic_array<CoreString> dependencies = dynamic_array<CoreString>(kMemTempAlloc);
    bool streamed = false;
};

// Writes source in its own layout and reads the bytes into target by the tree built from that same
// source, so target has to cope with fields that are absent or shaped differently.
template<class Source> void ReadStoredLayout(AssetBundle& target, Source& source)
{
    const TypeTree tree = BuildTree(source);
    const std::vector<uint8_t> stored = WriteBytes(source);
    BlockImage image(stored, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, stored.size(), 0);
    ASSERT_NE(transfer.BeginTransfer("Base", "AssetBundle", nullptr, true), kNotFound);
    target.Transfer(transfer);
    transfer.EndTransfer();
}

// Copies the preload ids into a std::vector so that they compare with a literal list. An empty
// result can mean an unknown asset or an empty range; found tells the two apart.
std::vector<InstanceID> Slice(const AssetBundle& bundle, InstanceID asset, bool* found = nullptr)
{
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    bool known = bundle.GetPreloadData(asset, ids);
    if (found != nullptr)
        *found = known;
    return std::vector<InstanceID>(ids.begin(), ids.end());
}
} // namespace

TEST(AssetBundleTests, StoredFormRoundTripsAndRebuildsItsIndexes)
{
    TestBundle bundle;
    bundle.SetName("bundle");
    bundle.SetAssetBundleName("levels");
    bundle.Preload({20, 22, 24, 26});
    bundle.Add("Assets/Scenes/Level1.radir", 10, 0, 2);
    bundle.Add("Assets/Model", 12, 2, 2);
    // The same asset under a later path: the index keeps the entry of the first path.
    bundle.Add("Assets/Zed.png", 10, 3, 1);
    bundle.m_MainAsset.asset = PPtr<Object>(12);
    bundle.m_Dependencies.push_back(CoreString("shared"));
    bundle.m_IsStreamedSceneAssetBundle = true;
    bundle.m_RuntimeCompatibility = 7;

    // The source bundle never rebuilds its lookup tables, so the slices checked below rest on the
    // indexes that back derived while reading.
    const std::vector<uint8_t> bytes = WriteBytes(bundle);
    TestBundle back;
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(back, bytes), bytes.size());
    EXPECT_STREQ(back.GetName(), "bundle");
    EXPECT_STREQ(back.GetAssetBundleName().c_str(), "levels");
    EXPECT_EQ(back.m_RuntimeCompatibility, 7u);
    EXPECT_EQ(back.m_Container.size(), 3u);
    ASSERT_EQ(back.m_Dependencies.size(), 1u);
    EXPECT_EQ(back.m_Dependencies[0], "shared");
    EXPECT_TRUE(back.m_IsStreamedSceneAssetBundle);
    EXPECT_EQ(back.m_MainAsset.asset.GetInstanceID(), 12);

    // Had the Zed.png entry won, its range 3,1 would give {26}.
    EXPECT_EQ(Slice(back, 10), (std::vector<InstanceID> {20, 22})) << "first entry in path order";
    EXPECT_EQ(Slice(back, 12), (std::vector<InstanceID> {24, 26}));
    bool found = true;
    EXPECT_TRUE(Slice(back, 99, &found).empty());
    EXPECT_FALSE(found);

    std::vector<std::string> shortNames;
    for (const auto& entry : back.GetNameIndex())
        shortNames.push_back(entry.first.c_str());
    EXPECT_EQ(shortNames, (std::vector<std::string> {"Level1", "Model", "Zed"}));
    dynamic_array<CoreString> scenes(kMemTempAlloc);
    GetStreamedSceneNames(back, scenes);
    EXPECT_EQ(scenes.size(), 3u);
    // In the full paths 'M' sorts before 'S', so Assets/Model comes before
    // Assets/Scenes/Level1.radir, while by short name Level1 would come first.
    EXPECT_EQ(scenes[0], "Model") << "container order: byte-wise by path";
}

TEST(AssetBundleTests, HostilePreloadSlicesStayInsideTheTable)
{
    TestBundle bundle;
    bundle.Preload({20, 22});
    // The table has two slots, so a range of 1000000 from slot 1 is cut down to slot 1, id 22.
    bundle.Add("a", 10, 1, 1000000);
    // Six slots from -5 run up to slot 0, which leaves id 20.
    bundle.Add("b", 12, -5, 6);
    // The start lies past the table, and start plus size does not fit in 32 signed bits, so an end
    // computed in int32_t would overflow.
    bundle.Add("c", 14, 2147483647, 2147483647);
    bundle.RebuildLookupTables();
    EXPECT_EQ(Slice(bundle, 10), (std::vector<InstanceID> {22}));
    EXPECT_EQ(Slice(bundle, 12), (std::vector<InstanceID> {20}));
    EXPECT_TRUE(Slice(bundle, 14).empty());
}

TEST(AssetBundleTests, OlderStoredLayoutsAreNotCompatible)
{
    StoredBundleV1 v1;
    v1.container.emplace("Assets/a.prefab", PPtr<Object>(30));
    v1.mainAsset = PPtr<Object>(30);
    TestBundle fromV1;
    ReadStoredLayout(fromV1, v1);
    EXPECT_EQ(fromV1.m_RuntimeCompatibility, 0u);
    ASSERT_EQ(fromV1.m_Container.size(), 1u);
    const AssetInfo& entry = fromV1.m_Container.begin()->second;
    EXPECT_EQ(entry.asset.GetInstanceID(), 30);
    EXPECT_EQ(entry.preloadIndex, 0);
    EXPECT_EQ(entry.preloadSize, 0);
    EXPECT_EQ(fromV1.m_MainAsset.asset.GetInstanceID(), 30);
    // HasAsset answers without a call to RebuildLookupTables, since the tree read fills the index
    // as well.
    EXPECT_TRUE(fromV1.HasAsset(30));

    StoredBundleV2 v2;
    v2.preloadTable.push_back(PPtr<Object>(40));
    AssetInfo info;
    info.asset = PPtr<Object>(32);
    info.preloadSize = 1;
    v2.container.emplace("Assets/b.prefab", info);
    v2.dependencies.push_back(CoreString("base"));
    v2.streamed = true;
    TestBundle fromV2;
    ReadStoredLayout(fromV2, v2);
    EXPECT_EQ(fromV2.m_RuntimeCompatibility, 0u);
    EXPECT_STREQ(fromV2.GetAssetBundleName().c_str(), "two-bundle");
    EXPECT_EQ(Slice(fromV2, 32), (std::vector<InstanceID> {40}));
    EXPECT_TRUE(fromV2.m_IsStreamedSceneAssetBundle);

    // The current layout through its own tree keeps the stored value.
    TestBundle current;
    current.m_RuntimeCompatibility = 5;
    TestBundle fromV3;
    ReadStoredLayout(fromV3, current);
    EXPECT_EQ(fromV3.m_RuntimeCompatibility, 5u);
}

TEST(AssetBundleTests, ArchiveFoldersAndSerializedFileNames)
{
    // Two of the prefixes keep the whole name as the folder, the BuildPlayer- name loses its
    // extension, and the other names, the empty one included, have no folder.
    const std::pair<const char*, const char*> folders[] = {
        {"CAB-1234", "CAB-1234/"},
        {"CustomAssetBundle-9", "CustomAssetBundle-9/"},
        {"BuildPlayer-Level1.sharedAssets", "BuildPlayer-Level1/"},
        {"level0", ""},
        {"", ""},
    };
    for (const auto& [name, folder] : folders)
        EXPECT_EQ(GetAssetBundleArchiveFolder(name), folder) << name;
    EXPECT_EQ(GetAssetBundleArchiveRoot("CAB-1234"), "archive:/CAB-1234/");

    // The last extension decides: level0.assets.resS contains .assets but ends in .resS. A name
    // without an extension counts as a serialized file here.
    const std::pair<const char*, bool> names[] = {
        {"CAB-1234", true},
        {"level0.assets", true},
        {"level0.sharedAssets", true},
        {"data.resS", false},
        {"level0.assets.resS", false},
    };
    for (const auto& [name, serialized] : names)
        EXPECT_EQ(IsSerializedFileName(name), serialized) << name;
}

class AssetBundleManagerTests : public FileTestFixture
{
protected:
    // Writes an archive of two 32-byte entries and returns a reader that has been initialized and
    // closed again. The scene paths expected by the test take their root from the first entry's
    // name. The caller owns the reader and releases it with kMemFile, the label it was created
    // with.
    ArchiveStorageReader* OpenArchive(const char* firstEntry)
    {
        std::vector<uint8_t> data(64, 'x');
        const std::string path = PathTo("scenes.radir");
        ArchiveLayout layout;
        EXPECT_TRUE(WriteTestArchive(path, layout, data, {{firstEntry, 0, 32, 4}, {"other", 32, 32, 0}}));
        ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
        EXPECT_EQ(reader->Initialize(path.c_str(), 0), 0);
        reader->Close();
        return reader;
    }
};

TEST_F(AssetBundleManagerTests, NamesRedirectAndScenesStayWithTheirFirstBundle)
{
    AssetBundleManager manager;
    TestBundle first;
    first.SetAssetBundleName("levels");
    first.m_IsStreamedSceneAssetBundle = true;
    first.Add("Assets/Scenes/Level1.radir", 10);
    first.RebuildLookupTables();
    first.SetArchive(OpenArchive("CAB-1234"));
    TestBundle second;
    second.SetAssetBundleName("levels");
    second.m_IsStreamedSceneAssetBundle = true;
    // Has the same short name as first's Assets/Scenes/Level1.radir, so the two bundles compete
    // for one scene name.
    second.Add("Level1", 12);
    second.Add("Level2", 14);

    manager.AddAssetBundle(first);
    EXPECT_EQ(manager.GetStreamedScenePath("Level1"), "archive:/CAB-1234/BuildPlayer-Level1");
    EXPECT_EQ(manager.GetStreamedScenePath("level1"), "") << "scene names are case-sensitive";
    {
        TransferLogCapture log;
        manager.AddAssetBundle(second);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], "Level 'Level1' is already registered with another AssetBundle");
    }
    // A bundle name goes to the latest bundle added, whereas a scene name stays with the first.
    EXPECT_EQ(manager.FindAssetBundle("levels"), &second);
    EXPECT_EQ(manager.GetStreamedScenePath("Level2"), "") << "a bundle without an archive offers no path";

    manager.RemoveAssetBundle(first);
    EXPECT_EQ(manager.FindAssetBundle("levels"), nullptr) << "the name goes whichever bundle it points at";
    EXPECT_EQ(manager.GetStreamedScenePath("Level1"), "");
    // Takes Level1 again while second is still registered, so the removal of second that follows
    // must leave alone a scene it does not own.
    manager.AddAssetBundle(first);
    manager.RemoveAssetBundle(second);
    EXPECT_EQ(manager.GetStreamedScenePath("Level1"), "archive:/CAB-1234/BuildPlayer-Level1")
        << "the second bundle never owned Level1";

    ArchiveStorageReader* archive = first.TakeArchive();
    archive->Release(kMemFile);
    manager.RemoveAssetBundle(first);
}

TEST_F(AssetBundleManagerTests, PreloadListsExpandThroughNamedDependencies)
{
    AssetBundleManager manager;
    TestBundle a;
    a.SetAssetBundleName("a");
    a.m_Dependencies.push_back(CoreString("b"));
    a.Preload({1002, 1004});
    a.Add("root", 1000, 0, 2);
    a.RebuildLookupTables();
    TestBundle b;
    b.SetAssetBundleName("b");
    b.m_Dependencies.push_back(CoreString("a"));
    // A cycle back into the first bundle ends at ids already seen.
    b.Preload({1006, 1000});
    b.Add("leaf", 1002, 0, 2);
    b.RebuildLookupTables();
    manager.AddAssetBundle(a);
    manager.AddAssetBundle(b);

    dynamic_array<CoreString> names(kMemTempAlloc);
    // b is not in this list; it is named as a dependency of a. From 1000, a adds 1002 and 1004,
    // then 1002 leads into b, which adds 1006 and names 1000 again.
    names.push_back(CoreString("a"));
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    ids.push_back(1000);
    manager.ExpandPreloadList(nullptr, names, ids);
    EXPECT_EQ(std::set<InstanceID>(ids.begin(), ids.end()), (std::set<InstanceID> {1000, 1002, 1004, 1006}));
    // The set above hides duplicates; the count shows that 1000 was not added twice.
    EXPECT_EQ(ids.size(), 4u);

    ids.clear();
    ids.push_back(1000);
    manager.ExpandPreloadList(nullptr, dynamic_array<CoreString>(kMemTempAlloc), ids);
    EXPECT_EQ(ids.size(), 1u) << "without dependency names nothing is expanded";

    // A long chain expands without recursion.
    TestBundle chain;
    chain.SetAssetBundleName("chain");
    const int kLength = 50000;
    // Asset 2000 + 2i preloads 2000 + 2(i + 1) through slot i, so 2000 leads to 2002, that to
    // 2004, and so on up to 102000, which has no entry of its own. The start plus 50000 steps
    // gives 50001 ids.
    for (int i = 0; i < kLength; ++i)
    {
        chain.Preload({2000 + 2 * (i + 1)});
        chain.Add(("n" + std::to_string(i)).c_str(), 2000 + 2 * i, i, 1);
    }
    chain.RebuildLookupTables();
    manager.AddAssetBundle(chain);
    names.clear();
    names.push_back(CoreString("chain"));
    ids.clear();
    ids.push_back(2000);
    manager.ExpandPreloadList(nullptr, names, ids);
    EXPECT_EQ(ids.size(), size_t(kLength) + 1);
    manager.RemoveAssetBundle(chain);
    manager.RemoveAssetBundle(a);
    manager.RemoveAssetBundle(b);
}

// Scene loads expand their preload lists on the loading thread while the main thread adds and
// removes bundles: the tables are read under the manager's lock (ThreadSanitizer sees the rest).
TEST_F(AssetBundleManagerTests, ExpansionOnTheLoadingThreadMeetsRegistrationOnTheMainThread)
{
    AssetBundleManager manager;
    // unique_ptr keeps a bundle at one address while the vector grows; the manager identifies
    // bundles by address.
    std::vector<std::unique_ptr<TestBundle>> bundles;
    for (int i = 0; i < 8; ++i)
    {
        auto& bundle = bundles.emplace_back(std::make_unique<TestBundle>());
        bundle->SetAssetBundleName(("b" + std::to_string(i)).c_str());
        bundle->Preload({3000 + 2 * i});
        bundle->Add("asset", 1000 + 2 * i, 0, 1);
        bundle->RebuildLookupTables();
    }
    std::atomic<bool> stop {false};
    std::thread loader(
        [&]
        {
            dynamic_array<CoreString> names(kMemTempAlloc);
            for (int i = 0; i < 8; ++i)
                names.push_back(CoreString(("b" + std::to_string(i)).c_str()));
            while (!stop.load())
            {
                // Each pass starts a fresh list, because expansion appends to it. The result is
                // not checked: which bundles are registered at that moment depends on timing.
                dynamic_array<InstanceID> ids(kMemTempAlloc);
                for (int i = 0; i < 8; ++i)
                    ids.push_back(1000 + 2 * i);
                manager.ExpandPreloadList(nullptr, names, ids);
            }
        });
    for (int round = 0; round < 300; ++round)
    {
        for (auto& bundle : bundles)
            manager.AddAssetBundle(*bundle);
        for (auto& bundle : bundles)
            manager.RemoveAssetBundle(*bundle);
    }
    stop.store(true);
    loader.join();
    EXPECT_EQ(manager.GetAssetBundleCount(), 0u);
}
