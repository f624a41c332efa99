/*
 * GI data files are written to a temporary folder, a scene mapping and light probes are set up to
 * ask for them, and the runtime manager is synced against that folder. The tests then look at what
 * came out: objects in the kit, data in the store, textures published in the lightmap settings,
 * probe coefficients and log messages. Changing the mapping does nothing by itself; a sync
 * compares it with what is loaded and adds or removes the difference. Update runs the frames that
 * render materials, issue albedo and solve. The kit works on its own time, so it is flushed before
 * its state is read.
 */
#include "Platform/GIKit/Tests/GIKitBlockWriter.h"
#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace gikit_test;

namespace
{
// The tag keeps the four kinds of hash below apart: system 1's input hash and radiosity hash
// differ, so code that looks one up in place of the other finds nothing.
Hash128 SyncHashOf(uint64_t value, uint64_t tag)
{
    Hash128 hash;
    hash.u64[0] = value;
    hash.u64[1] = tag;
    return hash;
}
// A system's input hash (its kit id), its radiosity data hash, an atlas's hash, a probe set's.
Hash128 InputHash(int i)
{
    return SyncHashOf(uint64_t(i), 0x1111);
}
Hash128 RadiosityHash(int i)
{
    return SyncHashOf(uint64_t(i), 0x2222);
}
Hash128 AtlasHash(int i)
{
    return SyncHashOf(uint64_t(i), 0x3333);
}
// A probe set has one hash for both purposes: it names the files and is the id in the kit, where a
// system has two.
Hash128 ProbeSetHash(int i)
{
    return SyncHashOf(uint64_t(i), 0x4444);
}

Geo::GeoGuid SyncGuidOf(const Hash128& hash)
{
    return Geo::GeoGuid {hash.u64[0], hash.u64[1]};
}

// A manager whose kit a test can hold busy and whose material renders it can fail. Its renders
// draw nothing (there is no device here): a system with data counts as rendered.
class TestRuntimeManager : public EnlightenRuntimeManager
{
public:
    // Forces the busy answer. Left false, the real kit still decides, so a test cannot force it to
    // look idle.
    bool busy = false;
    bool renderFails = false;
    int renders = 0;

protected:
    bool IsUpdateManagerBusy() const override { return busy || EnlightenRuntimeManager::IsUpdateManagerBusy(); }
    // Counts attempts, failed ones included. The id is an input hash and has to be turned into the
    // data hash before the store can be asked.
    bool RenderSystemMaterials(const Hash128& systemId) override
    {
        ++renders;
        return !renderFails && GetDataStore().FindSystemData(FindDataHash(systemId)) != nullptr;
    }
};

// GI data files of systems and probe sets in a temporary folder, the lightmap settings whose
// scene mapping and light probes ask for them, and a runtime manager with its real kit.
class GISceneSyncTests : public FileTestFixture
{
protected:
    // The log capture starts before the settings and the manager are made, so messages from making
    // them count too. The settings are in their slot before the manager exists.
    void SetUp() override
    {
        FileTestFixture::SetUp();
        m_Log = std::make_unique<LogMessageCapture>();
        m_Settings = static_cast<LightmapSettings*>(
            Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_Previous = GetGameManagerPtr(kLightmapSettingsSlot);
        SetGameManager(kLightmapSettingsSlot, m_Settings);
        m_Manager = std::make_unique<TestRuntimeManager>();
    }
    // The manager goes while the settings and light probes it publishes to are still alive, and
    // the slot is restored before the settings are destroyed. The log capture ends after them, so
    // it still covers their teardown.
    void TearDown() override
    {
        m_Manager.reset();
        SetGameManager(kLightmapSettingsSlot, m_Previous);
        DestroyObjectNow(m_Settings);
        if (m_Probes != nullptr)
            DestroyObjectNow(m_Probes);
        m_Log.reset();
        FileTestFixture::TearDown();
    }

    // The first two characters of the file name are also the name of its subfolder, made on first
    // use. The files of one hash therefore share a folder.
    void Write(const Hash128& hash, const std::string& tag, const std::string& bytes)
    {
        const std::string name = MakeGIFileName(hash, GetGIFileExtension(tag)).c_str();
        if (!PathExists(PathTo(name.substr(0, 2))))
            MakeFolder(PathTo(name.substr(0, 2)));
        WriteText(PathTo(name), bytes);
    }
    // A 4 x 4 system whose core carries the system's input hash as its id.
    void WriteSystem(int i)
    {
        Bytes ecm;
        // The two leading words multiply to the number of words after them: 2 * 3 = 6, with the
        // values 0 to 5.
        ecm.Word(2).Word(3);
        for (uint32_t k = 0; k < 6; ++k)
            ecm.Word(k);
        const std::map<std::string, std::string> files
            = {{"iws", InputWorkspaceFile(4)}, {"vis", VisibilityFile(6)}, {"caw", MaterialDataFile(3)},
                {"rsc",
                    Bytes()
                        .Header(Enlighten::kRadSystemCoreVersion, SyncGuidOf(InputHash(i)))
                        .Word(4)
                        .Word(4)
                        .Sections({{1, 5}, {2, 7}})
                        .data},
                {"rgb", RGBXFile(2, 2)}, {"ecm", ecm.data}};
        // The files are named by the radiosity hash, although the core inside carries the input
        // hash. A mapping entry that borrows another system's radiosity hash therefore gets that
        // system's data, kit id included.
        for (const auto& [tag, bytes] : files)
            Write(RadiosityHash(i), tag, bytes);
    }
    void WriteProbeSet(int i, uint32_t probes)
    {
        Bytes positions;
        positions.Word(probes);
        // Four words for each probe, the last being the bits of 1.0f. Two probes make 1 + 2 * 4 =
        // 9 words with the count.
        for (uint32_t k = 0; k < probes; ++k)
            positions.Word(0).Word(0).Word(0).Word(0x3f800000u);
        Write(ProbeSetHash(i), "rpc",
            Bytes()
                .Header(Enlighten::kRadProbeSetCoreVersion, SyncGuidOf(ProbeSetHash(i)))
                .Word(probes)
                .Sections({{0, 3}})
                .data);
        Write(ProbeSetHash(i), "pos", positions.data);
    }
    // System i of the mapping, packed into atlas `atlas` at (x, 0); the atlas made when new.
    void MapSystem(int i, int atlas, int32_t x, int radiosity = -1)
    {
        EnlightenSceneMapping& mapping = m_Settings->GetEnlightenSceneMapping();
        EnlightenSystemInformation& system = mapping.GetSystems().emplace_back();
        system.inputSystemHash = InputHash(i);
        // The default of -1 means the system's own data; another number shares the data of that
        // system.
        system.radiositySystemHash = RadiosityHash(radiosity < 0 ? i : radiosity);
        system.atlasIndex = atlas;
        system.atlasOffsetX = x;
        // At most one atlas is added per call, at the end of the list, so new atlas numbers have
        // to come in order: asking for atlas 1 with an empty list would put its hash at index 0.
        if (size_t(atlas) >= mapping.GetSystemAtlases().size())
        {
            EnlightenSystemAtlasInformation& entry = mapping.GetSystemAtlases().emplace_back();
            entry.atlasSize = 16;
            entry.atlasHash = AtlasHash(atlas);
            // The system was appended above, so the last index is the one that brought this atlas
            // in.
            entry.firstSystemId = int32_t(mapping.GetSystems().size() - 1);
        }
    }
    // Light probes of `count` probes listing the probe sets (hash index, first probe, size).
    void MakeLightProbes(size_t count, const std::vector<std::tuple<int, int32_t, int32_t>>& sets)
    {
        // Nothing checks that the ranges fit the count, which lets a test ask for one that does
        // not. Call it once per test: TearDown destroys just the object m_Probes points at last.
        m_Probes = static_cast<LightProbes*>(
            Object::CreateByClassID(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Probes->GetData().m_Positions.resize_initialized(count);
        for (const auto& [hash, offset, size] : sets)
            m_Probes->GetData().m_ProbeSets.push_back({ProbeSetHash(hash), offset, size});
        m_Settings->SetLightProbes(m_Probes);
    }
    // Changes the settings alone; the kit and the store keep their objects until the next sync.
    // The light probes are detached but not destroyed, so m_Probes stays usable.
    void ClearScene()
    {
        EnlightenSceneMapping& mapping = m_Settings->GetEnlightenSceneMapping();
        mapping.GetSystems().clear();
        mapping.GetSystemAtlases().clear();
        m_Settings->SetLightProbes(nullptr);
    }

    // Waits for the kit on each call, so what a test reads next is settled. Called without using
    // the result, it serves as a plain wait.
    HLRTManager& Kit()
    {
        m_Manager->GetUpdateManager()->FlushAndWait();
        return *m_Manager->GetUpdateManager();
    }
    // An instance id tells whether the texture is still the same object; 0 stands for no texture.
    int TextureIdOf(const Hash128& radiosity, int slot)
    {
        Texture2D* texture = m_Manager->GetAtlasTexture(radiosity, slot);
        return texture != nullptr ? texture->GetInstanceID() : 0;
    }

    LightmapSettings* m_Settings = nullptr;
    GameManager* m_Previous = nullptr;
    LightProbes* m_Probes = nullptr;
    std::unique_ptr<TestRuntimeManager> m_Manager;
    std::unique_ptr<LogMessageCapture> m_Log;
};
} // namespace

TEST_F(GISceneSyncTests, ASceneSyncsItsSystemsAndProbeSetsAndUnloadingItRemovesEverything)
{
    WriteSystem(1);
    WriteProbeSet(7, 2);
    MapSystem(1, 0, 0);
    MapSystem(2, 0, 4, 1); // a second system of the same radiosity data
    MakeLightProbes(3, {{7, 1, 2}});
    m_Manager->SyncGIData(m_Folder.c_str());

    EXPECT_TRUE(LogMessageCapture::Messages().empty());
    EXPECT_EQ(Kit().GetSystemCount(), 1u) << "two systems of one radiosity hash make one kit system";
    EXPECT_EQ(Kit().GetProbeSetCount(), 1u);
    EXPECT_EQ(m_Manager->FindDataHash(InputHash(1)), RadiosityHash(1));
    EXPECT_EQ(m_Manager->FindDataHash(ProbeSetHash(7)), ProbeSetHash(7));
    EXPECT_EQ(Kit().GetEnvironmentIdOf(SyncGuidOf(InputHash(1))), EnlightenRuntimeManager::kEnvironmentId);
    EXPECT_EQ(Kit().GetEnvironmentIdOf(SyncGuidOf(ProbeSetHash(7))), EnlightenRuntimeManager::kEnvironmentId);
    // The buffer is sized by the three light probes, not by the two that the probe set covers.
    EXPECT_EQ(m_Manager->GetProbeOutput().size(), 3u);
    EXPECT_NE(m_Manager->GetDataStore().GetLoadedSystems().Find(RadiosityHash(1)),
        m_Manager->GetDataStore().GetLoadedSystems().end());

    // The published atlas is what a renderer of real-time index 0 binds.
    const LightmapSettings::TextureTriple bound = m_Settings->GetRealtimeLightmapTextures(0);
    EXPECT_NE(bound.ids[0], GetBlackTextureID());
    EXPECT_EQ(bound.ids[0], TextureIdOf(RadiosityHash(1), 0));
    EXPECT_EQ(bound.ids[1], GetBlackTextureID()) << "only irradiance is solved";
    ShaderKeywordSet keywords;
    SetLightmapTexturesAndKeywords(*m_Settings, 0xFFFE, 0, keywords);
    int slot = -1;
    ASSERT_TRUE(FindBuiltinTexture("radir_DynamicLightmap", slot));
    // Ends the chain: the id the manager published is the one the device has bound under this
    // name.
    EXPECT_EQ(GetGfxDevice()->GetBuiltinParams().textures[slot].textureID, bound.ids[0]);

    // The kit's probe lighting reaches the light probes from the probe set's first probe on.
    m_Manager->Update();
    Kit();
    SphericalHarmonicsL2 sh;
    m_Settings->GetLightProbeCoefficients(0, sh);
    EXPECT_EQ(sh.GetCoefficient(0, 0), 0.0f) << "probe 0 belongs to no probe set";
    m_Settings->GetLightProbeCoefficients(2, sh);
    // The set starts at light probe 1, so light probe 2 is its probe 2 - 1 = 1.
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 0), Enlighten::ToySolver::ExpectedProbeValue(1, 0, 1.0f));

