#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/Caching/AssetBundleCacheServices.h"
#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Player/Tests/LevelTransitionTestSupport.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptTypeRecordHooks.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/AssetBundles/StreamingBundleEntry.h"
#include "Runtime/Serialization/AssetBundles/WebArchiveStreamHooks.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/SerializedFile/ScriptTypeHooks.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kCab = "CAB-1234";

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct BundleImage
{
    std::string path;
    std::vector<uint8_t> bytes;
    uint32_t crc = 0; // of the uncompressed data
};

// A download whose bytes the test hands over in pieces, standing in for a platform transfer.
class BundleDownload : public WWW
{
public:
    BundleDownload()
        : WWW(false, Hash128(), 0)
    {
    }
    void Receive(const std::vector<uint8_t>& bytes, size_t from, size_t to, bool done)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin() + long(from), bytes.begin() + long(to));
        FeedArchiveStream(done);
    }
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() override { return m_Bytes.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { }
    void UnlockPartialData() override { }
    void Cancel() override { }
    float GetProgress() override { return 0.0f; }
    float GetUploadProgress() override { return 0.0f; }
    CoreString GetUrl() override { return "http://127.0.0.1/levels.bundle"; }
    bool IsDownloadComplete() override { return true; }
    void BlockUntilDone() override { }
    int GetType() override { return 1; }
    bool IsTransferDone() override { return true; }

private:
    std::vector<uint8_t> m_Bytes;
};

enum class BundleObject
{
    kStored, // path id 1 is the bundle's `AssetBundle`
    kMissing, // no `AssetBundle` in the file
};

class BundleLoadTest : public LevelTransitionTest
{
protected:
    void SetUp() override
    {
        LevelTransitionTest::SetUp();
        SetPlayerDataFolder(m_Folder + "/player");
        InstallAssetBundleCacheHooks();
        GetCachingManager().GetCurrentCache().WaitForIndex();
    }
    void TearDown() override
    {
        while (AssetBundle* bundle = GetAssetBundleManager().FindAssetBundle("levels"))
            AssetBundle::Unload(*bundle, true);
        SetAssetBundleCacheHooks(nullptr);
        LevelTransitionTest::TearDown();
    }

    // A bundle archive: one serialized file named after the CAB with the bundle object (a
    // streamed-scene bundle named "levels" offering Level1) and two assets, and a companion
    // resource that is not a serialized file.
    BundleImage MakeBundle(BundleObject bundleObject, uint32_t compression, bool serializedFlag = true,
        std::vector<WriteObjectEntry> entries = {}, uint32_t writeOptions = 0)
    {
        for (int64_t pathID = 2; pathID <= 3; ++pathID)
        {
            Object* asset = Object::CreateByClassID(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
            asset->SetName(("asset" + std::to_string(pathID)).c_str());
            entries.push_back({asset, pathID});
        }
        if (bundleObject == BundleObject::kStored)
        {
            auto* bundle = static_cast<AssetBundle*>(
                Object::CreateByClassID(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            bundle->SetAssetBundleName("levels");
            bundle->m_IsStreamedSceneAssetBundle = true;
            AssetInfo info;
            info.asset = PPtr<Object>(entries[0].object->GetInstanceID());
            bundle->m_Container.emplace("Assets/Scenes/Level1.radir", info);
            entries.push_back({bundle, 1});
        }
        const std::string loose = PathTo("loose-" + std::to_string(m_Made));
        EXPECT_TRUE(
            GetPersistentManager()->WriteFile(loose.c_str(), entries.data(), int(entries.size()), writeOptions));
        for (const WriteObjectEntry& entry : entries)
            DestroyObjectNow(entry.object);
        GetPersistentManager()->UnloadStream(loose.c_str());

        BundleImage image;
        const std::vector<uint8_t> file = ReadFileBytes(loose);
        image.path = PathTo("bundle-" + std::to_string(m_Made++) + ".radir");
        ArchiveWriter writer;
        const char resource[] = "res!";
        // Block info after the header, as streamed bundles have it: readable before the rest arrives.
        EXPECT_TRUE(writer.Open(image.path.c_str(), true, false));
        EXPECT_TRUE(writer.BeginChunkedBlock(compression, 1, 65536));
        EXPECT_TRUE(writer.AddData(file.data(), file.size()));
        EXPECT_TRUE(writer.AddData(resource, 4));
        EXPECT_TRUE(writer.AddNode(kCab, serializedFlag ? uint32_t(kArchiveNodeSerializedFile) : 0u, 0, file.size()));
        EXPECT_TRUE(writer.AddNode("CAB-1234.resS", 0, file.size(), 4));
        EXPECT_TRUE(writer.Finalize(image.crc));
        image.bytes = ReadFileBytes(image.path);
        return image;
    }

    static void Drop(AsyncOperation* operation)
    {
        // The reference the caller holds and the one the operation gives itself.
        operation->Release();
        operation->Release();
    }

    static void FeedInPieces(AssetBundleLoadFromStreamAsyncOperation& operation, const std::vector<uint8_t>& bytes,
        uint32_t seed)
    {
        std::mt19937 random(seed);
        for (size_t at = 0; at < bytes.size();)
        {
            size_t piece = std::min<size_t>(bytes.size() - at, 1 + random() % 9000);
            ASSERT_TRUE(operation.FeedData(bytes.data() + at, piece)) << operation.GetErrorMessage().c_str();
            at += piece;
        }
    }

    int m_Made = 0;
};
} // namespace

TEST_F(BundleLoadTest, AWrongCRCIsReportedWithBothValuesAndTheRightOneLoads)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    auto* wrong = new AssetBundleLoadFromAsyncOperation("file-bundle");
    wrong->SetExpectedCRC(image.crc ^ 0x10);
    EXPECT_EQ(wrong->OpenArchive(image.path.c_str(), 0), -1);
    EXPECT_EQ(wrong->GetResult(), kAssetBundleLoadCRCMismatch);
    EXPECT_EQ(wrong->GetErrorMessage(),
        FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle 'file-bundle'",
            image.crc ^ 0x10, image.crc));
    // The first result stays.
    wrong->SetResult(kAssetBundleLoadCacheFailure);
    EXPECT_EQ(wrong->GetResult(), kAssetBundleLoadCRCMismatch);
    Drop(wrong);

