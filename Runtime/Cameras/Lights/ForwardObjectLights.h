#pragma once

#include "Runtime/Cameras/Lights/ObjectLightLists.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

struct CullingOutput;

// The per-object forward light lists of one camera cull: one entry per visible node, filled by
// jobs after the cull and read by the forward loop once the fence is waited for. Destruction
// waits for the jobs.
struct ForwardObjectLights
{
    ForwardObjectLights();
    ~ForwardObjectLights();
    ForwardObjectLights(const ForwardObjectLights&) = delete;
    ForwardObjectLights& operator=(const ForwardObjectLights&) = delete;

    void Wait();
    // The lights of visible node `node`, most important first; empty when none were listed.
    // Inline: the forward loop asks it of every object.
    const ObjectLightEntry* GetLights(size_t node, int& count) const
    {
        if (node + 1 >= offsets.size())
        {
            count = 0;
            return nullptr;
        }
        count = offsets[node + 1] - offsets[node];
        return lightList.data() + offsets[node];
    }

    JobWaitHandle fence;
    bool scheduled = false;
    dynamic_array<ObjectLightListRenderer> renderers;
    dynamic_array<ObjectLightEntry> lightList;
    dynamic_array<int32_t> offsets;
};

// After a cull that asked for lighting: starts the light lists of the output's visible nodes
// against its visible lights.
void ScheduleForwardObjectLights(CullingOutput& output);
