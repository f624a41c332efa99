#pragma once

#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/ThreadGroupInterfaces.h"
#include "Platform/GIKit/ToySolver.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Enlighten
{
struct UpdateManagerProperties
{
    IThreadGroup* m_ThreadGroup = nullptr; // taken over; null solves on the update thread
    IGpuTextureAllocator* m_GpuTextureAllocator = nullptr;
};

// The kit's CPU update manager. The application's thread adds and removes systems and probe sets
// and calls Update; everything else runs on the manager's own update thread, started by the first
// Update, in the order the commands were queued. A solve is one parallel phase over the thread
// group, then the commit of every system's output.
//
// Threads: m_Mutex guards the queue, m_Busy and m_Quit; the system and probe-set lists belong to
// the update thread. Systems are destroyed there, by the remove command.
class MultithreadCpuUpdateManager : public Geo::IGeoReleasable
{
public:
    static constexpr const char* kSolvePhase = "SolveRadiosity";

    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void* reserved);
    virtual ~MultithreadCpuUpdateManager();

    // Destroys and frees through the kit's allocator.
    void Release() override;
    // Starts the update thread on the first call, then queues one solve.
    virtual void Update();
    // The system factory: every system the manager makes comes from here.
    virtual CpuSystem* CreateSystem();

    // Makes the system, creates the output textures of every index in `outputMask` (bit i for
    // index i) on the calling thread and queues the system for solving. False when the factory
    // gave no system.
    bool AddSystem(const RadSystemCore* core, uint32_t outputMask, int32_t format = kOutputFormatRGBM);
    void RemoveSystem(Geo::GeoGuid id);
    // `output` receives 12 floats per probe on every solve; it must live until removal.
    void AddProbeSet(const RadProbeSetCore* core, float* output);
    void RemoveProbeSet(Geo::GeoGuid id);
    void SetEnvironmentIntensity(float intensity);

    // Waits until every queued command has run.
    void FlushAndWait();
    // Runs what is queued, then ends the update thread (the group's threads go with it).
    void Stop();
    bool IsIdle();
    int GetSolveCount();

protected:
    UpdateManagerProperties m_Properties;

private:
    enum class CommandType
    {
        kAddSystem,
        kRemoveSystem,
        kAddProbeSet,
        kRemoveProbeSet,
        kSetIntensity,
        kSolve,
    };
    struct Command
    {
        CommandType type = CommandType::kSolve;
        CpuSystem* system = nullptr;
        Geo::GeoGuid id;
        SolvedProbeSet probeSet {};
        float value = 0.0f;
    };

    void Enqueue(const Command& command);
    void UpdateThreadMain();
    void Execute(const Command& command);
    void Solve();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Command> m_Queue;
    bool m_Busy = false;
    bool m_Quit = false;
    bool m_Started = false;
    int m_SolveCount = 0;
    std::thread m_UpdateThread;

    std::vector<CpuSystem*> m_Systems;
    std::vector<SolvedProbeSet> m_ProbeSets;
    float m_Intensity = 1.0f;
    ToySolver m_Solver;
};

// A plain manager in kit memory; null when the allocation fails.
MultithreadCpuUpdateManager* CreateMultithreadCpuUpdateManager(const UpdateManagerProperties& properties);
} // namespace Enlighten
