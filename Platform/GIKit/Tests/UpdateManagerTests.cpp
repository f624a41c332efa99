/*
 * Drives the update manager through fake thread groups, textures and systems that record or count
 * what is done to them. Work is queued from the test thread by Update, AddSystem, Enqueue and the
 * like, and FlushAndWait must come before a result is read. Solved values are compared with
 * ToySolver's own formulas or with numbers worked out by hand. The manager takes over the thread
 * group it is given, whereas cores, probe outputs and the texture allocator stay with the test and
 * must outlive their use.
 */
#include "Platform/GIKit/GIKitInputLighting.h"
#include "Platform/GIKit/GIKitWorkspaces.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/MultithreadCpuUpdateManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using namespace Enlighten;

namespace
{
// Guards recording, which can happen on the manager's thread. The tests read s_Calls without the
// lock, so they do it after FlushAndWait or Release.
std::mutex s_CallsLock;
std::vector<std::string> s_Calls;

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(s_CallsLock);
    s_Calls.push_back(call);
}

// Runs each task on the calling thread, in index order, and records the calls it gets.
class RecordingThreadGroup : public IThreadGroup
{
public:
    explicit RecordingThreadGroup(int32_t threads)
        : m_Threads(threads)
    {
    }
    // Deletes the object, so it must come from new and is not touched by the test once a manager
    // has it.
    void Release() override
    {
        Record("Release");
        delete this;
    }
    void CreateThreads() override { Record("CreateThreads"); }
    void DestroyThreads() override { Record("DestroyThreads"); }
    int32_t GetNumThreads() const override { return m_Threads; }
    void RunOnAllThreads(TaskProcessor* tasks, const char* phase) override
    {
        Record(std::string("Run ") + phase);
        for (int32_t i = 0; i < m_Threads; ++i)
        {
            // The manager has to number the records by position, since the index is what the
            // worker is told.
            EXPECT_EQ(tasks[i].threadIndex, i);
            // Each record is run dry before the next begins. With a worker that hands out items
            // from one shared counter, as ToySolver does, index 0 does all the work and the later
            // ones get false at once.
            while (ExecuteTaskStep(tasks[i].worker, tasks[i].threadIndex))
            {
            }
        }
    }

private:
    int32_t m_Threads;
};

// The pitch is 8 bytes per pixel of width, twice what a row needs. A 4 x 3 texture has 24 words
// and row y starts at word y * 8, so code that ignores the pitch writes to the wrong place.
class BufferUpdater : public IGpuTextureUpdater
{
public:
    BufferUpdater(int32_t width, int32_t height, int32_t format)
        : m_Pixels(size_t(width) * height * 2)
        , m_Pitch(width * 8)
        , m_Format(format)
    {
    }
    void Release() override { delete this; }
    // The interface hands out writable memory from a const method; the cast is valid because the
    // updater itself is created non-const.
    void* GetPixels() const override { return const_cast<uint32_t*>(m_Pixels.data()); }
    int32_t GetPitch() const override { return m_Pitch; }
    int32_t GetLockCount() const override { return 0; }
    int32_t IsWritable() const override { return 1; }
    void UpdateTexture() override { ++m_Updates; }
    void UpdateRegion() override { }
    void BeginUpdate() override { }
    void EndUpdate() override { }
    bool IsFormat(int32_t format) const override { return format == m_Format; }

    std::vector<uint32_t> m_Pixels; // rows twice as long as the output: the pitch is honoured
    int32_t m_Pitch;
    int32_t m_Format;
    int m_Updates = 0;
};

// Owns its updater: one Release ends both, and the recorded call lets a test count textures given
// back.
class BufferTexture : public IGpuTexture
{
public:
    explicit BufferTexture(BufferUpdater* updater)
        : m_Updater(updater)
    {
    }
    void Release() override
    {
        Record("Texture released");
        m_Updater->Release();
        delete this;
    }
    IGpuTextureUpdater* GetUpdater() override { return m_Updater; }
    BufferUpdater* m_Updater;
};

