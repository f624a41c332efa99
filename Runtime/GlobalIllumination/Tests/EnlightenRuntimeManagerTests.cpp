/*
 * Drives the runtime manager frame by frame and checks what reaches the kit. The fixture puts its
 * own lightmap and render settings into the global manager table, so a test changes a setting,
 * calls Update and reads the kit's counters. The first SyncGIData makes the update manager, and
 * until then Update does nothing. The kit works asynchronously, so FlushAndWait comes before
 * counters and worker properties are read. Other tests cover the module's start and shutdown, the
 * scene folder rule and the environment capture.
 */
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIEnvironmentCapture.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <gtest/gtest.h>

namespace
{
// A manager whose kit a test can hold busy.
class BusyableRuntimeManager : public EnlightenRuntimeManager
{
public:
    // Combined with the real answer by "or", so clearing it does not hide a kit that really is
    // busy.
    bool busy = false;

protected:
    bool IsUpdateManagerBusy() const override { return busy || EnlightenRuntimeManager::IsUpdateManagerBusy(); }
};

// Sets the first word and leaves the second at its default, so equal values give equal ids.
Hash128 SystemIdOf(uint64_t value)
{
    Hash128 id;
    id.u64[0] = value;
    return id;
}

class EnlightenRuntimeManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<LightmapSettings*>(
            Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        // The table is global to the process, so the previous entries are kept and put back in
        // TearDown.
        m_Previous = GetGameManagerPtr(kLightmapSettingsSlot);
        SetGameManager(kLightmapSettingsSlot, m_Settings);
        m_RenderSettings = static_cast<RenderSettings*>(
            Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_RenderSettings->Reset();
        m_PreviousRenderSettings = GetGameManagerPtr(kRenderSettingsSlot);
        SetGameManager(kRenderSettingsSlot, m_RenderSettings);
    }
    void TearDown() override
    {
        // The old entries return before the objects are destroyed, so the table does not point at
        // a destroyed one.
        SetGameManager(kLightmapSettingsSlot, m_Previous);
        SetGameManager(kRenderSettingsSlot, m_PreviousRenderSettings);
        DestroyObjectNow(m_Settings);
        DestroyObjectNow(m_RenderSettings);
    }

    // Reads the count from the thread group the kit was given, not from the manager's own record.
    // It needs an update manager, so a sync must have come first.
    int KitThreadCount(const EnlightenRuntimeManager& manager) const
    {
        return manager.GetUpdateManager()->GetProperties().m_ThreadGroup->GetNumThreads();
    }

    LightmapSettings* m_Settings = nullptr;
    GameManager* m_Previous = nullptr;
    RenderSettings* m_RenderSettings = nullptr;
    GameManager* m_PreviousRenderSettings = nullptr;
};
} // namespace

TEST_F(EnlightenRuntimeManagerTest, WorkerCountFollowsTheRuntimeUsage)
{
    const struct
    {
        int usage;
        int processors;
        // Fractions are cut, so 25 percent of 6 is 1.5 and gives 1. The result stays between 1 and
        // the processor count: 25 percent of 2 is raised from 0.5 to 1, 150 percent on 4 gives 4,
        // and -20 gives 1.
        int expected;
    } cases[] = {{0, 8, 1}, {100, 8, 8}, {50, 6, 3}, {25, 6, 1}, {25, 2, 1}, {150, 4, 4}, {-20, 4, 1}};
    for (const auto& c : cases)
    {
        m_Settings->SetRuntimeCPUUsage(c.usage);
        EXPECT_EQ(EnlightenRuntimeManager::ComputeWorkerCount(m_Settings, c.processors), c.expected)
            << c.usage << " on " << c.processors;
    }
}

