/*
 * Runs the simulation of the systems in the manager's playingSystems list, from preparation to
 * retirement. StartParticleUpdateJobs drops inactive systems, prepares the rest, hands out
 * collision rays and schedules one UpdateJob per system. The jobsPending flag carries that work to
 * SyncParticleJobs, which waits for the jobs and calls FinishUpdate on the main thread.
 * CompleteParticleUpdate syncs first, then dispatches collision events and removes systems that
 * have run dry. A frame delta of zero schedules nothing and postpones the finish.
 */
#include "Runtime/Particles/ParticleUpdateJobs.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IParticleSystem.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <array>

namespace
{
// Job records live on the stack up to this many systems, in temporary memory above.
constexpr size_t kStackJobRecords = 124;
// Sorting by particle count pays only for short lists.
constexpr size_t kMaxSortedJobRecords = 64;
constexpr int kWorldCollision = 1;
constexpr int kLowCollisionQuality = 2;
constexpr int kCollisionJobFlags = 1;
constexpr int kOtherJobFlags = 0;

// A system without a game object counts as inactive, so PrepareListedSystem removes it from the
// list.
bool IsActive(const ParticleSystem& system)
{
    const Radir::GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// Without a time manager the result is 0, which the callers treat like a paused frame.
float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// The heaviest systems first, so that the workers finish together.
bool CompareByParticleCountDescending(const JobArrayEntry& a, const JobArrayEntry& b)
{
    return static_cast<ParticleSystem*>(a.userData)->GetParticles().Count()
        > static_cast<ParticleSystem*>(b.userData)->GetParticles().Count();
}

// An empty group leaves the handle untouched, which is why the waits test IsEmpty first. Sorting
// comes before scheduling because the comparison reads particle counts that running jobs may
// change.
void SortAndSchedule(JobWaitHandle& handle, JobArrayEntry* jobs, size_t count, int flags)
{
    if (count == 0)
        return;
    if (count <= kMaxSortedJobRecords)
        std::sort(jobs, jobs + count, &CompareByParticleCountDescending);
    ScheduleJobArray(handle, jobs, uint32_t(count), flags);
}

// Main thread: the system's preparation for this frame, or its removal when its game object was
// deactivated. Returns whether the entry at `index` was kept.
bool PrepareListedSystem(ParticleSystemManager& manager, size_t index, float dt)
{
    ParticleSystem& system = *manager.playingSystems[index];
    if (!IsActive(system))
    {
        RemovePlayingParticleSystem(system);
        return false;
    }
    // PrepareSubEmitters reserves the birth buffer only while this flag is set, so it is set
    // before the preparation.
    system.GetRunState().recordSubEmitterBirths = true;
    system.PrepareUpdate(dt);
    return true;
}

void ScheduleUpdateJobs(ParticleSystemManager& manager, float dt)
{
    const size_t count = manager.playingSystems.size();
    std::array<JobArrayEntry, kStackJobRecords> stackJobs;
    dynamic_array<JobArrayEntry> heapJobs(kMemTempAlloc);
    JobArrayEntry* jobs = stackJobs.data();
    if (count > kStackJobRecords)
    {
        // The records may stay uninitialised because each system writes exactly one of them before
        // the groups are scheduled.
        heapJobs.resize_uninitialized(count);
        jobs = heapJobs.data();
    }
    // Collision systems fill the records from the front, the others from the back.
    size_t collisionCount = 0;
    // The two ends meet without a gap. With five systems of which two collide, the colliding ones
    // take records 0 and 1, the others take 4, 3 and 2, and otherFirst ends at 2.
    size_t otherFirst = count;
    for (ParticleSystem* system : manager.playingSystems)
    {
        // The job receives only the system pointer, so its delta time travels in a member.
        system->m_UpdateDeltaTime = dt;
        const JobArrayEntry job {&ParticleSystem::UpdateJob, system};
        if (system->GetCollisionModule().enabled)
            jobs[collisionCount++] = job;
        else
            jobs[--otherFirst] = job;
    }
    SortAndSchedule(manager.collisionJobs, jobs, collisionCount, kCollisionJobFlags);
    // Scheduled before the wait below, so these jobs can run on the workers while the main thread
    // waits for the collision group.
    SortAndSchedule(manager.otherJobs, jobs + otherFirst, count - otherFirst, kOtherJobFlags);
    // World queries must not overlap other main-thread work: this group ends here.
    if (!manager.collisionJobs.IsEmpty())
        WaitForJobHandle(manager.collisionJobs);
}

class ParticlesModule final : public IParticleSystem
{
public:
    void SyncJobs() override { SyncParticleJobs(); }
};

ParticlesModule* s_Module = nullptr;
} // namespace

// Reads the ray budget and delta time that the main thread stored in the system, so both must be
// final before the job is scheduled.
void ParticleSystem::UpdateJob(void* userData)
{
    auto& system = *static_cast<ParticleSystem*>(userData);
    system.Step(system.GetParticles(), false, false, system.m_CollisionRayBudget, system.m_UpdateDeltaTime);
}

void StartParticleUpdateJobs()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    const float dt = FrameDeltaTime();
    if (manager == nullptr || dt == 0.0f)
        return;
    WaitForPendingDeviceFence();
    // A removal moves the last entry into this slot; it has not been seen yet.
    for (size_t i = 0; i < manager->playingSystems.size();)
    {
        if (PrepareListedSystem(*manager, i, dt))
            ++i;
    }
    manager->jobsPending = true;
    // Budgets depend on the list and its particle counts, so they are assigned after the removals
    // and preparations, and before the jobs that read them start.
    AssignCollisionRayBudgets();
    ScheduleUpdateJobs(*manager, dt);
}

