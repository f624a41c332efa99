#pragma once

#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/GIKitLights.h"
#include "Platform/GIKit/ThreadGroupInterfaces.h"
#include "Platform/GIKit/ToySolver.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Enlighten
{
struct UpdateManagerProperties
{
    IThreadGroup* m_ThreadGroup = nullptr; // taken over; null solves on the update thread
    IGpuTextureAllocator* m_GpuTextureAllocator = nullptr;
    // Kept as given; the toy solver reads none of them.
    void* m_Reserved = nullptr;
    int32_t m_IrradianceOutputFormat = 0;
    int32_t m_CubemapOutputFormat = 0;
    int32_t m_OutputFormatByteOrder = 0;
    int32_t m_SolveType = 0;
    int32_t m_ProbeSolveMode = 0;
    int32_t m_StatsProfile = 0;
    void* m_Limiter = nullptr;
    void* m_ThreadCreationCommand = nullptr;
    int32_t m_WorkerThreadAffinity = -1;
    int32_t m_InputLightingPrecisionHint = 0;
    bool m_UseEntireProbeSetSolver = false;
};

// Solver settings the application hands over whole; the update thread keeps the last copy.
struct UpdateManagerWorkerProperties
{
    int32_t m_Revision = 1;
    float m_IndirectOutputScale = 1.0f;
    float m_BounceScale = 0.9f;
    float m_TemporalCoherenceThreshold = 1.0f;
    float m_ConvergenceRate = 0.0625f;
    float m_ProbeScale = 1.0f;
    int32_t m_Reserved = 0;
    uint8_t m_Flags[4] = {0, 1, 1, 1};
    uint8_t m_Extra = 0;
};

class MultithreadCpuUpdateManager;

// A function the update thread runs with its parameters, in queue order with the other commands.
template<class Info> struct WorkerFunctionParameterCommand
{
    void (*function)(MultithreadCpuUpdateManager& worker, const Info& info) = nullptr;
    Info info {};
};

// A parameter change of one kit object (a system or a probe set, by id), carried to the update
// thread like every other command. A GeoGuid value is the object's environment id.
template<class Object, class Value> struct SetParameterCommand
{
    Geo::GeoGuid objectId;
    Value value;
};

// The kit's CPU update manager. The application's thread adds and removes systems and probe sets
// and calls Update; everything else runs on the manager's own update thread, started by the first
// Update, in the order the commands were queued. A solve is one parallel phase over the thread
// group, then the commit of every system's output.
//
// Threads: m_Mutex guards the queue, m_Busy and m_Quit; the system and probe-set lists belong to
// the update thread, which changes them under m_Mutex. Systems are destroyed there, by the remove command.
class MultithreadCpuUpdateManager : public Geo::IGeoReleasable
{
public:
    static constexpr const char* kSolvePhase = "SolveRadiosity";

    MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void* reserved);
    virtual ~MultithreadCpuUpdateManager();

    // Destroys and frees through the kit's allocator.
    void Release() override;
    // Queues one solve, starting the update thread (and the group's threads) on the first call
    // that finds a system or probe set to solve.
    virtual void Update();
    // The system factory: every system the manager makes comes from here.
    virtual CpuSystem* CreateSystem();

    // Makes the system and creates the output textures of every index in `outputMask` (bit i for
    // index i) on the calling thread; null when the factory gave no system.
    CpuSystem* AllocateSystem(const RadSystemCore* core, uint32_t outputMask, int32_t format = kOutputFormatRGBM);
    // Queues an allocated system for solving; refuses (false, the system stays the caller's) one
    // without a core.
    bool AddSystem(CpuSystem* system);
    // Both in one; false when either fails.
    bool AddSystem(const RadSystemCore* core, uint32_t outputMask, int32_t format = kOutputFormatRGBM);
    void RemoveSystem(Geo::GeoGuid id);
    // `output` receives 12 floats per probe on every solve; it must live until removal. Refused
    // without a core or an output.
    bool AddProbeSet(const RadProbeSetCore* core, float* output);
    void Enqueue(const SetParameterCommand<CpuSystem, Geo::GeoGuid>& command);
    void Enqueue(const SetParameterCommand<SolvedProbeSet, Geo::GeoGuid>& command);
    // The environment id of a system or probe set the update thread holds; zero when none has
    // that id. Read once the queue is flushed.
    Geo::GeoGuid GetEnvironmentIdOf(Geo::GeoGuid objectId);
    // The albedo and emission the system's solve reads from now on (its set-albedo-data).
    void Enqueue(const SetParameterCommand<BaseSystem, SystemAlbedoData>& command);
    // Every system and probe set: a negative counter solves it always, a positive one that many
    // more times.
    void SetAllUpdateCounters(int32_t counter);
    // Idle systems and probe sets are solved once more.
    void MarkAllForUpdate();
    // As of the commands run so far; an unknown id answers a default record and 0.
    SystemAlbedoData GetSystemAlbedoData(Geo::GeoGuid systemId);
    int32_t GetUpdateCounter(Geo::GeoGuid objectId);
    size_t GetSystemCount();
    size_t GetProbeSetCount();
    void RemoveProbeSet(Geo::GeoGuid id);
    void SetEnvironmentIntensity(float intensity);
    void SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    // Six faces of resolution x resolution texels of four floats; `texels` must live until the
    // environment is removed or replaced. Removing one that is not there does nothing but count.
    void SetEnvironment(Geo::GeoGuid id, int32_t resolution, const float* texels);
    void RemoveEnvironment(Geo::GeoGuid id);
    // The first `size` bytes of the payload (one of the light structs), copied.
    void UpdateLight(const void* payload, size_t size);
    template<class Light> void Enqueue(const UpdateLightCommandGeneric<Light>& command)
    {
        UpdateLight(&command.light, PayloadSizeOf(command.light));
    }
    void RemoveLight(Geo::GeoGuid id);
    // The payload bytes the kit holds for the light; empty when it holds none.
    std::vector<uint8_t> GetLightPayload(Geo::GeoGuid id);
    size_t GetLightCount();
    int GetEnvironmentUpdateCount();
    int GetEnvironmentRemovalCount();
    // The copy the update thread holds; read it once the queue is flushed.
    UpdateManagerWorkerProperties GetWorkerProperties();
    const UpdateManagerProperties& GetProperties() const { return m_Properties; }

    template<class Info> void EnqueueWorkerFunction(const WorkerFunctionParameterCommand<Info>& command)
    {
        EnqueueFunction([command](MultithreadCpuUpdateManager& worker) { command.function(worker, command.info); });
    }
    // For worker functions (update thread): the solved system of that id, or null; the
    // environment intensity of the next solve.
    const CpuSystem* FindSystemOnUpdateThread(Geo::GeoGuid id) const;
    float GetEnvironmentIntensityOnUpdateThread() const { return m_Intensity; }

    // Waits until every queued command has run.
    void FlushAndWait();
    // Runs what is queued, then ends the update thread (the group's threads go with it).
    void Stop();
    bool IsIdle();
    // Whether the update thread was started (by the first Update).
    bool HasStarted();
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
        kSetSystemEnvironment,
        kSetProbeSetEnvironment,
        kSetSystemAlbedo,
        kSetUpdateCounters,
        kMarkForUpdate,
        kSetIntensity,
        kSetWorkerProperties,
        kSetEnvironment,
        kRemoveEnvironment,
        kUpdateLight,
        kRemoveLight,
        kSolve,
        kWorkerFunction,
    };
    struct Command
    {
        CommandType type = CommandType::kSolve;
        CpuSystem* system = nullptr;
        Geo::GeoGuid id;
        Geo::GeoGuid environmentId;
        SystemAlbedoData albedoData;
        int32_t counter = 0;
        SolvedProbeSet probeSet {};
        float value = 0.0f;
        UpdateManagerWorkerProperties workerProperties;
        int32_t resolution = 0;
        const float* texels = nullptr;
        std::vector<uint8_t> payload;
        std::function<void(MultithreadCpuUpdateManager&)> function;
    };

    void EnqueueFunction(std::function<void(MultithreadCpuUpdateManager&)> function);

    void Enqueue(const Command& command);
    // The system list's entry of that id, or null (update thread, or under m_Mutex elsewhere).
    CpuSystem* FindSystem(Geo::GeoGuid id) const;
    void EnqueueEnvironmentId(CommandType type, Geo::GeoGuid objectId, Geo::GeoGuid environmentId);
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
    // The systems and probe sets of the current solve: those whose counter is not 0.
    std::vector<CpuSystem*> m_SolvedSystems;
    std::vector<SolvedProbeSet> m_SolvedProbeSets;
    std::map<Geo::GeoGuid, Geo::GeoGuid> m_EnvironmentIds; // by system or probe-set id
    float m_Intensity = 1.0f;
    UpdateManagerWorkerProperties m_WorkerProperties;
    const float* m_EnvironmentTexels = nullptr;
    int32_t m_EnvironmentResolution = 0;
    int m_EnvironmentUpdates = 0;
    int m_EnvironmentRemovals = 0;
    std::map<Geo::GeoGuid, std::vector<uint8_t>> m_Lights;
    ToySolver m_Solver;
};

// A plain manager in kit memory; null when the allocation fails.
MultithreadCpuUpdateManager* CreateMultithreadCpuUpdateManager(const UpdateManagerProperties& properties);
} // namespace Enlighten