    ClearScene();
    // With nothing left in the mapping, the sync takes the objects out of the kit and then the
    // data, the hash lookup and the probe buffer have to be gone as well.
    m_Manager->SyncGIData(CoreString());
    EXPECT_EQ(Kit().GetSystemCount(), 0u);
    EXPECT_EQ(Kit().GetProbeSetCount(), 0u);
    EXPECT_TRUE(m_Manager->GetDataStore().GetLoadedSystems().empty());
    EXPECT_TRUE(m_Manager->GetDataStore().GetLoadedProbeSets().empty());
    EXPECT_EQ(m_Manager->GetDataStore().FindSystemData(RadiosityHash(1)), nullptr) << "the data is unloaded";
    EXPECT_TRUE(m_Manager->GetProbeOutput().empty());
    EXPECT_EQ(m_Manager->FindDataHash(InputHash(1)), Hash128());
    // Zero says that the list has no entry at this index. An atlas that is listed but has no
    // output gives the black texture instead.
    EXPECT_EQ(m_Settings->GetRealtimeLightmapTextures(0).ids[0], 0) << "an empty texture list";
    m_Probes->GetProbeCoefficients(2, sh, 1.0f);
    EXPECT_EQ(sh.GetCoefficient(0, 0), 0.0f) << "the old buffer is no longer attached";
}

TEST_F(GISceneSyncTests, AnAdditiveSceneAddsOnlyItsNewSystems)
{
    m_Settings->GetGISettings().m_EnableRealtimeLightmaps = false; // the queue then shows the additions
    WriteSystem(1);
    MapSystem(1, 0, 0);
    m_Manager->SyncGIData(m_Folder.c_str());
    // The first system's entry is dropped, so whatever is in the queue later came from the second
    // sync.
    m_Manager->GetMaterialRenderQueue().Clear();
    const int firstTexture = TextureIdOf(RadiosityHash(1), 0);
    ASSERT_NE(firstTexture, 0);

    // The first scene's files are gone: reading them again would fail.
    std::filesystem::remove_all(m_Folder);
    MakeFolder(m_Folder);
    WriteSystem(2);
    // Goes into an atlas of its own, which leaves the first system's atlas as it was.
    MapSystem(2, 1, 0);
    m_Manager->SyncGIData(m_Folder.c_str());
    EXPECT_TRUE(LogMessageCapture::Messages().empty());
    EXPECT_EQ(Kit().GetSystemCount(), 2u);
    // A texture made again would have a new instance id, so an equal id shows that the atlas was
    // kept.
    EXPECT_EQ(TextureIdOf(RadiosityHash(1), 0), firstTexture) << "the first system is untouched";
    m_Manager->GetMaterialRenderQueue().EnsureSorted();
    ASSERT_EQ(m_Manager->GetMaterialRenderQueue().size(), 1u);
    EXPECT_EQ(m_Manager->GetMaterialRenderQueue().GetElements()[0], InputHash(2));
    EXPECT_EQ(m_Settings->GetRealtimeLightmapTextures(1).ids[0], TextureIdOf(RadiosityHash(2), 0));

    // Unchanged settings: nothing is added or removed.
    m_Manager->SyncGIData(m_Folder.c_str());
    EXPECT_EQ(Kit().GetSystemCount(), 2u);
    EXPECT_EQ(TextureIdOf(RadiosityHash(1), 0), firstTexture);
}

// A kit object that comes or goes changes what the others receive: idle ones update again.
TEST_F(GISceneSyncTests, AddingOrRemovingKitObjectsMakesEveryObjectUpdateAgain)
{
    WriteSystem(1);
    WriteSystem(2);
    WriteProbeSet(7, 2);
    MapSystem(1, 0, 0);
    m_Manager->SyncGIData(m_Folder.c_str());
    const Geo::GeoGuid first = SyncGuidOf(InputHash(1));
    // Sets the counters to 0, which is idle, applies one change, syncs and returns the first
    // system's counter: still 0 when it was left alone, -1 when it was told to update again. The
    // changes add up from one call to the next.
    const auto syncIdle = [&](const std::function<void()>& change)
    {
        Kit().SetAllUpdateCounters(0);
        change();
        m_Manager->SyncGIData(m_Folder.c_str());
        return Kit().GetUpdateCounter(first);
    };
    // The control case: a sync alone must not wake the kit, or the -1 results below would prove
    // nothing.
    EXPECT_EQ(syncIdle([] {}), 0) << "nothing changed";
    EXPECT_EQ(syncIdle([&] { MapSystem(2, 1, 0); }), -1) << "a system added";
    EXPECT_EQ(syncIdle([&] { MakeLightProbes(2, {{7, 0, 2}}); }), -1) << "a probe set added";
    EXPECT_EQ(syncIdle([&] { m_Settings->SetLightProbes(nullptr); }), -1) << "a probe set removed";
    EXPECT_EQ(Kit().GetProbeSetCount(), 0u);
    // Puts the first system back with the same hashes, so the sync finds the second one missing
    // and nothing else different.
    const auto onlyTheFirstSystem = [&]
    {
        ClearScene();
        MapSystem(1, 0, 0);
    };
    EXPECT_EQ(syncIdle(onlyTheFirstSystem), -1) << "a system removed";
    EXPECT_EQ(Kit().GetSystemCount(), 1u);
}

TEST_F(GISceneSyncTests, AnAtlasWhoseFirstSystemFailedPublishesBlackWithOneWarning)
{
    MapSystem(3, 0, 0); // no files
    m_Manager->SyncGIData(m_Folder.c_str());
    const LightmapSettings::TextureTriple bound = m_Settings->GetRealtimeLightmapTextures(0);
    // The black texture fills each of the three slots, so a renderer still has something to bind.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(bound.ids[slot], GetBlackTextureID()) << slot;
    const std::string input = Hash128ToString(InputHash(3)).c_str();
    const std::string radiosity = Hash128ToString(RadiosityHash(3)).c_str();
    // 16 bytes written as two hex digits each; the messages below are matched against this text.
    EXPECT_EQ(radiosity.size(), 32u);
    EXPECT_EQ(LogMessageCapture::Count("GI output for inputsystem: " + input + " (" + radiosity + ") is missing."), 1);
    EXPECT_EQ(LogMessageCapture::Count("Failed loading Enlighten system data for hash: 0x" + radiosity), 1);
    EXPECT_EQ(
        LogMessageCapture::Count("Error adding Enlighten system data: " + radiosity + ". RadiosityData is missing."),
        1);
    EXPECT_EQ(Kit().GetSystemCount(), 0u);

    // Its data arrives: the next sync reads and adds it.
    WriteSystem(3);
    // The hash is unloaded before the sync, so the new files are read from a clean start.
    m_Manager->GetDataStore().UnloadSystem(RadiosityHash(3));
    m_Manager->SyncGIData(m_Folder.c_str());
    EXPECT_EQ(Kit().GetSystemCount(), 1u);
    EXPECT_NE(m_Settings->GetRealtimeLightmapTextures(0).ids[0], GetBlackTextureID());
}

TEST_F(GISceneSyncTests, ProbeSetsTheIndexOrTheBufferCannotPlaceAreNotAdded)
{
    WriteProbeSet(7, 2);
    WriteProbeSet(8, 5);
    // Set 7 takes probes 2 and 3, and 2 + 2 = 4 just fits the four probes. Set 8 would need 0 + 5
    // = 5.
    MakeLightProbes(4, {{7, 2, 2}, {8, 0, 5}});
    m_Manager->SyncGIData(m_Folder.c_str());
    // Probe set 8 claims five probes from 0 in a buffer of four; both passes of the sync try it.
    EXPECT_EQ(LogMessageCapture::Count("Error adding Enlighten probe set: Failed to allocate probe set "
                  + std::string(Hash128ToString(ProbeSetHash(8)).c_str()) + "."),
        2);
    EXPECT_EQ(Kit().GetProbeSetCount(), 1u);
    EXPECT_NE(m_Manager->GetLoadedProbeSetSet().Find(ProbeSetHash(7)), m_Manager->GetLoadedProbeSetSet().end());

    // Loaded data the light probes' index does not know: skipped quietly, tried again.
    m_Manager->RemoveAllKitObjects(false);
    // The failures above are already in the log, so the check below compares with this number and
    // not with zero.
    const size_t messages = LogMessageCapture::Messages().size();
    SortedIdSet<Hash128> wanted;
    wanted.Append(ProbeSetHash(7));
    // The set is wanted but the index is empty, so there is no place for it in the buffer and
    // nothing is added.
    m_Manager->SyncProbeSets(wanted, false, GIProbeSetIndex());
    EXPECT_EQ(Kit().GetProbeSetCount(), 0u);
    EXPECT_EQ(LogMessageCapture::Messages().size(), messages);
    // The same request with a real index succeeds, which shows that the index was what held it
    // back.
    m_Manager->SyncProbeSets(wanted, false, EnlightenRuntimeManager::MakeProbeSetIndex(m_Probes));
    EXPECT_EQ(Kit().GetProbeSetCount(), 1u);
}

TEST_F(GISceneSyncTests, AUsageChangeAddsEverySystemAndProbeSetToTheNewKit)
{
    WriteSystem(1);
    WriteProbeSet(7, 2);
    MapSystem(1, 0, 0);
    MakeLightProbes(2, {{7, 0, 2}});
    // A fixed processor count makes the worker count the same on any machine: 25 percent of 4
    // gives 1 worker, 100 percent gives 4.
    m_Manager->SetProcessorCount(4);
    m_Settings->SetRuntimeCPUUsage(25);
    m_Manager->SyncGIData(m_Folder.c_str());
    ASSERT_EQ(m_Manager->GetWorkerCount(), 1);

    // Told apart by its worker count, which only a new kit takes: the new kit may be made at the
    // old one's address (the thread sanitizer's heap hands it straight back).
    m_Settings->SetRuntimeCPUUsage(100);
    // No sync is called here: the update itself makes the new kit and has to hand it the system
    // and the probe set already loaded.
    m_Manager->Update();
    ASSERT_EQ(m_Manager->GetWorkerCount(), 4);
    EXPECT_EQ(Kit().GetSystemCount(), 1u);
    EXPECT_EQ(Kit().GetProbeSetCount(), 1u);
    EXPECT_EQ(Kit().GetSolveCount(), 1) << "and the frame goes on with the new kit";
    // The set starts at probe 0 this time, so output 1 is its own probe 1. A right value shows
    // that the new kit writes to the manager's buffer.
    EXPECT_FLOAT_EQ(
        m_Manager->GetProbeOutput()[1].coefficients[3], Enlighten::ToySolver::ExpectedProbeValue(1, 3, 1.0f));
}

TEST_F(GISceneSyncTests, RenderedMaterialsAreIssuedInTheSameFrameAndABusyKitSkipsTheFrame)
{
    WriteSystem(1);
    WriteSystem(2);
    MapSystem(1, 0, 0);
    MapSystem(2, 0, 4);
    m_Manager->SyncGIData(m_Folder.c_str());
    m_Manager->GetMaterialRenderQueue().EnsureSorted();
    EXPECT_EQ(m_Manager->GetMaterialRenderQueue().size(), 2u) << "every system is rendered again after a sync";

    // A busy kit must cost no work: nothing is rendered, solved or sent, and the queue keeps both
    // systems for a later frame.
    m_Manager->busy = true;
    m_Manager->Update();
    EXPECT_EQ(m_Manager->renders, 0);
    EXPECT_EQ(m_Manager->GetMaterialRenderQueue().size(), 2u);
    EXPECT_EQ(Kit().GetSolveCount(), 0);
    // The counts are added so that either kind of environment command would fail the check.
    EXPECT_EQ(Kit().GetEnvironmentUpdateCount() + Kit().GetEnvironmentRemovalCount(), 0);

    m_Manager->busy = false;
    m_Manager->Update();
    EXPECT_EQ(m_Manager->renders, 2);
    EXPECT_TRUE(m_Manager->GetMaterialRenderQueue().empty());
    EXPECT_TRUE(m_Manager->GetAlbedoIssueQueue().empty());
    // Two systems were issued but the version rose by one, so it counts the frame's issue and not
    // the systems.
    EXPECT_EQ(m_Manager->GetAlbedoVersion(), 1) << "rendered and issued in one frame";
    EXPECT_EQ(LogMessageCapture::Count("Failed to issue albedo update."), 0);
    EXPECT_EQ(Kit().GetSolveCount(), 1);
    EXPECT_EQ(m_Manager->GetOutputVersion(), 1) << "the solved atlas was uploaded";

    m_Manager->renderFails = true;
    // The queue was emptied by the frame before, so the systems have to be queued again for a
    // render to be tried.
    m_Manager->QueueAllMaterialUpdates();
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetAlbedoVersion(), 1) << "a failed render issues nothing";
    // A failed render still leaves the queue; it is not tried again until something queues the
    // system.
    EXPECT_TRUE(m_Manager->GetMaterialRenderQueue().empty());
}

