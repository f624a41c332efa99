/*
 * Turns calls from the application into command records that one update thread runs in queue
 * order, so list changes and solves follow one another. The setters fill a Command and pass it to
 * Enqueue; UpdateThreadMain takes it out and Execute applies it. Until the first Update with
 * something to solve, and again after Stop, Enqueue runs commands on the calling thread instead.
 * Getters such as GetSystemCount read under m_Mutex and show the commands that have run, not those
 * still queued, so call FlushAndWait first to see both.
 */
#include "Platform/GIKit/MultithreadCpuUpdateManager.h"

#include "Platform/GIKit/GeoAllocator.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Enlighten
{
MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void*)
    : m_Properties(properties)
{
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    // Stop runs the commands still queued, so a system whose add command was waiting is in
    // m_Systems by the loop below and is released with the rest. The group goes last because the
    // update thread calls DestroyThreads on it before ending.
    Stop();
    for (CpuSystem* system : m_Systems)
        system->Release();
    m_Systems.clear();
    if (m_Properties.m_ThreadGroup != nullptr)
        m_Properties.m_ThreadGroup->Release();
    m_Properties.m_ThreadGroup = nullptr;
}

// The manager must sit in memory from GeoAlignedMalloc, as CreateMultithreadCpuUpdateManager
// places it: the destructor is called by hand and the block goes back to that allocator, which
// delete would not do.
void MultithreadCpuUpdateManager::Release()
{
    this->~MultithreadCpuUpdateManager();
    Geo::GeoAlignedFree(this, "MultithreadCpuUpdateManager");
}

void MultithreadCpuUpdateManager::Update()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Threads start with the first solve that has something to solve: an empty one changes
        // nothing but the count. Before the start the lists are this thread's.
        if (!m_Started && m_Systems.empty() && m_ProbeSets.empty())
        {
            ++m_SolveCount;
            return;
        }
        // m_Started is set under the lock, so from here on Enqueue queues commands instead of
        // running them on its caller. After Stop, m_Quit keeps a new thread from starting.
        if (!m_Started && !m_Quit)
        {
            m_Started = true;
            m_UpdateThread = std::thread([this] { UpdateThreadMain(); });
        }
    }
    Command solve;
    solve.type = CommandType::kSolve;
    Enqueue(solve);
}

CpuSystem* MultithreadCpuUpdateManager::CreateSystem()
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(CpuSystem), 8, "CpuSystem");
    return memory != nullptr ? new (memory) CpuSystem() : nullptr;
}

CpuSystem* MultithreadCpuUpdateManager::AllocateSystem(const RadSystemCore* core, uint32_t outputMask, int32_t format)
{
    CpuSystem* system = CreateSystem();
    if (system == nullptr)
        return nullptr;
    system->SetCore(core);
    if (core != nullptr)
        system->SetId(core->id);
    // Bit i of the mask asks for output texture i: a mask of 5 (binary 101) creates textures 0 and
    // 2. Bits from kNumOutputTextureTypes upward are ignored.
    for (int i = 0; i < kNumOutputTextureTypes; ++i)
        if ((outputMask >> i & 1) != 0)
            system->SetOutputTexture(i, system->CreateOutputTexture(m_Properties.m_GpuTextureAllocator, i, format));
    return system;
}

// On true the manager owns the system, and the remove command or the destructor releases it. A
// lookup by id can miss it until the command has run.
bool MultithreadCpuUpdateManager::AddSystem(CpuSystem* system)
{
    if (system == nullptr || system->GetCore() == nullptr)
        return false;
    Command command;
    command.type = CommandType::kAddSystem;
    command.system = system;
    Enqueue(command);
    return true;
}

bool MultithreadCpuUpdateManager::AddSystem(const RadSystemCore* core, uint32_t outputMask, int32_t format)
{
    CpuSystem* system = AllocateSystem(core, outputMask, format);
    if (system == nullptr)
        return false;
    if (AddSystem(system))
        return true;
    // Reached when core is null: AllocateSystem still makes a system, AddSystem refuses it, and no
    // list holds it, so it must be released here.
    system->Release();
    return false;
}