class BufferAllocator : public IGpuTextureAllocator
{
public:
    IGpuTexture* CreateSystemTexture(int32_t width, int32_t height, int32_t format) override
    {
        return new BufferTexture(new BufferUpdater(width, height, format));
    }
    IGpuTexture* CreateProbeTexture(int32_t, int32_t, int32_t) override { return nullptr; }
    IGpuTexture* CreateDynamicCubemap(int32_t) override { return nullptr; }
    IGpuTexture* CreateVolumeTexture(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
};

// A manager whose factory makes systems that count how often their outputs were committed.
class CountingSystem : public CpuSystem
{
public:
    void CommitOutputUpdates() override
    {
        // Counting comes before the base call, because committing clears the pending flags that
        // are being counted.
        for (int i = 0; i < kNumOutputTextureTypes; ++i)
            if (IsUpdatePending(i))
                ++commits[i];
        CpuSystem::CommitOutputUpdates();
    }
    int commits[kNumOutputTextureTypes] = {};
};

class CountingManager : public MultithreadCpuUpdateManager
{
public:
    using MultithreadCpuUpdateManager::MultithreadCpuUpdateManager;
    CpuSystem* CreateSystem() override
    {
        // The size must be that of the derived class, or the counters would lie outside the
        // allocation. The object is constructed in place and the manager disposes of it.
        void* memory = Geo::GeoAlignedMalloc(sizeof(CountingSystem), 8, "CountingSystem");
        lastSystem = new (memory) CountingSystem();
        return lastSystem;
    }
    // Not owned; it points to the newest system and is stale once that system has been removed.
    CountingSystem* lastSystem = nullptr;
};

// The low byte of the id feeds the third colour channel, so the id chosen here affects the
// expected texels.
RadSystemCore MakeCore(int32_t width, int32_t height, uint64_t id)
{
    RadSystemCore core;
    core.id = {id, 7};
    core.outputWidth = width;
    core.outputHeight = height;
    return core;
}

class UpdateManagerTests : public testing::Test
{
protected:
    // The list is global and would otherwise carry calls over from the test before.
    void SetUp() override { s_Calls.clear(); }
};
} // namespace

TEST_F(UpdateManagerTests, CallsTheGroupInTheKitsOrderFromTheFirstSolveWithWorkAndReleasesIt)
{
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = new RecordingThreadGroup(2);
    MultithreadCpuUpdateManager* manager = CreateMultithreadCpuUpdateManager(properties);
    ASSERT_NE(manager, nullptr);
    // A solve with nothing in it still adds 1 to the solve count but makes no call on the thread
    // group.
    manager->Update();
    manager->FlushAndWait();
    EXPECT_TRUE(s_Calls.empty()) << "nothing to solve starts no thread";
    EXPECT_FALSE(manager->HasStarted());
    EXPECT_EQ(manager->GetSolveCount(), 1);

    RadProbeSetCore probes;
    probes.id = {5, 5};
    probes.probeCount = 1;
    float output[kProbeShFloats] = {};
    ASSERT_TRUE(manager->AddProbeSet(&probes, output));
    // Without an output there is nowhere to write, so the set is refused; the one added above
    // stays in place.
    EXPECT_FALSE(manager->AddProbeSet(&probes, nullptr));
    // Two updates give two separate runs even with no flush between them, which brings the solve
    // count from 1 to 3.
    manager->Update();
    manager->Update();
    manager->FlushAndWait();
    EXPECT_TRUE(manager->HasStarted());
    EXPECT_EQ(manager->GetSolveCount(), 3);
    // Stop accounts for DestroyThreads and the manager's own Release for the group's Release, in
    // that order.
    manager->Stop();
    manager->Release();
    const std::vector<std::string> expected
        = {"CreateThreads", "Run SolveRadiosity", "Run SolveRadiosity", "DestroyThreads", "Release"};
    EXPECT_EQ(s_Calls, expected);
}

TEST_F(UpdateManagerTests, SolverFillsTheAskedSlotsThroughTheFactorysSystems)
{
    BufferAllocator allocator;
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = new RecordingThreadGroup(3);
    properties.m_GpuTextureAllocator = &allocator;
    CountingManager manager(properties, nullptr);
    RadSystemCore core = MakeCore(4, 3, 0x42);
    // Bits 0 and 2 ask for output slots 0 and 2, so slot 1 gets no texture and is never committed.
    ASSERT_TRUE(manager.AddSystem(&core, 0b101));
    CountingSystem* system = manager.lastSystem;
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->GetOutputTexture(0), nullptr);
    EXPECT_EQ(system->GetOutputTexture(1), nullptr);
    EXPECT_NE(system->GetOutputTexture(2), nullptr);

    manager.SetEnvironmentIntensity(2.0f);
    manager.Update();
    manager.FlushAndWait();
    // The downcast holds because BufferAllocator creates no other kind of updater.
    auto* updater = static_cast<BufferUpdater*>(system->GetOutputTexture(2)->GetUpdater());
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(updater->m_Pixels[size_t(y) * 8 + x], ToySolver::ExpectedTexel(core.id, x, y, 4, 3, 2.0f))
                << x << "," << y;
    // Word 4 is the first one past the 4 texels of row 0 and still has the zero the vector was
    // filled with.
    EXPECT_EQ(updater->m_Pixels[4], 0u) << "beyond the output width the row stays untouched";
    EXPECT_EQ(system->commits[0], 1);
    EXPECT_EQ(system->commits[1], 0);
    EXPECT_EQ(system->commits[2], 1);
    EXPECT_EQ(updater->m_Updates, 1);
    EXPECT_FALSE(system->IsUpdatePending(2));

    // The core is declared after the manager and so is destroyed before it; removing the system
    // and flushing ends its use in time. Both slots' textures are released on the way.
    manager.RemoveSystem(core.id);
    manager.FlushAndWait();
    EXPECT_EQ(std::count(s_Calls.begin(), s_Calls.end(), "Texture released"), 2);
}