TEST_F(GISceneSyncTests, ASceneOutsideTheBuildListReadsItsDataFromGIBesideItUnderItsName)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    ASSERT_NE(scenes, nullptr);
    const std::string base = m_Folder;
    // Write and WriteSystem use m_Folder, so pointing it at the scene's GI folder sends the files
    // there. It is set back at the end, because the fixture's cleanup expects its own folder.
    m_Folder = base + "/GI/level";
    MakeFolder(base + "/GI");
    MakeFolder(m_Folder);
    WriteSystem(1);
    MapSystem(1, 0, 0);
    RuntimeScene* scene = scenes->CreateEmptyScene();
    // The data folder follows from this path: level.scene in the base folder leads to GI/level
    // beside it.
    scene->SetPath(base + "/level.scene");
    ASSERT_EQ(scene->GetBuildIndex(), -1);
    // Put into the slot again after the scene is made, because loading has to read the mapping
    // filled above.
    SetGameManager(kLightmapSettingsSlot, m_Settings);

    m_Manager->OnSceneLoaded(scene->GetHandle());
    EXPECT_TRUE(LogMessageCapture::Messages().empty());
    EXPECT_EQ(Kit().GetSystemCount(), 1u);
    // The scene's own managers are destroyed before the scene is removed; slots without one are
    // passed over.
    for (int slot = 0; slot < RuntimeScene::kLevelManagerCount; ++slot)
        if (Object* manager = scene->GetLevelManager(slot))
            DestroyObjectNow(manager);
    scenes->RemoveScene(scene);
    m_Folder = base;
}

