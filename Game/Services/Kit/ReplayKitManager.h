#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game
{
// Scripts' way to the kit's screen recording, whose calls only log.
struct ReplayKitManager : SingletonBehaviour<ReplayKitManager>
{
    static void StartRecordingWithMicrophone();
    static void StartRecording();
    static void StopRecordingAndPresentPreview();
    static void StopRecordingAndDiscard();
    // To the engine's information log.
    static void Log(managed::String* message);
};
RADIR_MANAGED_TYPE(ReplayKitManager);
} // namespace Game