TEST_F(UpdateManagerTests, ToyOutputIsDeterministicRgbmAndProbesGetTwelveFloats)
{
    const Geo::GeoGuid id {0x80, 0};
    // Intensity 1 at texel (0, 0) of a 2 x 2 output: (0.25, 0.25, 128/255) fits one multiplier step.
    const uint32_t texel = ToySolver::ExpectedTexel(id, 0, 0, 2, 2, 1.0f);
    // Undoes the packing: the top byte is a multiplier in steps of 8 / 255. Here it is about 16, a
    // range of 0.502, so red is stored as about 127 and 127 / 255 * 0.502 gives 0.25 back.
    const float multiplier = float(texel >> 24) / 255.0f * 8.0f;
    EXPECT_NEAR(float(texel & 0xFF) / 255.0f * multiplier, 0.25f, 0.02f);
    EXPECT_NEAR(float(texel >> 16 & 0xFF) / 255.0f * multiplier, 128.0f / 255.0f, 0.02f);

    // No thread group is set, so this also covers a manager that has to solve without one.
    UpdateManagerProperties properties;
    MultithreadCpuUpdateManager manager(properties, nullptr);
    RadProbeSetCore probes;
    probes.id = {5, 5};
    probes.probeCount = 2;
    // One float more than two probes need; the -1 in it reveals a write past the end.
    std::vector<float> output(2 * kProbeShFloats + 1, -1.0f);
    manager.AddProbeSet(&probes, output.data());
    manager.Update();
    manager.FlushAndWait();
    // At intensity 1 the value is (probe + 1) * (coefficient + 1) / 12: the first is 1 * 1 / 12
    // and the last of probe 1 is 2 * 12 / 12 = 2.
    EXPECT_FLOAT_EQ(output[0], 1.0f / 12.0f);
    EXPECT_FLOAT_EQ(output[kProbeShFloats + 11], 2.0f);
    EXPECT_FLOAT_EQ(output[2 * kProbeShFloats], -1.0f);
}

TEST_F(UpdateManagerTests, WorkerFunctionsRunInQueueOrderOnTheUpdateThread)
{
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = new RecordingThreadGroup(1);
    MultithreadCpuUpdateManager* manager = CreateMultithreadCpuUpdateManager(properties);
    ASSERT_NE(manager, nullptr);
    manager->Update(); // the update thread runs from here on
    RadSystemCore core = MakeCore(4, 4, 0x42);
    ASSERT_TRUE(manager->AddSystem(&core, 0));
    manager->SetEnvironmentIntensity(3.0f);

    InputLightingBuffer* copies[2] = {};
    WorkerFunctionParameterCommand<CopyInputLightingBufferInfo> command;
    // The info names a system and the address that receives the copy, so the array must stay alive
    // until the flush.
    command.function = &CopyInputLightingBuffer;
    command.info = {core.id, &copies[0]};
    manager->EnqueueWorkerFunction(command);
    // The same variable is refilled before the flush, so the first command must already be held
    // separately by the queue.
    command.info = {Geo::GeoGuid {0x43, 7}, &copies[1]};
    manager->EnqueueWorkerFunction(command);
    manager->FlushAndWait();
    ASSERT_NE(copies[0], nullptr) << "the system was added before the copy was queued";
    // The intensity was queued ahead of the copy, so the copy has to show 3 and not the starting
    // value.
    EXPECT_EQ(copies[0]->intensity, 3.0f);
    EXPECT_EQ(copies[1], nullptr) << "no such system";

    // A 4-point workspace: lit colours follow the point's place, debug points its record.
    float points[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {0, 0, 0, 0}};
    // The fourth float of a point holds raw flag bits. The bytes 11 22 33 44 read as a
    // little-endian word give 0x44332211.
    std::memcpy(&points[1][3], "\x11\x22\x33\x44", 4);
    InputWorkspace workspace;
    workspace.pointCount = 4;
    // The workspace borrows the local array, so it must not go to FreeInputWorkspace.
    workspace.points = points;
    InputWorkspaceLitDebugPoint lit {};
    ASSERT_TRUE(GetInputWorkspaceLitDebugPoint(&workspace, copies[0], 2, &lit));
    // Point 2 of 4 gives 3 * (0.25 + 0.25) = 1.5; the third channel comes from the system's id as
    // 3 * 66 / 255.
    EXPECT_FLOAT_EQ(lit.colour[0], 3.0f * (0.25f + 0.5f * 2.0f / 4.0f));
    EXPECT_FLOAT_EQ(lit.colour[2], 3.0f * float(0x42) / 255.0f);
    InputWorkspaceDebugPoint point {};
    ASSERT_TRUE(GetInputWorkspaceDebugPoint(&workspace, 1, &point));
    EXPECT_EQ(point.position[2], 6.0f);
    EXPECT_EQ(point.flags, 0x44332211u);
    EXPECT_FALSE(GetInputWorkspaceDebugPoint(&workspace, 4, &point)) << "past the points";
    EXPECT_FALSE(GetInputWorkspaceLitDebugPoint(&workspace, nullptr, 0, &lit));

    // The copy belongs to whoever asked for it and is freed apart from the manager.
    FreeInputLightingBuffer(copies[0]);
    manager->Release();
}

