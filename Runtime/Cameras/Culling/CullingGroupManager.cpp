/*
 * Computes a state byte for each sphere of the registered culling groups and reports the changes
 * to scripts. EvaluateCullingGroups drives a cull: ScheduleCullingGroupJobs takes a snapshot of
 * the groups and cuts their spheres into chunks, jobs write bands and visibility into the groups'
 * own state arrays, and after the wait Report compares them with the last reported states. Groups
 * must not change their spheres, bands or states between scheduling and the end of the wait,
 * because the jobs hold pointers into them. Groups aimed at another camera are evaluated too, but
 * not reported.
 */
#include "Runtime/Cameras/Culling/CullingGroupManager.h"

#include "Runtime/Cameras/Culling/CullingGroup.h"
#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <algorithm>

namespace
{
// Also sizes jobChunkStart, so the job count must not exceed it.
constexpr int kMaxCullingGroupJobs = 16;
constexpr uint64_t kSpheresPerCullingGroupJob = 256;

CullingGroupManager* gCullingGroupManager = nullptr;

// One group's share of a cull, as the jobs read it.
struct CullingGroupEntry
{
    // Spheres, bands and states are pointers into the group's storage; the reference point is a
    // copy.
    const float4* spheres;
    float4 referencePoint;
    const float4* bands;
    uint64_t bandCount;
    int32_t mode; // bit 0 visibility, bit 1 distance
    bool dropBeyondLastBand; // keepBeyondLastBand inverted
    uint8_t* states;
};

// A run of spheres within one entry: {1, 150, 200} is spheres 150 to 349 of the second group.
struct CullingGroupChunk
{
    int32_t entry;
    int32_t first;
    int32_t count;
};

struct CullingGroupJobData
{
    CullingGroupJobData()
        : entries(kMemTempJobAlloc)
        , chunks(kMemTempJobAlloc)
    {
    }
    CullingPlaneGroup planes[kMaxCullingPlaneGroups];
    int32_t planeCount = 0;
    dynamic_array<CullingGroupEntry> entries;
    dynamic_array<CullingGroupChunk> chunks;
    // Job j handles chunks from element j up to, but not including, element j + 1, hence the one
    // extra element.
    int32_t jobChunkStart[kMaxCullingGroupJobs + 1] = {};
};

// Planes come in packs of four, so 6 planes take (6 + 3) / 4 = 2 packs and all 8 lanes are
// compared; the two spare lanes must hold planes that reject nothing. A sphere of radius 2 is
// outside at distance -3, while at -1 it still crosses the plane and is kept.
bool IsSphereOutsidePlaneGroups(const float4& sphere, const CullingPlaneGroup* groups, int planeCount)
{
    const int groupCount = (planeCount + 3) / 4;
    const float4 negativeRadius = Splat4(-sphere[3]);
    for (int g = 0; g < groupCount; ++g)
    {
        const CullingPlaneGroup& p = groups[g];
        const float4 distance = Load4(p.d) + Load4(p.x) * sphere[0] + Load4(p.y) * sphere[1] + Load4(p.z) * sphere[2];
        if (AnyLess4(distance, negativeRadius))
            return true;
    }
    return false;
}

// Band = how many thresholds |centre - reference|^2 - radius^2 exceeds; four spheres at a time.
void ComputeBands(const CullingGroupEntry& entry, int32_t first, int32_t count)
{
    const float4 reference = entry.referencePoint;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const float4* s = entry.spheres + first + i;
        // Turns four spheres stored as xyzr into one vector for each component. With limits 100
        // and 400, a sphere of radius 3 at distance 15 gives 225 - 9 = 216, which exceeds one
        // limit: band 1.
        const float4 dx = float4 {s[0][0], s[1][0], s[2][0], s[3][0]} - reference[0];
        const float4 dy = float4 {s[0][1], s[1][1], s[2][1], s[3][1]} - reference[1];
        const float4 dz = float4 {s[0][2], s[1][2], s[2][2], s[3][2]} - reference[2];
        const float4 r = float4 {s[0][3], s[1][3], s[2][3], s[3][3]};
        const float4 squared = dx * dx + dy * dy + dz * dz - r * r;
        int4 band = {0, 0, 0, 0};
        for (uint64_t k = 0; k < entry.bandCount; ++k)
            band -= squared > entry.bands[k]; // a true lane is -1
        // Overwrites the whole byte and so clears the visible bit; visibility has to be set
        // afterwards.
        for (int lane = 0; lane < 4; ++lane)
            entry.states[first + i + lane] = uint8_t(band[lane]) & kCullingGroupBandMask;
    }
    // The one to three spheres left over use the same formula; lane 0 is enough, as each limit is
    // repeated in all lanes.
    for (; i < count; ++i)
    {
        const float4 sphere = entry.spheres[first + i];
        const float dx = sphere[0] - reference[0];
        const float dy = sphere[1] - reference[1];
        const float dz = sphere[2] - reference[2];
        const float squared = dx * dx + dy * dy + dz * dz - sphere[3] * sphere[3];
        int band = 0;
        for (uint64_t k = 0; k < entry.bandCount; ++k)
            band += squared > entry.bands[k][0] ? 1 : 0;
        entry.states[first + i] = uint8_t(band) & kCullingGroupBandMask;
    }
}

