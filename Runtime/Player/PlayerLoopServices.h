#pragma once

// What the player loop and the pause, focus and quit steps ask of the layers above the player:
// the host, the graphics device, the screen manager, cameras and renderers, loading, shaders.
// Each layer installs its functions once it exists; a missing function is skipped, and a missing
// query answers as the comment says. Main thread only; installed before the first frame.
struct PlayerLoopServices
{
    // Host.
    void (*targetFrameRateChanged)() = nullptr; // recompute the display-link pace
    void (*deliverHostEvents)() = nullptr;
    void (*deliverOneQueuedServiceCallback)() = nullptr;
    int (*displayCount)() = nullptr; // 1 when missing

    // Graphics device.
    void (*applyAsyncUploadSettings)(int timeSliceMs, int bufferSizeMB) = nullptr;
    int (*presentTimingQuery)() = nullptr; // 1 when missing: present at the frame's end
    void (*resetFrameStats)() = nullptr;
    void (*invalidateDeviceState)() = nullptr; // forget the cached render state after a level load
    bool (*isDeviceValid)() = nullptr; // true when missing
    bool (*recoverDevice)() = nullptr; // false when missing
    bool (*isInsideFrame)() = nullptr; // false when missing
    void (*beginFrame)() = nullptr;
    void (*endFrame)() = nullptr;
    void (*afterRendering)() = nullptr;
    void (*finishRendering)() = nullptr; // wait for the GPU, before the engine's clean-up
    void (*present)() = nullptr;
    void (*setInvertProjection)(bool inverted) = nullptr;
    bool (*getSRGBWrite)() = nullptr; // false when missing
    void (*setSRGBWrite)(bool enabled) = nullptr;
    void (*selectDeviceDisplay)(int displayIndex) = nullptr;
    void (*setDynamicVertexBufferFrame)(int frame) = nullptr;

    // Screen manager and render targets.
    float (*screenWidth)() = nullptr; // 0 when missing
    float (*screenHeight)() = nullptr;
    void (*setCursorInsideWindow)(bool inside) = nullptr;
    void (*clearCursorFlags)() = nullptr; // the cursor-inside-window flag and the cursor flag
    void (*releaseCursorOnQuit)() = nullptr; // show the cursor and release its lock
    bool (*applyPendingResolutionChange)() = nullptr; // true when a change was applied
    void (*selectScreenDisplay)(int displayIndex) = nullptr;
    void (*setBackBufferActive)() = nullptr;
    void (*releaseUnusedRenderTextures)(int frames) = nullptr;

    // Cameras and renderers.
    void (*notifyVisibilityChanges)() = nullptr;
    void (*renderOffscreenCameras)() = nullptr;
    void (*renderDisplayCameras)(int displayIndex) = nullptr;
    void (*renderCamerasBatchMode)() = nullptr;
    void (*updateWithoutRendering)() = nullptr; // in place of the render step of a frame that draws nothing
    void (*clearIntermediateRenderers)() = nullptr;
    void (*updatePendingRenderers)() = nullptr;
    void (*updateSkinnedMeshes)() = nullptr;
    int (*advanceFrameCounter)() = nullptr; // the new frame number

    // Loading, shaders, procedural materials, main-thread calls.
    void (*updateStreamingBundles)() = nullptr;
    void (*integrateLoadingOperations)() = nullptr;
    void (*finishLoadingForQuit)() = nullptr; // integrate everything, stop the loading thread
    void (*applyPendingShaderChanges)() = nullptr;
    void (*warmUpPreloadedShaders)() = nullptr; // graphics start-up, once the GPU check passed
    void (*updateProceduralMaterials)() = nullptr;
    void (*runMainThreadCallQueue)() = nullptr;
};

const PlayerLoopServices& GetPlayerLoopServices();
void SetPlayerLoopServices(const PlayerLoopServices& services);