TEST_F(UpdateManagerTests, UpdateCountersDecideWhatASolveVisitsAndAlbedoDataReachesItsSystem)
{
    BufferAllocator allocator;
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = new RecordingThreadGroup(1);
    properties.m_GpuTextureAllocator = &allocator;
    CountingManager manager(properties, nullptr);
    RadSystemCore core = MakeCore(2, 2, 0x42);
    ASSERT_TRUE(manager.AddSystem(&core, 1));
    CountingSystem* system = manager.lastSystem;
    RadProbeSetCore probeCore;
    probeCore.id = {0x43, 7};
    probeCore.probeCount = 1;
    float probe[kProbeShFloats] = {};
    ASSERT_TRUE(manager.AddProbeSet(&probeCore, probe));
    // Queues one solve and waits for it, so the counters and the probe can then be read from this
    // thread.
    const auto solve = [&]
    {
        manager.Update();
        manager.FlushAndWait();
    };

    solve();
    EXPECT_EQ(system->commits[0], 1) << "new objects update continuously";
    EXPECT_EQ(manager.GetUpdateCounter(core.id), -1);

    // Counters of 2: two more solves, then idle until marked.
    manager.SetAllUpdateCounters(2);
    for (int i = 0; i < 3; ++i)
        solve();
    // The first solve plus two of these three make 3; the third finds the counter at 0 and skips
    // the system.
    EXPECT_EQ(system->commits[0], 3);
    EXPECT_EQ(manager.GetUpdateCounter(core.id), 0);
    EXPECT_EQ(manager.GetUpdateCounter(probeCore.id), 0);
    // Clearing the value makes a solve visible, since solving would put a nonzero number back.
    probe[0] = 0.0f;
    solve();
    EXPECT_EQ(probe[0], 0.0f) << "an idle probe set is not solved";

    manager.MarkAllForUpdate();
    solve();
    // Marking is worth one solve, so of these two only the first commits and the count goes from 3
    // to 4.
    solve();
    EXPECT_EQ(system->commits[0], 4) << "marked: solved once more";
    EXPECT_NE(probe[0], 0.0f);
    manager.SetAllUpdateCounters(-1);
    manager.MarkAllForUpdate();
    manager.FlushAndWait();
    EXPECT_EQ(manager.GetUpdateCounter(core.id), -1) << "marking keeps a continuous object continuous";

    AlbedoBuffer albedo {};
    EmissiveBuffer emissive {};
    SystemAlbedoData data;
    data.albedoBuffer = &albedo;
    data.emissiveBuffer = &emissive;
    data.changed = 1;
    manager.Enqueue(SetParameterCommand<BaseSystem, SystemAlbedoData> {core.id, data});
    // An id that matches no system must be passed over without disturbing the command before it;
    // asking for its data later gives a null buffer.
    manager.Enqueue(SetParameterCommand<BaseSystem, SystemAlbedoData> {Geo::GeoGuid {0x99, 7}, data});
    manager.FlushAndWait();
    EXPECT_EQ(manager.GetSystemAlbedoData(core.id).albedoBuffer, &albedo);
    EXPECT_EQ(manager.GetSystemAlbedoData(core.id).emissiveBuffer, &emissive);
    EXPECT_EQ(manager.GetSystemAlbedoData(core.id).changed, 1);
    EXPECT_EQ(manager.GetSystemAlbedoData(Geo::GeoGuid {0x99, 7}).albedoBuffer, nullptr);
    // The cores and the probe array are declared after the manager and destroyed before it, so
    // solving has to end here.
    manager.Stop();
}