TEST_F(EnlightenRuntimeManagerTest, TheFirstSyncMakesTheUpdateManagerAndAUsageChangeRemakesItNextFrame)
{
    EnlightenRuntimeManager manager;
    // Pins the processor count, so 50 percent is 3 workers on whatever machine runs the test.
    manager.SetProcessorCount(6);
    m_Settings->SetRuntimeCPUUsage(50);
    manager.Update();
    EXPECT_EQ(manager.GetUpdateManager(), nullptr) << "nothing runs before the first sync";

    manager.SyncGIData(CoreString());
    ASSERT_NE(manager.GetUpdateManager(), nullptr);
    EXPECT_EQ(manager.GetWorkerCount(), 3);
    EXPECT_EQ(KitThreadCount(manager), 3);
    // All ones serves as a signature that the captured environment is not expected to match, which
    // makes the next Update send it.
    EXPECT_EQ(manager.GetEnvironmentSignature().u64[0], ~uint64_t(0)) << "the environment is sent again";
    EXPECT_EQ(manager.GetEnvironmentSignature().u64[1], ~uint64_t(0));
    manager.Update();
    manager.GetUpdateManager()->FlushAndWait();
    EXPECT_EQ(manager.GetUpdateManager()->GetSolveCount(), 1);

    m_Settings->SetRuntimeCPUUsage(100);
    EXPECT_EQ(manager.GetWorkerCount(), 3) << "not before the next frame";
    manager.Update();
    EXPECT_EQ(manager.GetWorkerCount(), 6);
    EXPECT_EQ(KitThreadCount(manager), 6);
    // The update manager was replaced during Update, so it is fetched again; a pointer kept from
    // before would be stale.
    manager.GetUpdateManager()->FlushAndWait();
    // The counter belongs to the new manager and starts over, which is why this is 1 and not 2.
    EXPECT_EQ(manager.GetUpdateManager()->GetSolveCount(), 1) << "the new manager solved this frame";
    EXPECT_EQ(manager.GetUpdateManager()->GetEnvironmentUpdateCount(), 1) << "the environment goes again";
}

TEST_F(EnlightenRuntimeManagerTest, GISettingsReachTheKitWholeAndOnlyWhenOneChanges)
{
    EnlightenRuntimeManager manager;
    m_Settings->GetGISettings().m_BounceScale = 0.5f;
    m_Settings->GetGISettings().m_IndirectOutputScale = 2.0f;
    m_Settings->GetGISettings().m_TemporalCoherenceThreshold = 0.25f;
    manager.SyncGIData(CoreString());
    manager.GetUpdateManager()->FlushAndWait();
    Enlighten::UpdateManagerWorkerProperties sent = manager.GetUpdateManager()->GetWorkerProperties();
    EXPECT_EQ(sent.m_Revision, 2);
    EXPECT_EQ(sent.m_BounceScale, 0.5f);
    EXPECT_EQ(sent.m_IndirectOutputScale, 2.0f);
    EXPECT_EQ(sent.m_TemporalCoherenceThreshold, 0.25f);
    // The test set neither this value nor the probe scale; they travel along because the
    // properties are sent as a whole.
    EXPECT_EQ(sent.m_ConvergenceRate, 0.2f);
    EXPECT_EQ(sent.m_ProbeScale, 1.0f);
    // Packs the four flags into one number: 14 = 2 + 4 + 8, so flag 0 is clear and flags 1 to 3
    // are set.
    EXPECT_EQ(sent.m_Flags[0] + 2 * sent.m_Flags[1] + 4 * sent.m_Flags[2] + 8 * sent.m_Flags[3], 14);

    m_Settings->GetGISettings().m_BounceScale = 0.75f;
    // Update alone carries the change to the kit; no second sync is needed.
    manager.Update();
    manager.GetUpdateManager()->FlushAndWait();
    EXPECT_EQ(manager.GetUpdateManager()->GetWorkerProperties().m_BounceScale, 0.75f);
}

TEST_F(EnlightenRuntimeManagerTest, ABusyKitOrRealtimeLightmapsOffSkipTheWholeFrame)
{
    BusyableRuntimeManager manager;
    manager.SyncGIData(CoreString());
    // System 7 is queued twice on purpose, to show that it is issued once.
    manager.GetAlbedoIssueQueue().Append(SystemIdOf(7));
    manager.GetAlbedoIssueQueue().Append(SystemIdOf(3));
    manager.GetAlbedoIssueQueue().Append(SystemIdOf(7));
    LogMessageCapture log;

    // Two frames are skipped, each for a different reason: the first for the busy kit, the second
    // for the disabled lightmaps, with the kit free again.
    manager.busy = true;
    manager.Update();
    m_Settings->GetGISettings().m_EnableRealtimeLightmaps = false;
    manager.busy = false;
    manager.Update();
    manager.GetUpdateManager()->FlushAndWait();
    EXPECT_EQ(manager.GetUpdateManager()->GetSolveCount(), 0);
    // Duplicates go when the set is sorted and size() does not sort, so without this call it could
    // still count all three appended entries.
    manager.GetAlbedoIssueQueue().EnsureSorted();
    EXPECT_EQ(manager.GetAlbedoIssueQueue().size(), 2u) << "the queue waits, a set";
    EXPECT_EQ(manager.GetAlbedoVersion(), 0);
    EXPECT_EQ(LogMessageCapture::Count("Failed to issue albedo update."), 0);

    m_Settings->GetGISettings().m_EnableRealtimeLightmaps = true;
    manager.Update();
    manager.GetUpdateManager()->FlushAndWait();
    EXPECT_EQ(manager.GetUpdateManager()->GetSolveCount(), 1);
    EXPECT_EQ(LogMessageCapture::Count("Failed to issue albedo update."), 2) << "once per system without data";
    EXPECT_TRUE(manager.GetAlbedoIssueQueue().empty()) << "failed systems leave the queue";
    // The version counts frames that worked through a queue, not systems or successes: two failed
    // systems raise it by one.
    EXPECT_EQ(manager.GetAlbedoVersion(), 1);
    EXPECT_EQ(manager.GetOutputVersion(), 0) << "nothing was uploaded";

    manager.Update();
    EXPECT_EQ(manager.GetAlbedoVersion(), 1) << "an empty queue keeps the version";
}