void MultithreadCpuUpdateManager::RemoveSystem(Geo::GeoGuid id)
{
    Command command;
    command.type = CommandType::kRemoveSystem;
    command.id = id;
    Enqueue(command);
}

bool MultithreadCpuUpdateManager::AddProbeSet(const RadProbeSetCore* core, float* output)
{
    if (core == nullptr || output == nullptr)
        return false;
    Command command;
    command.type = CommandType::kAddProbeSet;
    // The core is kept as a pointer and must live until removal too, since later lookups read its
    // id.
    command.probeSet = {core, output};
    Enqueue(command);
    return true;
}

void MultithreadCpuUpdateManager::Enqueue(const SetParameterCommand<CpuSystem, Geo::GeoGuid>& parameter)
{
    EnqueueEnvironmentId(CommandType::kSetSystemEnvironment, parameter.objectId, parameter.value);
}

void MultithreadCpuUpdateManager::Enqueue(const SetParameterCommand<SolvedProbeSet, Geo::GeoGuid>& parameter)
{
    EnqueueEnvironmentId(CommandType::kSetProbeSetEnvironment, parameter.objectId, parameter.value);
}

void MultithreadCpuUpdateManager::EnqueueEnvironmentId(
    CommandType type, Geo::GeoGuid objectId, Geo::GeoGuid environmentId)
{
    Command command;
    command.type = type;
    command.id = objectId;
    command.environmentId = environmentId;
    Enqueue(command);
}

void MultithreadCpuUpdateManager::Enqueue(const SetParameterCommand<BaseSystem, SystemAlbedoData>& parameter)
{
    Command command;
    command.type = CommandType::kSetSystemAlbedo;
    command.id = parameter.objectId;
    command.albedoData = parameter.value;
    Enqueue(command);
}

void MultithreadCpuUpdateManager::SetAllUpdateCounters(int32_t counter)
{
    Command command;
    command.type = CommandType::kSetUpdateCounters;
    command.counter = counter;
    Enqueue(command);
}

void MultithreadCpuUpdateManager::MarkAllForUpdate()
{
    Command command;
    command.type = CommandType::kMarkForUpdate;
    Enqueue(command);
}

SystemAlbedoData MultithreadCpuUpdateManager::GetSystemAlbedoData(Geo::GeoGuid systemId)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const CpuSystem* system = FindSystem(systemId);
    return system != nullptr ? system->GetAlbedoData() : SystemAlbedoData();
}

int32_t MultithreadCpuUpdateManager::GetUpdateCounter(Geo::GeoGuid objectId)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Systems are searched first, so a system hides a probe set with the same id. The 0 for an
    // unknown id is also the counter of an idle object; the result does not tell them apart.
    if (const CpuSystem* system = FindSystem(objectId))
        return system->GetUpdateCounter();
    for (const SolvedProbeSet& set : m_ProbeSets)
        if (set.core != nullptr && set.core->id == objectId)
            return set.updateCounter;
    return 0;
}

Geo::GeoGuid MultithreadCpuUpdateManager::GetEnvironmentIdOf(Geo::GeoGuid objectId)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_EnvironmentIds.find(objectId);
    return found != m_EnvironmentIds.end() ? found->second : Geo::GeoGuid {};
}

size_t MultithreadCpuUpdateManager::GetSystemCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Systems.size();
}

size_t MultithreadCpuUpdateManager::GetProbeSetCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ProbeSets.size();
}

void MultithreadCpuUpdateManager::RemoveProbeSet(Geo::GeoGuid id)
{
    Command command;
    command.type = CommandType::kRemoveProbeSet;
    command.id = id;
    Enqueue(command);
}

void MultithreadCpuUpdateManager::SetEnvironmentIntensity(float intensity)
{
    Command command;
    command.type = CommandType::kSetIntensity;
    command.value = intensity;
    Enqueue(command);
}

void MultithreadCpuUpdateManager::SetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    Command command;
    command.type = CommandType::kSetWorkerProperties;
    command.workerProperties = properties;
    Enqueue(command);
}

