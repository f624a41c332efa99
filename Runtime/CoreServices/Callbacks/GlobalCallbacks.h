#pragma once

#include "Runtime/CoreServices/Callbacks/CallbackArray.h"

#include <cstddef>

// Argument types of the hooks that belong to higher layers; the core only passes them through.
class AwakeFromLoadQueue;
class Camera;
class RuntimeScene;
struct CullResults;
struct GCMarkingContext;
struct RendererCullData;
struct SceneCullingParameters;

// The engine-wide hook lists. Each stage fires its slot at a fixed moment; modules register
// plain functions at start-up, so the core never names an optional module. Slots fire on the
// thread of their stage: loadingThreadPass on the loading thread, logMessage on any thread that
// logs, all others on the main thread. Slots marked "never fired" keep their place in the record.
struct GlobalCallbacks
{
    static constexpr int kRendererNodeTypeCount = 11;

    CallbackArray<void()> sceneLoadIntegrated; // 0
    CallbackArray<void()> scriptDomainReloaded; // 1, never fired
    CallbackArray<void(int sceneHandle)> sceneUnloaded; // 2
    CallbackArray<void()> earlierScenesUnloadedForSingleLoad; // 3
    CallbackArray<void()> loadingThreadPass; // 4
    CallbackArray<void(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode)> sceneObjectsRegistered; // 5
    CallbackArray<void(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode)> sceneObjectsAwakened; // 6
    CallbackArray<void(GCMarkingContext& context)> markUnusedAssetRoots; // 7
    CallbackArray<void()> beforeLevelLoadStateReset; // 8
    CallbackArray<void()> reserved9; // 9, never fired
    CallbackArray<void()> playerStartedWithoutGraphics; // 10
    CallbackArray<void()> graphicsDeviceCreated; // 11
    CallbackArray<void()> graphicsInitialized; // 12
    CallbackArray<void()> engineCleanupStarted; // 13
    CallbackArray<void()> sceneObjectsDestroyed; // 14
    CallbackArray<void()> reserved15; // 15, never fired
    CallbackArray<void()> reserved16; // 16, never fired
    CallbackArray<void()> reserved17; // 17, never fired
    CallbackArray<void()> reserved18; // 18, never fired
    CallbackArray<void(bool paused)> playerPauseChanged; // 19
    CallbackArray<void()> playerShutdown; // 20
    CallbackArray<void()> reserved21; // 21, never fired
    CallbackArray<void()> reserved22; // 22, never fired
    CallbackArray<void()> beforeGraphicsThreadStops; // 23, never fired
    CallbackArray<void(Camera& camera)> cameraRender; // 24
    CallbackArray<void(Camera& camera)> cameraRenderedOnRequest; // 25
    CallbackArray<void(CullResults& results, const SceneCullingParameters& scene)> afterCulling; // 26
    // 27 to 37: one slot per renderer-node type, fired when culled nodes of that type exist.
    CallbackArray<void(const RendererCullData* nodes, int nodeCount, Camera& camera)>
        rendererNodesCulled[kRendererNodeTypeCount];
    CallbackArray<void(const char* message, const char* stackTrace, int logType, bool isMainThread)> logMessage; // 38
    CallbackArray<void(RuntimeScene* previous, RuntimeScene* next)> activeSceneChanged; // 39
    CallbackArray<void(int eventType, int deviceType)> graphicsDeviceEvent; // 40
};

// Every slot has the same size, so the record is exactly 41 lists long.
static_assert(sizeof(GlobalCallbacks) == 41 * sizeof(CallbackArray<void()>));
static_assert(offsetof(GlobalCallbacks, logMessage) == 38 * sizeof(CallbackArray<void()>));

GlobalCallbacks& GetGlobalCallbacks();