TEST_F(GISceneSyncTests, IssuedAlbedoReachesTheKitAndChangesSetWhatTheKitUpdates)
{
    WriteSystem(1);
    MapSystem(1, 0, 0);
    m_Manager->SyncGIData(m_Folder.c_str());
    const Geo::GeoGuid id = SyncGuidOf(InputHash(1));
    // Waits after each update, so a frame's solve has finished before its result is read and the
    // next frame does not meet a busy kit.
    const auto frames = [&](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Manager->Update();
            Kit().FlushAndWait();
        }
    };
    // The solver writes the system's first texel straight into the atlas texture's pixels.
    const auto firstTexel = [&]() -> uint32_t*
    {
        Texture2D* atlas = m_Manager->GetAtlasTexture(RadiosityHash(1), 0);
        return atlas != nullptr ? reinterpret_cast<uint32_t*>(atlas->GetTextureData()->GetPixels()) : nullptr;
    };
    // Idle before the first frame: only what the frame marks is solved.
    Kit().SetAllUpdateCounters(0);
    frames(1);
    RadiosityData* data = m_Manager->GetDataStore().FindSystemData(RadiosityHash(1));
    ASSERT_NE(data, nullptr);
    const Enlighten::SystemAlbedoData albedo = Kit().GetSystemAlbedoData(id);
    // Pointers are compared here: the kit works on the store's own buffers, so that data has to
    // stay loaded as long as the system is in the kit.
    EXPECT_EQ(albedo.albedoBuffer, data->GetAlbedoBuffer());
    EXPECT_EQ(albedo.emissiveBuffer, data->GetEmissiveBuffer());
    EXPECT_EQ(albedo.changed, 1);
    ASSERT_NE(firstTexel(), nullptr);
    EXPECT_NE(*firstTexel(), 0u) << "the new environment marked the system for one solve";
    // The counter is back at 0 after the frame, so the mark was good for one solve and did not
    // start continuous updates.
    EXPECT_EQ(Kit().GetUpdateCounter(id), 0);

    *firstTexel() = 0;
    frames(2);
    EXPECT_EQ(*firstTexel(), 0u) << "nothing changed: the idle system is not solved";

    m_Settings->GetGISettings().m_BounceScale = 0.5f;
    frames(1);
    // Differs from the environment's single solve: -1 stays after the frame, where the earlier
    // mark had gone back to 0.
    EXPECT_EQ(Kit().GetUpdateCounter(id), -1) << "new settings: everything updates continuously";
    EXPECT_NE(*firstTexel(), 0u);
}