UpdateManagerWorkerProperties MultithreadCpuUpdateManager::GetWorkerProperties()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_WorkerProperties;
}

void MultithreadCpuUpdateManager::SetEnvironment(Geo::GeoGuid id, int32_t resolution, const float* texels)
{
    Command command;
    command.type = CommandType::kSetEnvironment;
    command.id = id;
    command.resolution = resolution;
    command.texels = texels;
    Enqueue(command);
}

void MultithreadCpuUpdateManager::RemoveEnvironment(Geo::GeoGuid id)
{
    Command command;
    command.type = CommandType::kRemoveEnvironment;
    command.id = id;
    Enqueue(command);
}

int MultithreadCpuUpdateManager::GetEnvironmentUpdateCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_EnvironmentUpdates;
}

int MultithreadCpuUpdateManager::GetEnvironmentRemovalCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_EnvironmentRemovals;
}

void MultithreadCpuUpdateManager::UpdateLight(const void* payload, size_t size)
{
    Command command;
    command.type = CommandType::kUpdateLight;
    const auto* bytes = static_cast<const uint8_t*>(payload);
    command.payload.assign(bytes, bytes + size);
    // Every payload starts with its kind; the id lies at a kind's own offset.
    int32_t kind = 0;
    std::memcpy(&kind, bytes, sizeof(kind));
    const size_t idOffset = kind == kSpotlight ? offsetof(Spotlight, id) : offsetof(PointLight, id);
    if (size >= idOffset + sizeof(Geo::GeoGuid))
        std::memcpy(&command.id, bytes + idOffset, sizeof(Geo::GeoGuid));
    Enqueue(command);
}

void MultithreadCpuUpdateManager::RemoveLight(Geo::GeoGuid id)
{
    Command command;
    command.type = CommandType::kRemoveLight;
    command.id = id;
    Enqueue(command);
}

std::vector<uint8_t> MultithreadCpuUpdateManager::GetLightPayload(Geo::GeoGuid id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Lights.find(id);
    return found != m_Lights.end() ? found->second : std::vector<uint8_t>();
}

size_t MultithreadCpuUpdateManager::GetLightCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lights.size();
}

void MultithreadCpuUpdateManager::EnqueueFunction(std::function<void(MultithreadCpuUpdateManager&)> function)
{
    Command command;
    command.type = CommandType::kWorkerFunction;
    command.function = std::move(function);
    Enqueue(command);
}

// Takes no lock, since m_Mutex is not recursive and callers such as GetSystemAlbedoData already
// hold it. Returns the first match, so of two systems with one id the later is not found until the
// earlier is removed.
CpuSystem* MultithreadCpuUpdateManager::FindSystem(Geo::GeoGuid id) const
{
    for (CpuSystem* system : m_Systems)
        if (system->GetId() == id)
            return system;
    return nullptr;
}

const CpuSystem* MultithreadCpuUpdateManager::FindSystemOnUpdateThread(Geo::GeoGuid id) const
{
    return FindSystem(id);
}

// Decides under the lock where the command runs, but runs it after unlocking, because Execute
// takes the same non-recursive mutex. The queue gets a copy, so the caller's Command may be a
// local.
void MultithreadCpuUpdateManager::Enqueue(const Command& command)
{
    bool runHere = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Before the update thread exists (or after it ended) commands run at once, here.
        runHere = !m_Started || m_Quit;
        if (!runHere)
            m_Queue.push_back(command);
    }
    if (runHere)
    {
        // A solve is not run on the calling thread: before the start or after Stop it is dropped,
        // and m_SolveCount stays as it is.
        if (command.type != CommandType::kSolve)
            Execute(command);
        return;
    }
    m_Changed.notify_all();
}

// An empty queue is not enough, because the command being run has already left it; m_Busy covers
// that one. Before the start nothing is queued, so the wait ends at once. A worker function on the
// update thread must not call this: m_Busy stays set until it returns, so the wait would not end.
void MultithreadCpuUpdateManager::FlushAndWait()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return !m_Started || (m_Queue.empty() && !m_Busy); });
}

