#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// Asks the recorder for one still a few seconds into an active, unpaused recording.
struct ThumbnailCapture : RadirEngine::MonoBehaviour
{
    float firstDelay;
    float retryInterval;

    void Construct()
    {
        firstDelay = 5.0f;
        retryInterval = 1.0f;
    }
    managed::IEnumerator* Start();
};
RADIR_MANAGED_TYPE(ThumbnailCapture);

// The start routine: the first delay, then one retry interval at a time until a still was asked.
struct ThumbnailCaptureRun : managed::Object
{
    ThumbnailCapture* owner;
    int32_t step;
    bool MoveNext();
    managed::Object* get_Current();
    void Reset() { step = 0; }
};
RADIR_MANAGED_TYPE(ThumbnailCaptureRun);
} // namespace Game
