#pragma once

#include "Runtime/AnimationClips/Director/PlayableFrameInfo.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <map>

class AtomicStack;
class DirectorBinding;
class DirectorPlayer;
class Playable;

// One player of a registered binding, as each list the binding enters holds it.
struct DirectorStageEntry
{
    DirectorBinding* binding;
    DirectorPlayer* player;
    int32_t outputPort;
    Playable* root;
    uint64_t lastHash; // the graph hash seen at the last stage run
};

using DirectorStageFunction = void (*)(dynamic_array<DirectorStageEntry>& entries);

// A stage callback a player asks for: the function runs once per run of the stage with every
// entry of the players that asked for it there.
struct DirectorStageCallback
{
    DirectorStageFunction function;
    int32_t stage;
};

// The script methods of one managed node class, each null when the class lacks it.
struct PlayableScriptCallbacks
{
    enum Callback
    {
        kPrepareFrame = 0,
        kProcessFrame = 1,
        kOnSetTime = 2,
        kOnSetPlayState = 3,
        kCallbackCount = 4,
    };
    ScriptingMethodPtr methods[kCallbackCount];
};

// The process's director: it advances the time of every registered binding from the player
// loop's frame-time and fixed-step hooks, and runs seven stages at fixed points of the loop. A
// stage walks each graph registered for it with PrepareFrame, tells a player when its graph's
// shape changed, then calls the stage callbacks the players asked for. Structural changes
// (registrations, releases, node additions and releases) arrive through lock-free stacks and
// take effect at the start of the next stage run, so the lists never change while a stage runs.
//
// Threads: everything on the main thread except the time steps and the walks of worker entries,
// which run as parallel jobs that the main thread waits for; the four queues take pushes from any
// thread.
class DirectorManager
{
public:
    DirectorManager();
    ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    void RegisterBinding(DirectorBinding* binding);
    void UnregisterBinding(DirectorBinding* binding);
    // Bindings whose only player is this one leave the lists at once.
    void OnPlayerCleanup(DirectorPlayer* player);
    // A binding registered from inside a stage waits for the next stage run.
    void QueueRegistration(DirectorBinding* binding);
    void QueueCleanup(DirectorBinding* binding);
    bool IsInStage() const { return m_InStage != 0; }

    void RunStage(int stage);
    void AdvanceFrameTime();
    void AdvanceFixedTime();

    int16_t GetScriptCallbacks(ScriptingClassPtr klass);
    const PlayableScriptCallbacks* GetScriptCallbacksByIndex(int index) const;
    void QueuePlayableAdd(Playable* node);
    void QueuePlayableRelease(Playable* node);
    void ProcessPlayableQueues();
    // Scene loads: forgets the script-callback cache and releases every script-made node.
    void Reset();
    void Shutdown();
    static int32_t GenerateUniqueId();
    // Fills the player-loop slots and global callbacks the director runs from (the constructor
    // does; a test that reset the hook record calls it again).
    void InstallHooks();

    const dynamic_array<DirectorStageEntry>& GetMainEntries(int stage) const { return m_MainEntries[stage]; }
    const dynamic_array<DirectorStageEntry>& GetWorkerEntries(int stage) const { return m_WorkerEntries[stage]; }
    int GetCallbackGroupCount(int stage) const { return int(m_CallbackGroups[stage].size()); }
    const dynamic_array<DirectorStageEntry>& GetCallbackGroupEntries(int stage, int group) const
    {
        return m_CallbackGroups[stage][group].entries;
    }
    const dynamic_array<DirectorBinding*>& GetFrameTimeBindings() const { return m_FrameTimeBindings; }
    const dynamic_array<DirectorBinding*>& GetFixedTimeBindings() const { return m_FixedTimeBindings; }
    const dynamic_array<Playable*>& GetLivePlayables() const { return m_LivePlayables; }
    int GetScriptCallbacksCount() const { return int(m_ScriptCallbacks.size()); }

private:
    struct CallbackGroup
    {
        DirectorStageFunction function;
        dynamic_array<DirectorStageEntry> entries;
    };

    void PrepareEntry(DirectorStageEntry& entry, bool onWorker);
    void MoveUnsafeWorkerEntries(int stage);
    void ProcessBindingQueues();
    void DestroyPlayable(Playable* node);
    static void PrepareWorkerEntryJob(void* userData, unsigned index);
    static void AdvanceBindingJob(void* userData, unsigned index);
    void AdvanceBindings(dynamic_array<DirectorBinding*>& bindings, float scaledDelta, float unscaledDelta,
        bool fixedStep);

    dynamic_array<DirectorStageEntry> m_WorkerEntries[kDirectorStageCount];
    dynamic_array<DirectorStageEntry> m_MainEntries[kDirectorStageCount];
    dynamic_array<CallbackGroup> m_CallbackGroups[kDirectorStageCount];
    dynamic_array<DirectorBinding*> m_FrameTimeBindings;
    dynamic_array<DirectorBinding*> m_FixedTimeBindings;
    std::map<ScriptingClassPtr, int16_t> m_CallbackIndexByClass;
    dynamic_array<PlayableScriptCallbacks> m_ScriptCallbacks;
    uint8_t m_InStage = 0;
    dynamic_array<Playable*> m_LivePlayables;
    dynamic_array<DirectorStageCallback> m_StageCallbackScratch;

    AtomicStack* m_RegistrationQueue = nullptr;
    AtomicStack* m_CleanupQueue = nullptr;
    AtomicStack* m_AddQueue = nullptr;
    AtomicStack* m_ReleaseQueue = nullptr;

    // The job arguments of the parallel steps (main thread only, valid while it waits).
    struct AdvanceJobData
    {
        DirectorBinding* const* bindings;
        float scaledDelta;
        float unscaledDelta;
        bool fixedStep;
    };
    struct PrepareJobData
    {
        DirectorManager* manager;
        DirectorStageEntry* entries;
    };
};

// The manager exists from the start-up callbacks to the shut-down callbacks.
DirectorManager& GetDirectorManager();
DirectorManager* GetDirectorManagerPtr();