// m_Quit changes under the lock so that the update thread cannot check its wait condition, miss
// the change and sleep through the notify. The joinable check lets a second call pass, as when the
// destructor follows an explicit Stop. The update thread must not call this, as it cannot join
// itself.
void MultithreadCpuUpdateManager::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Changed.notify_all();
    if (m_UpdateThread.joinable())
        m_UpdateThread.join();
}

bool MultithreadCpuUpdateManager::IsIdle()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.empty() && !m_Busy;
}

bool MultithreadCpuUpdateManager::HasStarted()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Started;
}

int MultithreadCpuUpdateManager::GetSolveCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SolveCount;
}

void MultithreadCpuUpdateManager::UpdateThreadMain()
{
    if (m_Properties.m_ThreadGroup != nullptr)
        m_Properties.m_ThreadGroup->CreateThreads();
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Quit || !m_Queue.empty(); });
        // The wait ends with an empty queue only when m_Quit is set. While commands remain the
        // loop goes on despite m_Quit, so what was queued before Stop still runs.
        if (m_Queue.empty())
            break;
        // The command leaves the queue and m_Busy is set under one hold of the lock, so
        // FlushAndWait and IsIdle cannot see an idle manager while it is still to run. The lock is
        // then dropped because Execute takes it, and so that callers can go on queueing during a
        // long solve.
        const Command command = m_Queue.front();
        m_Queue.pop_front();
        m_Busy = true;
        lock.unlock();
        Execute(command);
        lock.lock();
        m_Busy = false;
        m_Changed.notify_all();
    }
    lock.unlock();
    if (m_Properties.m_ThreadGroup != nullptr)
        m_Properties.m_ThreadGroup->DestroyThreads();
}

void MultithreadCpuUpdateManager::Execute(const Command& command)
{
    switch (command.type)
    {
    case CommandType::kAddSystem:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Systems.push_back(command.system);
        break;
    }
    case CommandType::kRemoveSystem:
    {
        CpuSystem* removed = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            const auto found = std::find_if(m_Systems.begin(), m_Systems.end(),
                [&](const CpuSystem* system) { return system->GetId() == command.id; });
            if (found != m_Systems.end())
            {
                removed = *found;
                m_Systems.erase(found);
                m_EnvironmentIds.erase(command.id);
            }
        }
        // Released outside the lock, so getters do not wait for the teardown. Solves queued
        // earlier are done with the system by now, but m_SolvedSystems may hold the old pointer
        // until the next Solve clears it, so do not read that list between solves.
        if (removed != nullptr)
            removed->Release();
        break;
    }
    case CommandType::kAddProbeSet:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ProbeSets.push_back(command.probeSet);
        break;
    }
    case CommandType::kRemoveProbeSet:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::erase_if(
            m_ProbeSets, [&](const SolvedProbeSet& set) { return set.core != nullptr && set.core->id == command.id; });
        m_EnvironmentIds.erase(command.id);
        break;
    }
    case CommandType::kSetSystemEnvironment:
    case CommandType::kSetProbeSetEnvironment:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // An id that no held object has is dropped, so the command adding the object must be
        // queued before the one setting its environment.
        const bool known = command.type == CommandType::kSetSystemEnvironment
            ? FindSystem(command.id) != nullptr
            : std::any_of(m_ProbeSets.begin(), m_ProbeSets.end(),
                [&](const SolvedProbeSet& set) { return set.core != nullptr && set.core->id == command.id; });
        if (known)
            m_EnvironmentIds[command.id] = command.environmentId;
        break;
    }
    case CommandType::kSetSystemAlbedo:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (CpuSystem* system = FindSystem(command.id))
            system->SetAlbedoData(command.albedoData);
        break;
    }
    case CommandType::kSetUpdateCounters:
    case CommandType::kMarkForUpdate:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Marking leaves a continuously updated object (negative) as it is.
        const auto counted = [&](int32_t current)
        { return command.type == CommandType::kSetUpdateCounters ? command.counter : (current == 0 ? 1 : current); };
        // For current counters of 0, 3 and -1, marking gives 1, 3 and -1, while setting the
        // counter to 5 gives 5 for all three.
        for (CpuSystem* system : m_Systems)
            system->SetUpdateCounter(counted(system->GetUpdateCounter()));
        for (SolvedProbeSet& set : m_ProbeSets)
            set.updateCounter = counted(set.updateCounter);
        break;
    }
    case CommandType::kSetIntensity:
        // No lock here: Solve and worker functions read the intensity on the thread that runs the
        // commands.
        m_Intensity = command.value;
        break;
    case CommandType::kSetWorkerProperties:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_WorkerProperties = command.workerProperties;
        break;
    }
    case CommandType::kSetEnvironment:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_EnvironmentTexels = command.texels;
        m_EnvironmentResolution = command.resolution;
        ++m_EnvironmentUpdates;
        break;
    }
    case CommandType::kRemoveEnvironment:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_EnvironmentTexels = nullptr;
        m_EnvironmentResolution = 0;
        ++m_EnvironmentRemovals;
        break;
    }
    case CommandType::kUpdateLight:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lights[command.id] = command.payload;
        break;
    }
    case CommandType::kRemoveLight:
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lights.erase(command.id);
        break;
    }
    case CommandType::kSolve:
        Solve();
        break;
    case CommandType::kWorkerFunction:
        // Called without the lock, so the function may use the locking getters. Until Stop, what
        // it enqueues from the update thread runs after it returns.
        command.function(*this);
        break;
    }
}