TEST_F(EnlightenRuntimeManagerTest, RenderersOutsideTheSceneMappingQueueNothing)
{
    EnlightenRuntimeManager manager;
    // No scene has been synced here, so neither the null renderer nor the id can be in a mapping;
    // both calls must return false and leave the queues alone.
    EXPECT_FALSE(manager.SetRendererEmission(nullptr, ColorRGBAf(1, 1, 1, 1)));
    EXPECT_FALSE(manager.QueueRendererMaterialUpdate(12345));
    EXPECT_TRUE(manager.GetAlbedoIssueQueue().empty());
    EXPECT_TRUE(manager.GetMaterialRenderQueue().empty());
}

TEST(EnlightenSceneFolder, ASceneReadsItsGIDataBesideItInGIUnderItsName)
{
    // The extension is dropped and a GI folder goes between directory and name. A path without a
    // directory gets no leading slash.
    RuntimeScene unlisted("dir/sub/name.ext", "", -1);
    EXPECT_EQ(EnlightenRuntimeManager::GetSceneGIFolder(unlisted), "dir/sub/GI/name");
    RuntimeScene plain("level.scene", "", -1);
    EXPECT_EQ(EnlightenRuntimeManager::GetSceneGIFolder(plain), "GI/level");
}

TEST(GlobalIlluminationModule, StartUpPublishesTheModuleAndPlayerShutdownTakesItDown)
{
    // Module pointer, loop hook and allocator are process-wide. The first two are put back by hand
    // at the end; the allocator is expected to be restored by the shutdown itself.
    IEnlighten* previousModule = GetIEnlighten();
    const PlayerLoopHook previousHook = GetPlayerLoopHooks().GlobalIlluminationUpdate;
    Geo::IGeoMemoryAllocator* const defaultAllocator = Geo::GetMemoryAllocator();
    CreateEnlightenRuntimeManager();
    ASSERT_TRUE(IsEnlightenRuntimeManagerCreated());
    EXPECT_NE(Geo::GetMemoryAllocator(), defaultAllocator) << "the kit allocates through the module's allocator";
    EXPECT_EQ(GetIEnlighten(), GetEnlightenRuntimeManager());
    EXPECT_EQ(GetPlayerLoopHooks().GlobalIlluminationUpdate, &EnlightenRuntimeManagerUpdate);
    GetPlayerLoopHooks().GlobalIlluminationUpdate(); // no settings, no update manager: nothing

    // Runs the registered shutdown handler as the player would. The handler also has to unregister
    // itself, or a later shutdown would call it again.
    GetGlobalCallbacks().playerShutdown.Invoke();
    EXPECT_FALSE(IsEnlightenRuntimeManagerCreated());
    EXPECT_EQ(GetIEnlighten(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().GlobalIlluminationUpdate, nullptr);
    EXPECT_FALSE(GetGlobalCallbacks().playerShutdown.IsRegistered(&DestroyEnlightenRuntimeManager));
    EXPECT_EQ(Geo::GetMemoryAllocator(), defaultAllocator);
    SetIEnlighten(previousModule);
    GetPlayerLoopHooks().GlobalIlluminationUpdate = previousHook;
}

TEST_F(EnlightenRuntimeManagerTest, EnvironmentCaptureFillsTheSixFacesByAmbientMode)
{
    const ColorRGBAf red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // Six faces of 2 x 2 texels with 4 floats each, 96 in all.
    float faces[6 * 2 * 2 * 4];
    const auto texel = [&](int face, int i)
    {
        // Faces lie one after another, 4 texels each: face 2, texel 3 starts at float (2 * 4 + 3)
        // * 4 = 44.
        const float* t = faces + (face * 4 + i) * 4;
        return ColorRGBAf(t[0], t[1], t[2], t[3]);
    };

    m_RenderSettings->SetAmbientMode(1);
    m_RenderSettings->SetAmbientColors(red, green, blue);
    m_RenderSettings->SetAmbientIntensity(1.0f);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_RenderSettings, 2, faces));
    // In cubemap order, face 2 looks up and takes the first colour, face 3 looks down and takes
    // the third, and the four sides take the second.
    const ColorRGBAf expected[6] = {green, green, red, blue, green, green};
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(texel(face, i), expected[face]) << "face " << face << " texel " << i;

    // Red at 3.0 is cut to 1. Green at 0.5 is rounded to 128 of 255, about 0.50196, before it is
    // made linear, so it comes out slightly above the exact 0.2140411.
    m_RenderSettings->SetAmbientColors(ColorRGBAf(3.0f, 0.5f, 0.0f, 1.0f), green, blue);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_RenderSettings, 2, faces));
    EXPECT_EQ(texel(2, 3).r, 1.0f) << "trilight is clamped to 8 bits";
    EXPECT_NEAR(texel(2, 3).g, 0.2158605f, 1e-6f) << "128/255 made linear";

    // This mode fills every face with the first colour times the intensity: 0.5 * 2 = 1. Alpha is
    // scaled as well and is not clamped, so it becomes 2.
    m_RenderSettings->SetAmbientMode(3);
    m_RenderSettings->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), green, blue);
    m_RenderSettings->SetAmbientIntensity(2.0f);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_RenderSettings, 2, faces));
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(texel(face, 1), ColorRGBAf(1, 1, 1, 2)) << face;

    m_RenderSettings->SetAmbientMode(0);
    m_RenderSettings->SetAmbientColors(ColorRGBAf(0.25f, 0.5f, 1.0f, 1.0f), green, blue);
    m_RenderSettings->SetAmbientIntensity(1.0f);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_RenderSettings, 2, faces)) << "no skybox: the sky colour";
    EXPECT_EQ(texel(5, 0).b, 1.0f);
    // This is 0.5 made linear without the 8-bit rounding of the trilight case, hence not
    // 0.2158605.
    EXPECT_NEAR(texel(5, 0).g, 0.2140411f, 1e-6f);
    // A null destination is refused with false before anything is written.
    EXPECT_FALSE(CaptureEnvironmentLighting(*m_RenderSettings, 2, nullptr));
}