    auto* right = new AssetBundleLoadFromAsyncOperation("file-bundle");
    right->SetExpectedCRC(image.crc);
    ASSERT_EQ(right->OpenArchive(image.path.c_str(), 0), 0);
    ASSERT_TRUE(right->LoadArchiveContents()) << right->GetErrorMessage().c_str();
    AssetBundle* bundle = right->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(GetAssetBundleManager().FindAssetBundle("levels"), bundle);
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
    EXPECT_EQ(GetAssetBundleManager().GetStreamedScenePath("Level1"), "archive:/CAB-1234/BuildPlayer-Level1");

    // The same files once more: refused, and the first bundle stays.
    auto* again = new AssetBundleLoadFromAsyncOperation("again");
    ASSERT_EQ(again->OpenArchive(image.path.c_str(), 0), 0);
    EXPECT_FALSE(again->LoadArchiveContents());
    EXPECT_EQ(again->GetResult(), kAssetBundleLoadFilesAlreadyLoaded);
    EXPECT_EQ(again->GetErrorMessage(), "The AssetBundle 'again' can't be loaded because another AssetBundle with "
                                        "the same files is already loaded.");
    Drop(again);
    EXPECT_EQ(GetAssetBundleManager().FindAssetBundle("levels"), bundle);
    EXPECT_TRUE(GetPersistentManager()->IsStreamLoaded("archive:/CAB-1234/CAB-1234"));
    Drop(right);
}

TEST_F(BundleLoadTest, ABundleWithoutItsObjectRegistersOnlyWithoutChecks)
{
    const BundleImage image = MakeBundle(BundleObject::kMissing, 0);
    auto* checked = new AssetBundleLoadFromAsyncOperation("plain");
    ASSERT_EQ(checked->OpenArchive(image.path.c_str(), 0), 0);
    {
        SettingsLogCapture log;
        checked->IntegrateMainThread();
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], "The AssetBundle 'plain' could not be loaded because it is not compatible with "
                                     "this newer version of the Radir runtime. Rebuild the AssetBundle to fix this "
                                     "error.");
    }
    EXPECT_EQ(checked->GetResult(), kAssetBundleLoadIncompatible);
    EXPECT_EQ(checked->GetAssetBundle(), nullptr);
    EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("archive:/CAB-1234/CAB-1234")) << "unloaded again";
    Drop(checked);

    auto* unchecked = new AssetBundleLoadFromAsyncOperation("plain");
    unchecked->DisableCompatibilityChecks();
    ASSERT_EQ(unchecked->OpenArchive(image.path.c_str(), 0), 0);
    ASSERT_TRUE(unchecked->LoadArchiveContents());
    AssetBundle* bundle = unchecked->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
    EXPECT_TRUE(bundle->m_Container.empty());
    AssetBundle::Unload(*bundle, true);
    Drop(unchecked);
}

