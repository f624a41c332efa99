#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

class CullingGroup;
struct CullingOutput;
struct CullResults;
struct SceneCullingParameters;

// The registered culling groups, in registration order but for swap removal. Main thread only.
class CullingGroupManager
{
public:
    CullingGroupManager();

    void AddCullingGroup(CullingGroup& group);
    // Moves the last group into the removed one's slot.
    void RemoveCullingGroup(CullingGroup& group);
    const dynamic_array<CullingGroup*>& GetCullingGroups() const { return m_Groups; }

private:
    dynamic_array<CullingGroup*> m_Groups;
};

// The engine's manager, made by a start-up entry.
CullingGroupManager* GetCullingGroupManagerPtr();

// Schedules the sphere tests of every group after `dependency`: visibility against the camera's
// planes for the groups that target `cameraInstanceID`, distance bands for those with bands.
// Returns (and leaves in `fence`) an empty fence when there is nothing to test.
JobWaitHandle ScheduleCullingGroupJobs(JobWaitHandle& fence, const SceneCullingParameters& parameters,
    int32_t cameraInstanceID, CullResults& results, CullingGroupManager& manager, const JobWaitHandle& dependency);

// The camera cull's part: runs the jobs, waits, then reports to each group that targets the camera,
// first the spheres that became visible, then every other change.
void EvaluateCullingGroups(CullingGroupManager& manager, const SceneCullingParameters& parameters,
    int32_t cameraInstanceID, CullingOutput& output, CullResults& results);