TEST_F(EnlightenRuntimeManagerTest, AFailedEnvironmentCaptureIsRetriedNextFrame)
{
    auto* sky = static_cast<Radir::Material*>(
        Object::CreateByClassID(Radir::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    sky->Reset();
    m_RenderSettings->SetAmbientMode(0);
    m_RenderSettings->SetSkyboxMaterial(sky); // a skybox this build cannot capture
    EnlightenRuntimeManager manager;
    manager.SyncGIData(CoreString());
    // Waits for the kit, then returns the environment updates and removals so far, in that order.
    // Both are running totals, so each check below includes the earlier frames.
    const auto counts = [&]
    {
        manager.GetUpdateManager()->FlushAndWait();
        return std::make_pair(manager.GetUpdateManager()->GetEnvironmentUpdateCount(),
            manager.GetUpdateManager()->GetEnvironmentRemovalCount());
    };

    manager.Update();
    EXPECT_EQ(counts(), std::make_pair(0, 1)) << "the failed capture removes the kit's environment";
    // Nothing has changed since the last frame; the second removal shows that a failure does not
    // count as an environment already sent.
    manager.Update();
    EXPECT_EQ(counts(), std::make_pair(0, 2)) << "and is tried again";

    // Without a skybox this mode falls back to the sky colour, so the capture succeeds and the
    // first update goes out.
    m_RenderSettings->SetSkyboxMaterial(nullptr);
    manager.Update();
    EXPECT_EQ(counts(), std::make_pair(1, 2));
    EXPECT_TRUE(manager.GetEnvironmentSignature().IsValid());
    manager.Update();
    EXPECT_EQ(counts(), std::make_pair(1, 2)) << "an unchanged environment is not sent again";

    m_Settings->GetGISettings().m_EnvironmentLightingMode = 1; // baked, with baked lightmaps on
    // Two frames run in a row, so a removal repeated each frame would show as 4 instead of 3.
    manager.Update();
    manager.Update();
    EXPECT_EQ(counts(), std::make_pair(1, 3)) << "a signature back at zero removes the environment once";
    EXPECT_EQ(manager.GetEnvironmentSignature(), Hash128());
    // The settings let go of the material earlier in the test, so destroying it leaves no
    // reference to it there.
    DestroyObjectNow(sky);
}
