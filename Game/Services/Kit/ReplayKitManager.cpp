/*
 * Exposes the kit's screen recording to scripts as static methods. Each recording method forwards
 * to its own native entry, with no arguments and no result, so a caller learns nothing about the
 * outcome from the call itself. Log goes to the script log instead.
 */
#include "Game/Services/Kit/ReplayKitManager.h"

#include "Game/Services/Kit/KitNames.h"
#include "NativeKits/NativeKitEntries.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
void ReplayKitManager::StartRecordingWithMicrophone()
{
    QVReplayKitStartRecordingWithMicrophone();
}

void ReplayKitManager::StartRecording()
{
    QVReplayKitStartRecording();
}

void ReplayKitManager::StopRecordingAndPresentPreview()
{
    QVReplayKitStopRecordingAndPresentPreview();
}

void ReplayKitManager::StopRecordingAndDiscard()
{
    QVReplayKitStopRecordingAndDiscard();
}

void ReplayKitManager::Log(managed::String* message)
{
    RadirEngine::ScriptLog::Info(message);
}

// The methods use no instance state, so only methods are registered here and no fields.
RADIR_MANAGED_CLASS(ReplayKitManager, SingletonBehaviour<ReplayKitManager>, kKitNamespace, "ReplayKitManager")
{
    RADIR_METHOD(StartRecordingWithMicrophone);
    RADIR_METHOD(StartRecording);
    RADIR_METHOD(StopRecordingAndPresentPreview);
    RADIR_METHOD(StopRecordingAndDiscard);
    RADIR_METHOD(Log);
}
} // namespace Game