TEST_F(BundleLoadTest, AnArchiveWithoutSerializedFilesIsRefusedWhenLoadedOrStreamed)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2, false);
    auto* loaded = new AssetBundleLoadFromAsyncOperation("resources");
    ASSERT_EQ(loaded->OpenArchive(image.path.c_str(), 0), 0);
    EXPECT_FALSE(loaded->LoadArchiveContents());
    EXPECT_EQ(loaded->GetResult(), kAssetBundleLoadNoSerializedData);
    Drop(loaded);

    auto* streamed = new AssetBundleLoadFromStreamAsyncOperation("http://127.0.0.1/resources", false);
    EXPECT_FALSE(streamed->FeedData(image.bytes.data(), image.bytes.size()));
    EXPECT_EQ(streamed->GetResult(), kAssetBundleLoadNotABundle);
    EXPECT_EQ(streamed->GetErrorMessage(), "The 'http://127.0.0.1/resources' file is not a valid AssetBundle.");
    Drop(streamed);
}

TEST_F(BundleLoadTest, AStreamedBundleIsCachedByteForByteAndLoadsOnTheMainThread)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    const char* url = "http://127.0.0.1/levels.bundle";
    const CoreString item = MakeCacheFolderName(url, Hash128());
    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "converted on its thread" : "converted inline");
        auto* operation = new AssetBundleLoadFromStreamAsyncOperation(url, threaded);
        operation->SetCacheFolderName(item.c_str());
        operation->SetExpectedCRC(image.crc);
        FeedInPieces(*operation, image.bytes, threaded ? 3 : 4);
        ASSERT_TRUE(operation->FinishData()) << operation->GetErrorMessage().c_str();
        EXPECT_EQ(operation->GetConvertedBytes(), 0u) << "the converter is gone once finished";
        EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f) << "its last progress stays";

        const std::string folder
            = std::string(GetCachingManager().GetCurrentCache().GetFolderPath("", false).c_str()) + "/" + item.c_str();
        EXPECT_EQ(FolderNames(folder), (std::set<std::string> {"__data", "__info"}));
        EXPECT_TRUE(ReadFileBytes(folder + "/__data") == image.bytes) << "an LZ4 bundle is stored as it arrived";

        GetPreloadManager().FinishAllOperations();
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        AssetBundle* bundle = operation->GetAssetBundle();
        ASSERT_NE(bundle, nullptr) << operation->GetErrorMessage().c_str();
        EXPECT_TRUE(bundle->IsFolderCached());
        AssetBundle::Unload(*bundle, true);
        Drop(operation);
    }
}

// A copied stream is not decoded on the way, so the converter has no CRC to give: the data is read
// back for it rather than passing unchecked.
TEST_F(BundleLoadTest, ACopiedStreamWithTheWrongCRCFails)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    auto* operation = new AssetBundleLoadFromStreamAsyncOperation("http://127.0.0.1/bad.bundle", false);
    operation->SetExpectedCRC(image.crc + 1);
    FeedInPieces(*operation, image.bytes, 9);
    EXPECT_FALSE(operation->FinishData());
    EXPECT_EQ(operation->GetResult(), kAssetBundleLoadCRCMismatch);
    Drop(operation);
}

TEST_F(BundleLoadTest, WithoutRoomInTheCacheTheBundleLoadsFromMemory)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    GetCachingManager().GetCurrentCache().SetSizeLimit(10);
    auto* operation = new AssetBundleLoadFromStreamAsyncOperation("http://127.0.0.1/big.bundle", false);
    operation->SetCacheFolderName(MakeCacheFolderName("http://127.0.0.1/big.bundle", Hash128()).c_str());
    {
        SettingsLogCapture log;
        FeedInPieces(*operation, image.bytes, 5);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0], "Not enough space in cache to write file.");
    }
    ASSERT_TRUE(operation->FinishData());
    EXPECT_TRUE(operation->GetCacheFolderName().empty());
    GetPreloadManager().FinishAllOperations();
    AssetBundle* bundle = operation->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->IsFolderCached());
    EXPECT_EQ(std::string(bundle->GetFolderPath().c_str()).rfind("mem:/CAB-1234", 0), 0u);
    GetCachingManager().GetCurrentCache().SetSizeLimit(DownloadCache::kDefaultSizeLimit);
    AssetBundle::Unload(*bundle, true);
    Drop(operation);
}