void EvaluateChunk(const CullingGroupJobData& data, const CullingGroupChunk& chunk)
{
    const CullingGroupEntry& entry = data.entries[size_t(chunk.entry)];
    uint8_t* states = entry.states + chunk.first;
    // Bands go first because they replace the whole byte. Without bands the old band bits stay,
    // and the visibility step changes only bit 7.
    if ((entry.mode & 2) != 0)
        ComputeBands(entry, chunk.first, chunk.count);
    if ((entry.mode & 1) != 0)
    {
        for (int32_t i = 0; i < chunk.count; ++i)
        {
            const bool visible
                = !IsSphereOutsidePlaneGroups(entry.spheres[chunk.first + i], data.planes, data.planeCount);
            states[i]
                = visible ? uint8_t(states[i] | kCullingGroupVisibleBit) : uint8_t(states[i] & kCullingGroupBandMask);
        }
    }
    else if ((entry.mode & 2) == 0)
    {
        // Neither test applies: the group has no bands and belongs to another camera, so it only
        // loses its visible bit.
        for (int32_t i = 0; i < chunk.count; ++i)
            states[i] &= kCullingGroupBandMask;
    }
    if (entry.dropBeyondLastBand)
    {
        for (int32_t i = 0; i < chunk.count; ++i)
        {
            // With two limits the bands are 0, 1 and 2, and band 2 lies beyond the last limit.
            // Such a sphere loses its visible bit even inside the planes but keeps its band
            // number.
            if ((states[i] & kCullingGroupBandMask) >= entry.bandCount)
                states[i] &= kCullingGroupBandMask;
        }
    }
}

// Jobs can run side by side without locks because chunks do not overlap, so no two jobs write the
// same state byte.
void CullingGroupJob(void* userData, unsigned index)
{
    const auto& data = *static_cast<const CullingGroupJobData*>(userData);
    for (int32_t c = data.jobChunkStart[index]; c < data.jobChunkStart[index + 1]; ++c)
        EvaluateChunk(data, data.chunks[size_t(c)]);
}

void FreeCullingGroupJobData(void* userData)
{
    delete static_cast<CullingGroupJobData*>(userData);
}