// Reads the lists without the lock, because commands change them and this thread runs the commands
// one at a time. The lock is taken at the end, for the counters that getters read from other
// threads.
void MultithreadCpuUpdateManager::Solve()
{
    m_SolvedSystems.clear();
    m_SolvedProbeSets.clear();
    for (CpuSystem* system : m_Systems)
        if (system->GetUpdateCounter() != 0)
            m_SolvedSystems.push_back(system);
    for (const SolvedProbeSet& set : m_ProbeSets)
        if (set.updateCounter != 0)
            m_SolvedProbeSets.push_back(set);
    m_Solver.Begin(m_SolvedSystems, m_SolvedProbeSets, m_Intensity);
    IThreadGroup* group = m_Properties.m_ThreadGroup;
    const int32_t threads = group != nullptr ? std::max(group->GetNumThreads(), 0) : 1;
    std::vector<TaskProcessor> tasks(static_cast<size_t>(threads));
    for (int32_t i = 0; i < threads; ++i)
        tasks[i] = {&m_Solver, nullptr, i, 0};
    // Without a group this thread takes the solver's steps itself until ExecuteTaskStep returns
    // false.
    if (group != nullptr)
        group->RunOnAllThreads(tasks.data(), kSolvePhase);
    else
        while (ExecuteTaskStep(&m_Solver, 0))
        {
        }
    for (CpuSystem* system : m_SolvedSystems)
        system->CommitOutputUpdates();
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (CpuSystem* system : m_SolvedSystems)
        if (system->GetUpdateCounter() > 0)
            system->SetUpdateCounter(system->GetUpdateCounter() - 1);
    // Counted down in m_ProbeSets because m_SolvedProbeSets holds copies. The list did not change
    // during the pass, so a positive counter belongs to a set just solved. A counter of 2 goes to
    // 1, then 0, and the third solve leaves the set out; a negative one stays and is solved again
    // each time.
    for (SolvedProbeSet& set : m_ProbeSets)
        if (set.updateCounter > 0)
            --set.updateCounter;
    ++m_SolveCount;
}

// On null the thread group stays with the caller; otherwise the manager takes it over and its
// destructor releases it. End the manager through Release, which matches this allocation.
MultithreadCpuUpdateManager* CreateMultithreadCpuUpdateManager(const UpdateManagerProperties& properties)
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(MultithreadCpuUpdateManager), 16, "MultithreadCpuUpdateManager");
    return memory != nullptr ? new (memory) MultithreadCpuUpdateManager(properties, nullptr) : nullptr;
}
} // namespace Enlighten