TEST_F(BundleLoadTest, AStreamingEntryReportsDoneOnlyAtTheNextFrame)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    const size_t before = GetStreamingBundleCount();
    auto* entry = new StreamingBundleEntry("http://127.0.0.1/levels.bundle", Hash128(), image.crc, false);
    entry->Retain();
    EXPECT_EQ(GetStreamingBundleCount(), before + 1);
    const size_t half = image.bytes.size() / 2;
    entry->FeedData(image.bytes.data(), half, false);
    entry->FeedData(image.bytes.data() + half, image.bytes.size() - half, true);
    EXPECT_FALSE(entry->HasError()) << entry->GetError().c_str();
    EXPECT_FALSE(entry->IsDone()) << "finished between frames";
    EXPECT_FALSE(entry->IsStoredInCache());
    UpdateStreamingBundles();
    EXPECT_TRUE(entry->IsDone());
    EXPECT_EQ(GetStreamingBundleCount(), before) << "integrated entries leave the registry";
    EXPECT_EQ(entry->GetBytesFed(), image.bytes.size());
    GetPreloadManager().FinishAllOperations();
    ASSERT_NE(entry->GetAssetBundle(), nullptr);
    AssetBundle::Unload(*entry->GetAssetBundle(), true);
    entry->Release();

    // A stream that cannot finish is done at once, through its error, and stays listed until released.
    auto* failing = new StreamingBundleEntry("http://127.0.0.1/short.bundle", Hash128(), 0, false);
    failing->Retain();
    failing->FeedData(image.bytes.data(), image.bytes.size() - 5, true);
    EXPECT_TRUE(failing->IsDone());
    EXPECT_EQ(failing->GetError(), "Failed to decompress data for the AssetBundle 'http://127.0.0.1/short.bundle'.");
    UpdateStreamingBundles();
    EXPECT_EQ(GetStreamingBundleCount(), before + 1);
    failing->Release();
    EXPECT_EQ(GetStreamingBundleCount(), before);
}

// The bundle's name is in every error its load logs; the cache item keeps the name it always had,
// the hash of the whole URL.
TEST_F(BundleLoadTest, AStreamedBundleNamesItsUrlWithoutCredentialsOrQuery)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    const char* url = "https://user:secret@127.0.0.1/short.bundle?sig=TOKEN";
    auto* failing = new StreamingBundleEntry(url, Hash128(), 0, true);
    failing->Retain();
    EXPECT_EQ(failing->GetOperation()->GetCacheFolderName(), MakeCacheFolderName(url, Hash128()));
    failing->FeedData(image.bytes.data(), image.bytes.size() - 5, true);
    EXPECT_TRUE(failing->IsDone());
    EXPECT_EQ(failing->GetError(), "Failed to decompress data for the AssetBundle 'https://***@127.0.0.1/short.bundle'.");
    failing->Release();
}

// The web request's seam: a response that starts with an archive signature streams into a bundle
// and the request is done at the next frame; a broken stream's error carries the URL.
TEST_F(BundleLoadTest, AnArchiveResponseStreamsIntoABundleThroughTheWebRequest)
{
    const BundleImage image = MakeBundle(BundleObject::kStored, 2);
    InstallWebArchiveStreamHooks();
    const size_t before = GetStreamingBundleCount();
    auto* download = new BundleDownload();
    const size_t third = image.bytes.size() / 3;
    download->Receive(image.bytes, 0, third, false);
    ASSERT_NE(download->GetArchiveStream(), nullptr);
    // The header is parsed on the converter's thread.
    for (int i = 0; i < 2000 && download->GetArchiveStreamSize() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(download->GetArchiveStreamSize(), image.bytes.size()) << "the size the header announces";
    download->Receive(image.bytes, third, image.bytes.size(), true);
    EXPECT_FALSE(download->IsDone());
    UpdateStreamingBundles();
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->GetError(), "");
    GetPreloadManager().FinishAllOperations();
    AssetBundle* bundle = GetAssetBundleManager().FindAssetBundle("levels");
    ASSERT_NE(bundle, nullptr);
    AssetBundle::Unload(*bundle, true);
    download->Release();
    EXPECT_EQ(GetStreamingBundleCount(), before);

    auto* broken = new BundleDownload();
    broken->Receive(image.bytes, 0, image.bytes.size() - 3, true);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_EQ(broken->GetError(), "Failed to decompress data for the AssetBundle 'http://127.0.0.1/levels.bundle'. URL: "
                                  "http://127.0.0.1/levels.bundle");
    broken->Release();
    SetWWWArchiveStreamHooks(nullptr);
}