// Cuts every group's spheres into chunks that never cross a job boundary.
void CutIntoChunks(CullingGroupJobData& data, const dynamic_array<CullingGroup*>& groups, uint64_t total, int jobs)
{
    // Rounded up, so the jobs together cover the total. Groups of 250 and 350 spheres over 3 jobs
    // give 200 each, cut into chunks of 200, 50, 150 and 200, with job starts 0, 1, 3 and 4.
    const uint64_t perJob = (total + uint64_t(jobs) - 1) / uint64_t(jobs);
    uint64_t position = 0;
    int job = 0;
    for (size_t e = 0; e < data.entries.size(); ++e)
    {
        // Entries were filled in the order of the groups, so index e means the same group in both
        // arrays.
        const int32_t count = groups[e]->GetSphereCount();
        int32_t first = 0;
        while (first < count)
        {
            const uint64_t boundary = uint64_t(job + 1) * perJob;
            // Takes what is left of the group or of the job's share, whichever is smaller.
            const int32_t take = int32_t(std::min<uint64_t>(uint64_t(count - first), boundary - position));
            data.chunks.push_back({int32_t(e), first, take});
            first += take;
            position += uint64_t(take);
            if (position == boundary && job + 1 < jobs)
                data.jobChunkStart[++job] = int32_t(data.chunks.size());
        }
    }
    // The loop writes only the starts of later jobs; this writes the end of the last one, and
    // gives any job that was not reached an empty range.
    for (int j = job + 1; j <= jobs; ++j)
        data.jobChunkStart[j] = int32_t(data.chunks.size());
}

// Needs a total above 0, or it would return no jobs. With 3 workers and 5000 spheres the
// candidates are 8, 20 and 16, so 8 jobs run; without workers a single job does.
int CullingGroupJobCount(uint64_t total)
{
    const int workers = GetJobQueue() != nullptr ? GetJobQueueWorkerThreadCount() : 0;
    if (workers <= 0)
        return 1;
    const uint64_t byCount = (total + kSpheresPerCullingGroupJob - 1) / kSpheresPerCullingGroupJob;
    return int(std::min<uint64_t>({uint64_t(2 * workers + 2), byCount, uint64_t(kMaxCullingGroupJobs)}));
}

// Collects the changed spheres and sends them in one call. With visibleOnly set, changes that end
// invisible are skipped and stay pending for the second call.
void Report(CullingGroup& group, dynamic_array<CullingGroupEventRecord>& events, bool visibleOnly)
{
    events.clear();
    for (int32_t i = 0; i < group.GetSphereCount(); ++i)
    {
        const uint8_t state = group.GetState(i);
        const uint8_t previous = group.GetPreviousState(i);
        if (state == previous || (visibleOnly && (state & kCullingGroupVisibleBit) == 0))
            continue;
        events.push_back({i, previous, state, {0, 0}});
        // Recorded before the script is called, so the second report does not repeat what the
        // first one sent.
        group.SetPreviousState(i, state);
    }
    CullingGroup::SendEvents(group, events.data(), int32_t(events.size()));
}
} // namespace

CullingGroupManager::CullingGroupManager()
    : m_Groups(kMemDynamicArray)
{
}

void CullingGroupManager::AddCullingGroup(CullingGroup& group)
{
    // The group remembers its position, so it can be removed without a search.
    group.SetManagerIndex(int32_t(m_Groups.size()));
    m_Groups.push_back(&group);
}

void CullingGroupManager::RemoveCullingGroup(CullingGroup& group)
{
    const int32_t index = group.GetManagerIndex();
    if (index < 0 || size_t(index) >= m_Groups.size() || m_Groups[size_t(index)] != &group)
        return;
    // The last group fills the gap: removing A from A, B, C leaves C, B. If the group is itself
    // the last, it briefly gets its own index back, so the reset to -1 has to come at the end.
    CullingGroup* last = m_Groups.back();
    m_Groups[size_t(index)] = last;
    last->SetManagerIndex(index);
    m_Groups.pop_back();
    group.SetManagerIndex(-1);
}

