#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Rendering/Texture.h"

#include <cstdint>

namespace Game
{
// Owns the texture the recorder renders its stills into and tracks whether a still of the current
// recording has arrived; also the game's view of whether the recorder is ready.
struct RecordingThumbnails : SingletonBehaviour<RecordingThumbnails>
{
    static constexpr int32_t kThumbnailWidth = 320;
    using TextureHandler = RadirEngine::Events::EventAction<RadirEngine::Texture2D*>;

    bool readyForRecording;
    bool recordingSupported;
    RadirEngine::Texture2D* texture;
    bool thumbnailReady;
    TextureHandler* ThumbnailReady;
    // The recorder's subscriptions, removed at destroy.
    int32_t readyToken;
    int32_t startedToken;
    int32_t thumbnailToken;

    bool get_ReadyForRecording() const { return readyForRecording; }
    bool get_RecordingSupported() const { return recordingSupported; }
    RadirEngine::Texture2D* get_Thumbnail() const { return thumbnailReady ? texture : nullptr; }
    void add_ThumbnailReady(TextureHandler* handler);
    void remove_ThumbnailReady(TextureHandler* handler);

    // The target's height for a screen: the width's share of it, rounded half to even.
    static int32_t TargetHeight(int32_t screenWidth, int32_t screenHeight);

    void Start();
    void OnDestroy();
    void OnReadyForRecording(bool ready);
    void OnRecordingStarted();
    void OnThumbnailTextureReady();
};
RADIR_MANAGED_TYPE(RecordingThumbnails);
} // namespace Game