// A bundle stored without type trees is checked by its type hashes. Each script its file stores
// has a record of its own, so a change to one script's layout is seen even when another
// script's behaviours share the layout its behaviours had.
TEST_F(BundleLoadTest, AChangedScriptHashRefusesATreelessBundleAndEqualHashesLoadIt)
{
    MonoScript::RegisterClass();
    MonoBehaviour::RegisterClass();
    Object::BuildClassRegistry();
    InstallScriptTypeRecordHooks();
    ScopedManager<BuildSettings> settings;
    SetGameManager(kBuildSettingsSlot, settings.object);

    // Two scripts; the first has two behaviours, which share its record.
    auto makeEntries = [&](std::vector<MonoScript*>& scripts)
    {
        std::vector<WriteObjectEntry> entries;
        int64_t pathID = 10;
        for (const char* name : {"Alpha", "Beta"})
        {
            auto* script = static_cast<MonoScript*>(
                Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            script->Init(CoreString(), name, "Sample", "Sample.dll", false);
            scripts.push_back(script);
            entries.push_back({script, pathID++});
        }
        for (MonoScript* script : {scripts[0], scripts[0], scripts[1]})
        {
            auto* behaviour = static_cast<MonoBehaviour*>(
                Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            behaviour->SetScriptReference(PPtr<MonoScript>(script));
            entries.push_back({behaviour, pathID++});
        }
        return entries;
    };
    // What the build settings expect for each script: the hash of the layout its behaviours have.
    auto expectScripts = [&](Hash128 change)
    {
        std::vector<MonoScript*> scripts;
        std::vector<WriteObjectEntry> entries = makeEntries(scripts);
        settings.object->scriptHashes.clear();
        for (const WriteObjectEntry& entry : entries)
        {
            auto* behaviour = Object::DynamicCast<MonoBehaviour>(entry.object);
            if (behaviour == nullptr)
                continue;
            TypeTree tree(kMemTypeTree);
            ASSERT_TRUE(GenerateTypeTree(*behaviour, tree, 0));
            Hash128 hash = HashTypeTree(tree.Root());
            if (behaviour->GetScript().GetInstanceID() == scripts[1]->GetInstanceID())
                hash.u64[1] ^= change.u64[1];
            MonoScript* script = behaviour->GetScript();
            settings.object->scriptHashes[ComputeScriptTypeID(*script)] = hash;
        }
        for (const WriteObjectEntry& entry : entries)
            DestroyObjectNow(entry.object);
    };

    for (const bool changed : {true, false})
    {
        expectScripts(changed ? Hash128 {{0, 1}} : Hash128 {});
        std::vector<MonoScript*> scripts;
        const BundleImage image = MakeBundle(
            BundleObject::kStored, 0, true, makeEntries(scripts), SerializedFile::kWriteWithoutTypeTrees);
        auto* operation = new AssetBundleLoadFromAsyncOperation("scripts");
        ASSERT_EQ(operation->OpenArchive(image.path.c_str(), 0), 0);
        if (changed)
        {
            EXPECT_FALSE(operation->LoadArchiveContents());
            EXPECT_EQ(operation->GetResult(), kAssetBundleLoadIncompatible);
            EXPECT_EQ(operation->GetErrorMessage(),
                "The AssetBundle 'scripts' could not be loaded because it references scripts that are not "
                "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.");
            EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded("archive:/CAB-1234/CAB-1234"));
        }
        else
        {
            ASSERT_TRUE(operation->LoadArchiveContents()) << operation->GetErrorMessage().c_str();
            ASSERT_NE(operation->GetAssetBundle(), nullptr);
            const SerializedFile* file = GetPersistentManager()->GetSerializedFile("archive:/CAB-1234/CAB-1234");
            ASSERT_NE(file, nullptr);
            EXPECT_FALSE(file->HasTypeTrees());
            int scriptRecords = 0;
            for (const auto& [typeID, record] : file->GetTypeRecords())
                scriptRecords += typeID < 0 ? 1 : 0;
            EXPECT_EQ(scriptRecords, 2);
            // Every behaviour is still there, read by the current layout its hash vouches for.
            for (int64_t pathID = 12; pathID <= 14; ++pathID)
                EXPECT_TRUE(file->HasObject(pathID)) << pathID;
            AssetBundle::Unload(*operation->GetAssetBundle(), true);
        }
        Drop(operation);
    }
    SetGameManager(kBuildSettingsSlot, nullptr);
    SetScriptTypeHooks(nullptr);
}