JobWaitHandle ScheduleCullingGroupJobs(JobWaitHandle& fence, const SceneCullingParameters& parameters,
    int32_t cameraInstanceID, CullResults& results, CullingGroupManager& manager, const JobWaitHandle& dependency)
{
    (void)results; // its occlusion context would serve occlusion tests; no occlusion module exists
    // Cleared first, so the early returns hand back a handle with nothing to wait for.
    fence = JobWaitHandle();
    const dynamic_array<CullingGroup*>& groups = manager.GetCullingGroups();
    if (groups.empty())
        return fence;
    auto* data = new CullingGroupJobData();
    uint64_t total = 0;
    for (CullingGroup* group : groups)
    {
        CullingGroupEntry entry;
        entry.spheres = group->GetSpheres();
        entry.states = group->GetStates();
        // A group with bands gets 3 for its own camera and 2 for another; one without bands gets 1
        // or 0.
        entry.mode = group->GetBandDistances().empty() ? 1 : 3;
        if (group->GetTargetCamera() != cameraInstanceID)
            entry.mode &= ~1;
        // The transform is read here, so the jobs see only a plain copy of the position.
        entry.referencePoint = (entry.mode & 2) != 0 ? group->GetReferencePoint() : Splat4(0.0f);
        entry.bands = group->GetBandDistances().data();
        entry.bandCount = group->GetBandDistances().size();
        entry.dropBeyondLastBand = !group->GetKeepBeyondLastBand();
        data->entries.push_back(entry);
        total += uint64_t(group->GetSphereCount());
    }
    if (total == 0)
    {
        delete data;
        return fence;
    }
    // Copied, so the jobs do not depend on the caller's parameters staying alive.
    std::copy(parameters.planeGroups, parameters.planeGroups + kMaxCullingPlaneGroups, data->planes);
    data->planeCount = parameters.planeCount;
    const int jobs = CullingGroupJobCount(total);
    CutIntoChunks(*data, groups, total, jobs);
    // Without a job queue the same job function runs in place, and the data is freed here.
    if (GetJobQueue() == nullptr)
    {
        for (int j = 0; j < jobs; ++j)
            CullingGroupJob(data, unsigned(j));
        delete data;
        return fence;
    }
    // From here on the data belongs to the scheduled work and is released by
    // FreeCullingGroupJobData, so it must not be touched again.
    ScheduleParallelJobAfter(fence, &CullingGroupJob, data, uint32_t(jobs), &FreeCullingGroupJobData, dependency);
    return fence;
}

void EvaluateCullingGroups(CullingGroupManager& manager, const SceneCullingParameters& parameters,
    int32_t cameraInstanceID, CullingOutput& output, CullResults& results)
{
    (void)output;
    JobWaitHandle fence;
    ScheduleCullingGroupJobs(fence, parameters, cameraInstanceID, results, manager, JobWaitHandle());
    // Report reads the state bytes the jobs write, so they must be finished first.
    WaitForJobHandle(fence);

    dynamic_array<CullingGroupEventRecord> events(kMemTempAlloc);
    const dynamic_array<CullingGroup*>& groups = manager.GetCullingGroups();
    // The size is read again in each round, since a script called from a report can remove groups.
    for (size_t i = 0; i < groups.size(); ++i)
    {
        CullingGroup* group = groups[i];
        if (group->GetTargetCamera() != cameraInstanceID)
            continue;
        // Spheres that are now visible are reported first, then the remaining changes.
        Report(*group, events, true);
        // A script may have disposed of the group while it heard the first report.
        if (i < groups.size() && groups[i] == group)
            Report(*group, events, false);
    }
}

CullingGroupManager* GetCullingGroupManagerPtr()
{
    return gCullingGroupManager;
}

namespace
{
void CreateCullingGroupManager(void*)
{
    if (gCullingGroupManager == nullptr)
        gCullingGroupManager = new CullingGroupManager();
}

// The pointer is reset so that a group destroyed later finds no manager and skips its removal.
void DestroyCullingGroupManager(void*)
{
    delete gCullingGroupManager;
    gCullingGroupManager = nullptr;
}

// Ties the manager's creation and destruction to the engine's start-up and shutdown table.
StartupShutdownRegistration gCullingGroupManagerRegistration(&CreateCullingGroupManager, &DestroyCullingGroupManager);
} // namespace