void SyncParticleJobs()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    if (manager->jobsPending)
    {
        // Only this group can still be running; ScheduleUpdateJobs has already waited for the
        // collision group.
        if (!manager->otherJobs.IsEmpty())
            WaitForJobHandle(manager->otherJobs);
        // A paused frame keeps its finish for the next sync that has time.
        if (FrameDeltaTime() == 0.0f)
            return;
        // Births spawned by a finish may list more systems; only the prepared ones finish.
        const size_t prepared = manager->playingSystems.size();
        for (size_t i = 0; i < prepared && i < manager->playingSystems.size(); ++i)
            manager->playingSystems[i]->FinishUpdate();
        // Further syncs in the same frame then skip the finish and only wait for the device fence.
        manager->jobsPending = false;
    }
    WaitForPendingDeviceFence();
}

void CompleteParticleUpdate()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    SyncParticleJobs();
    // The size is read again on each turn, so the index stays in range if dispatching changes the
    // list.
    for (size_t i = 0; i < manager->playingSystems.size(); ++i)
        manager->playingSystems[i]->DispatchCollisionEvents();
    for (size_t i = 0; i < manager->playingSystems.size();)
    {
        ParticleSystem& system = *manager->playingSystems[i];
        ParticleSystemRunState& state = system.GetRunState();
        // An empty store alone is not enough: a system that still emits may be between two
        // emissions and stays listed. After a removal the index stays put, because the last entry
        // has moved into this slot.
        if (system.GetParticles().Count() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            RemovePlayingParticleSystem(system);
            continue;
        }
        ++i;
    }
}

void AssignCollisionRayBudgets()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the shared budget is 0, but systems with a quality below 1 still
    // get one ray per particle.
    AssignCollisionRayBudgets(quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0);
}

void AssignCollisionRayBudgets(int64_t raycastBudget)
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    dynamic_array<ParticleSystem*> shared(kMemTempAlloc);
    for (ParticleSystem* system : manager->playingSystems)
    {
        const CollisionModule& collision = system->GetCollisionModule();
        if (collision.quality != system->m_CollisionQuality)
        {
            // Low quality casts rays on every fifth frame: after the change the countdown runs 4,
            // 3, 2, 1, 0, rays are granted at 0, and it restarts at 4. Other qualities keep it at
            // 0 and qualify every frame.
            system->m_CollisionSkipFrames = collision.quality == kLowCollisionQuality ? 4 : 0;
            system->m_CollisionCountdown = system->m_CollisionSkipFrames;
            system->m_CollisionQuality = collision.quality;
        }
        system->m_CollisionRayBudget = 0;
        if (collision.enabled && collision.type == kWorldCollision && system->m_CollisionCountdown == 0
            && IsActive(*system))
        {
            if (collision.quality < 1)
                system->m_CollisionRayBudget = int32_t(std::min<size_t>(system->GetParticles().Count(), INT32_MAX));
            else
                shared.push_back(system);
        }
        // Runs for every listed system, including those that were granted no rays this time.
        system->m_CollisionCountdown
            = system->m_CollisionCountdown > 0 ? system->m_CollisionCountdown - 1 : system->m_CollisionSkipFrames;
    }
    if (shared.empty())
        return;

    // With a budget of 100 and counts of 10, 80 and 40, the share is 33. The first pass gives 10,
    // 33 and 33 and leaves 24; the second gives all 24 to the middle system, which ends with 57. A
    // negative budget becomes 0 in the first pass.
    int64_t budget = raycastBudget;
    // An even share first, then what the small systems left over, in list order.
    const int64_t share = std::max<int64_t>(budget / int64_t(shared.size()), 0);
    for (ParticleSystem* system : shared)
    {
        const int64_t count = int64_t(system->GetParticles().Count());
        const int64_t given = std::min(share, count);
        system->m_CollisionRayBudget = int32_t(given);
        budget = std::max<int64_t>(budget - given, 0);
    }
    for (ParticleSystem* system : shared)
    {
        const int64_t count = int64_t(system->GetParticles().Count());
        const int64_t more = std::min(count - system->m_CollisionRayBudget, budget);
        system->m_CollisionRayBudget += int32_t(more);
        budget -= more;
    }
}

// Keeps one fence at most: a new value replaces the earlier one, and 0 means that there is nothing
// to wait for.
void SetPendingDeviceFence(uint32_t fence)
{
    if (ParticleSystemManager* manager = GetParticleSystemManager())
        manager->pendingDeviceFence = fence;
}

void WaitForPendingDeviceFence()
{
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr || manager->pendingDeviceFence == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->WaitOnCPUFence(manager->pendingDeviceFence);
    // Cleared even when there is no device, so the same fence is not waited for twice.
    manager->pendingDeviceFence = 0;
}

void CreateParticlesModule()
{
    s_Module = NewLabelled<ParticlesModule>(kMemParticles);
    SetIParticleSystem(s_Module);
}

void DestroyParticlesModule()
{
    // The interface is withdrawn before the object is deleted, so it never points to freed memory.
    SetIParticleSystem(nullptr);
    DeleteLabelled(s_Module, kMemParticles);
    s_Module = nullptr;
}
