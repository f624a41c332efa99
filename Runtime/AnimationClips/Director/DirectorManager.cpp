/*
 * Drives playing graphs from the player loop: the hooks step the time of the registered bindings,
 * then run the numbered stages over their graphs. Other code hands over bindings and script-made
 * nodes as messages on four queues, which a stage run drains before it touches its lists. The
 * stage then walks its worker and main entries, moves entries that may no longer run on workers,
 * and calls the grouped player callbacks. Releasing a node clears it from the live nodes, bindings
 * and entries before its memory goes. The single manager is created and destroyed through the
 * start-up and shut-down table.
 */
#include "Runtime/AnimationClips/Director/DirectorManager.h"

#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/AnimationClips/Director/PlayableConnectionPool.h"
#include "Runtime/AnimationClips/Director/PlayableGraphWalk.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <cstring>
#include <new>

namespace
{
DirectorManager* gDirectorManager = nullptr;
int32_t gPlayableUniqueId = 0;

// A queue message carries one pointer in its first payload word.
void PushMessage(AtomicStack* queue, void* pointer)
{
    // The message is allocated here and freed by whoever pops it, under the same label. It owns
    // only itself, not what its pointer refers to.
    auto* message = static_cast<AtomicNode*>(RADIR_MALLOC_ALIGNED(kMemDirector, sizeof(AtomicNode), 16));
    message->next = nullptr;
    message->data[0] = pointer;
    queue->Push(message);
}

// Every message of the queue, newest first; each is freed after `take` saw it.
template<class T, class Take> void TakeMessages(AtomicStack* queue, Take take)
{
    // PopAll detaches the whole chain at once, so a message pushed by `take` is not part of this
    // pass and waits for the next one.
    for (AtomicNode* message = queue->PopAll(); message != nullptr;)
    {
        // The link and the payload are both copied out first because they live in the message,
        // which is freed before `take` runs.
        AtomicNode* next = message->next;
        T* pointer = static_cast<T*>(message->data[0]);
        RADIR_FREE(kMemDirector, message);
        take(pointer);
        message = next;
    }
}

// Removes the first match only and does not keep the order: erasing A from A, B, C leaves C, B. A
// value that is absent changes nothing and gives false, which UnregisterBinding uses to tell
// whether the binding was listed.
template<class T> bool EraseSwapBack(dynamic_array<T>& array, const T& value)
{
    for (size_t i = 0; i < array.size(); ++i)
    {
        if (array[i] == value)
        {
            array.erase_swap_back(array.begin() + i);
            return true;
        }
    }
    return false;
}

// Each removal swaps the entry with the last one and examines the same position again.
void RemoveEntriesOf(dynamic_array<DirectorStageEntry>& entries, const DirectorBinding* binding)
{
    for (size_t i = 0; i < entries.size();)
    {
        if (entries[i].binding == binding)
            entries.erase_swap_back(entries.begin() + i);
        else
            ++i;
    }
}

// The entry stays in its list with a null root, so its binding can still be unregistered as usual.
// Stage callbacks must therefore expect entries without a root.
void ForgetRootIn(dynamic_array<DirectorStageEntry>& entries, const Playable* root)
{
    for (DirectorStageEntry& entry : entries)
    {
        if (entry.root == root)
            entry.root = nullptr;
    }
}

// Compares name and namespace rather than a class pointer, so nothing has to be cached. Both must
// match: a user class called Playable in another namespace is still searched for callbacks.
bool IsScriptPlayableClass(ScriptingClassPtr klass)
{
    return std::strcmp(ScriptingClassGetName(klass), "Playable") == 0
        && std::strcmp(ScriptingClassGetNamespace(klass), "RadirEngine.Experimental.Director") == 0;
}

// The method of that name in the class or its bases, stopping before the script Playable class
// (whose own hooks are empty).
ScriptingMethodPtr FindScriptCallback(ScriptingClassPtr klass, const char* name)
{
    for (ScriptingClassPtr current = klass; current != nullptr && !IsScriptPlayableClass(current);
         current = ScriptingClassGetParent(current))
    {
        if (ScriptingMethodPtr method = ScriptingFindMethodWithFlags(current, name, -1, kScriptingMethodDeclaredOnly))
            return method;
    }
    return nullptr;
}

// The loop slots take functions without arguments, hence one wrapper per stage number. Each looks
// the manager up when called, so the hooks may only run while it exists.
void RunStage0() { GetDirectorManager().RunStage(0); }
void RunStage1() { GetDirectorManager().RunStage(1); }
void RunStage2() { GetDirectorManager().RunStage(2); }
void RunStage3() { GetDirectorManager().RunStage(3); }
void RunStage4() { GetDirectorManager().RunStage(4); }
void RunStage5() { GetDirectorManager().RunStage(5); }
void RunStage6() { GetDirectorManager().RunStage(6); }
void AdvanceFrameTimeHook() { GetDirectorManager().AdvanceFrameTime(); }
void AdvanceFixedTimeHook() { GetDirectorManager().AdvanceFixedTime(); }
void ResetHook() { GetDirectorManager().Reset(); }
void ShutdownHook() { GetDirectorManager().Shutdown(); }

void CreateDirectorManager(void*)
{
    if (gDirectorManager != nullptr)
        return;
    // Labelled memory and placement new go together with the explicit destructor call and
    // FreeLabeled in DestroyDirectorManager; a plain delete would not match.
    void* memory = AllocateForNew(sizeof(DirectorManager), kMemDirector, 16, __FILE__, __LINE__);
    gDirectorManager = new (memory) DirectorManager();
}

void DestroyDirectorManager(void*)
{
    if (gDirectorManager == nullptr)
        return;
    gDirectorManager->~DirectorManager();
    FreeLabeled(gDirectorManager, kMemDirector);
    // Cleared last, so code reached from the destructor, such as a node being destroyed, can still
    // get at the manager.
    gDirectorManager = nullptr;
}

// Constructing this static object enters both functions in the table; nothing else in the file
// calls them.
const StartupShutdownRegistration gDirectorManagerRegistration(&CreateDirectorManager, &DestroyDirectorManager);
} // namespace

// Dereferences without a check, so it is only valid while the manager exists. Code that may run
// after shut-down, such as a player's clean-up, uses GetDirectorManagerPtr and tests for null.
DirectorManager& GetDirectorManager()
{
    return *gDirectorManager;
}

DirectorManager* GetDirectorManagerPtr()
{
    return gDirectorManager;
}

DirectorManager::DirectorManager()
{
    GetPlayableConnectionPool().Create();
    m_RegistrationQueue = CreateAtomicStack();
    m_CleanupQueue = CreateAtomicStack();
    m_AddQueue = CreateAtomicStack();
    m_ReleaseQueue = CreateAtomicStack();
    InstallHooks();
}

void DirectorManager::InstallHooks()
{
    // The loop slots are simply overwritten, which makes a second call harmless for them.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.DirectorBeforeFixedLoop = &AdvanceFrameTimeHook;
    hooks.DirectorFixedStep = &AdvanceFixedTimeHook;
    hooks.DirectorAfterFixedBehaviours = &RunStage0;
    hooks.DirectorAfterPhysics = &RunStage1;
    hooks.DirectorAfterUpdate = &RunStage2;
    hooks.DirectorAfterUpdateCoroutines = &RunStage3;
    hooks.DirectorAfterAnimation = &RunStage4;
    hooks.DirectorAfterLateUpdate = &RunStage5;
    hooks.DirectorBeforeRendering = &RunStage6;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Unregistering first keeps one registration of each hook when InstallHooks is called again;
    // otherwise Reset and Shutdown would run twice per event.
    callbacks.earlierScenesUnloadedForSingleLoad.Unregister(&ResetHook);
    callbacks.engineCleanupStarted.Unregister(&ShutdownHook);
    callbacks.earlierScenesUnloadedForSingleLoad.Register(&ResetHook);
    callbacks.engineCleanupStarted.Register(&ShutdownHook);
}

DirectorManager::~DirectorManager()
{
    // The hooks go first, so that the loop and the global callbacks can't enter a manager that is
    // being taken apart.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (PlayerLoopHook* hook : {&hooks.DirectorBeforeFixedLoop, &hooks.DirectorFixedStep,
             &hooks.DirectorAfterFixedBehaviours, &hooks.DirectorAfterPhysics, &hooks.DirectorAfterUpdate,
             &hooks.DirectorAfterUpdateCoroutines, &hooks.DirectorAfterAnimation, &hooks.DirectorAfterLateUpdate,
             &hooks.DirectorBeforeRendering})
        *hook = nullptr;
    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Unregister(&ResetHook);
    GetGlobalCallbacks().engineCleanupStarted.Unregister(&ShutdownHook);

    // Waiting bindings are settled before Reset destroys the nodes, and the connection pool,
    // created before everything else, is destroyed only after them.
    ProcessBindingQueues();
    Reset();
    GetPlayableConnectionPool().Destroy();
    for (AtomicStack* queue : {m_RegistrationQueue, m_CleanupQueue, m_AddQueue, m_ReleaseQueue})
    {
        // Frees messages that are still queued, without acting on what they point to.
        for (AtomicNode* message = queue->PopAll(); message != nullptr;)
        {
            AtomicNode* next = message->next;
            RADIR_FREE(kMemDirector, message);
            message = next;
        }
        DestroyAtomicStack(queue);
    }
}

// ---- Bindings ----------------------------------------------------------------------------------

void DirectorManager::RegisterBinding(DirectorBinding* binding)
{
    // The stage alone picks the time base: a fixed-prepare binding is stepped with the fixed step,
    // any other with the frame. The binding's time mode has no say here.
    const DirectorStage stage = binding->GetStage();
    (stage == kDirectorStageFixedPrepare ? m_FixedTimeBindings : m_FrameTimeBindings).push_back(binding);
    // Read once for the whole binding, so all its players start in the same kind of list. Players,
    // ports, roots and hashes are parallel arrays, with index j naming the same player in each.
    const bool onWorkers = binding->GetFrameInfo().mayRunOnWorkers != 0;
    for (size_t j = 0; j < binding->GetPlayers().size(); ++j)
    {
        DirectorPlayer* player = binding->GetPlayers()[j];
        const int32_t port = binding->GetOutputPorts()[j];
        Playable* root = binding->GetRoots()[j];
        DirectorStageEntry entry {binding, player, port, root, binding->GetGraphHashes()[j]};
        (onWorkers ? m_WorkerEntries[stage] : m_MainEntries[stage]).push_back(entry);

        // Emptied for each player, or the requests of the previous one would be entered again for
        // this one.
        m_StageCallbackScratch.resize_uninitialized(0);
        player->GetStageCallbacks(m_StageCallbackScratch);
        for (const DirectorStageCallback& callback : m_StageCallbackScratch)
        {
            if (callback.stage < 0 || callback.stage >= kDirectorStageCount || callback.function == nullptr)
                continue;
            // Groups are keyed by function within a stage. If three players ask for the same
            // function in stage 2, it gets one group with three entries and is called once per
            // run, not three times.
            dynamic_array<CallbackGroup>& groups = m_CallbackGroups[callback.stage];
            CallbackGroup* group = nullptr;
            for (CallbackGroup& candidate : groups)
            {
                if (candidate.function == callback.function)
                    group = &candidate;
            }
            if (group == nullptr)
                group = &groups.emplace_back(CallbackGroup {callback.function, dynamic_array<DirectorStageEntry>()});
            // The group holds its own copy of the entry. PrepareEntry updates lastHash only in the
            // main or worker list, so the copy keeps the hash from registration.
            group->entries.push_back(entry);
        }
    }
}

void DirectorManager::UnregisterBinding(DirectorBinding* binding)
{
    // A binding is listed under one time base at most; both lists are searched.
    const bool wasFrameTimed = EraseSwapBack(m_FrameTimeBindings, binding);
    const bool wasFixedTimed = EraseSwapBack(m_FixedTimeBindings, binding);
    const bool wasListed = wasFrameTimed || wasFixedTimed;
    // Makes a repeated call harmless, for instance when OnPlayerCleanup has already removed a
    // binding whose queued clean-up comes later.
    if (!wasListed)
        return;
    // Only this stage's lists are searched, which relies on the stage staying fixed while the
    // binding is registered.
    const DirectorStage stage = binding->GetStage();
    RemoveEntriesOf(m_MainEntries[stage], binding);
    RemoveEntriesOf(m_WorkerEntries[stage], binding);
    // Callbacks may be asked for in stages other than the binding's own, so every stage is
    // searched. A group that loses its last entry remains, and its function is then called with an
    // empty list.
    for (dynamic_array<CallbackGroup>& groups : m_CallbackGroups)
    {
        for (CallbackGroup& group : groups)
            RemoveEntriesOf(group.entries, binding);
    }
}

// Only takes bindings out of the lists and frees none; the player still has to release its
// binding. A binding with further players is left alone.
void DirectorManager::OnPlayerCleanup(DirectorPlayer* player)
{
    for (size_t i = 0; i < m_FrameTimeBindings.size();)
    {
        DirectorBinding* binding = m_FrameTimeBindings[i];
        const auto& players = binding->GetPlayers();
        if (players.size() == 1 && players[0] == player)
            UnregisterBinding(binding); // swaps another binding into position i
        else
            ++i;
    }
}

void DirectorManager::QueueRegistration(DirectorBinding* binding)
{
    PushMessage(m_RegistrationQueue, binding);
}

void DirectorManager::QueueCleanup(DirectorBinding* binding)
{
    PushMessage(m_CleanupQueue, binding);
}

void DirectorManager::ProcessBindingQueues()
{
    // Registrations are drained before clean-ups. A binding registered and released between two
    // runs is thus listed, then unlisted and freed; the reverse order would list a freed binding.
    TakeMessages<DirectorBinding>(m_RegistrationQueue, [this](DirectorBinding* binding) { RegisterBinding(binding); });
    TakeMessages<DirectorBinding>(m_CleanupQueue, [this](DirectorBinding* binding) {
        UnregisterBinding(binding);
        if (binding->IsDestroyed())
            DirectorBinding::Destroy(binding);
    });
}

// ---- Time --------------------------------------------------------------------------------------

void DirectorManager::AdvanceBindingJob(void* userData, unsigned index)
{
    const AdvanceJobData& data = *static_cast<const AdvanceJobData*>(userData);
    DirectorBinding& binding = *data.bindings[index];
    // Stays 0 for a mode matched by no branch below, such as manual time. With a scaled delta of
    // 0.01 and an unscaled one of 0.02, game time moves by 0.01 and unscaled game time by 0.02; a
    // fixed step ignores the mode.
    float delta = 0.0f;
    if (data.fixedStep)
        delta = data.scaledDelta;
    else if (binding.GetTimeMode() == kDirectorTimeModeDefault || binding.GetTimeMode() == kDirectorTimeModeGameTime)
        delta = data.scaledDelta;
    else if (binding.GetTimeMode() == kDirectorTimeModeUnscaledGameTime)
        delta = data.unscaledDelta;
    binding.AdvanceTime(delta);
}

void DirectorManager::AdvanceBindings(
    dynamic_array<DirectorBinding*>& bindings, float scaledDelta, float unscaledDelta, bool fixedStep)
{
    // Lives on this stack frame and points into the binding array, so the wait below must finish
    // before the function returns or the array changes.
    AdvanceJobData data {bindings.data(), scaledDelta, unscaledDelta, fixedStep};
    const unsigned count = unsigned(bindings.size());
    if (GetJobQueue() == nullptr)
    {
        for (unsigned i = 0; i < count; ++i)
            AdvanceBindingJob(&data, i);
        return;
    }
    JobWaitHandle handle;
    ScheduleParallelJob(handle, &AdvanceBindingJob, &data, count, nullptr);
    WaitForJobHandle(handle);
}

void DirectorManager::AdvanceFrameTime()
{
    // Comes before the early return, so the connection pool is refilled each frame even when no
    // binding runs on frame time.
    GetPlayableConnectionPool().Refill();
    if (m_FrameTimeBindings.empty())
        return;
    const TimeManager& time = GetTimeManager();
    AdvanceBindings(m_FrameTimeBindings, time.GetDeltaTime(), float(time.GetUnscaledDeltaTime()), false);
}

void DirectorManager::AdvanceFixedTime()
{
    if (m_FixedTimeBindings.empty())
        return;
    // The unscaled value is a mere filler: with fixedStep set, AdvanceBindingJob reads only the
    // scaled one.
    AdvanceBindings(m_FixedTimeBindings, GetTimeManager().GetFixedDeltaTime(), 0.0f, true);
}

// ---- Stages ------------------------------------------------------------------------------------

void DirectorManager::RunStage(int stage)
{
    // Both drains must come before the jobs start, because they may grow, shrink or clear the
    // lists that the jobs reach through raw pointers.
    ProcessBindingQueues();
    ProcessPlayableQueues();
    // While set, bindings that register are queued rather than added, which keeps the lists steady
    // under the walks and callbacks.
    m_InStage = 1;

    // The worker entries run beside the main thread's own.
    dynamic_array<DirectorStageEntry>& workerEntries = m_WorkerEntries[stage];
    PrepareJobData data {this, workerEntries.data()};
    JobWaitHandle handle;
    if (!workerEntries.empty())
    {
        if (GetJobQueue() != nullptr)
            ScheduleParallelJob(handle, &PrepareWorkerEntryJob, &data, unsigned(workerEntries.size()), nullptr);
        else
        {
            for (unsigned i = 0; i < unsigned(workerEntries.size()); ++i)
                PrepareWorkerEntryJob(&data, i);
        }
    }
    for (DirectorStageEntry& entry : m_MainEntries[stage])
        PrepareEntry(entry, false);
    // The workers must be done before their list is edited. The wait also makes their relaxed
    // writes to mayRunOnWorkers visible to the main thread.
    if (!handle.IsEmpty())
        WaitForJobHandle(handle);
    // Comes after the main entries were walked, since it appends to that list and prepares each
    // moved entry itself; earlier, those entries would be walked twice.
    MoveUnsafeWorkerEntries(stage);

    // Indexed: a callback that registers a binding only queues it, but the group array must not
    // be held across calls into player code.
    for (size_t group = 0; group < m_CallbackGroups[stage].size(); ++group)
        m_CallbackGroups[stage][group].function(m_CallbackGroups[stage][group].entries);
    m_InStage = 0;
}

void DirectorManager::PrepareWorkerEntryJob(void* userData, unsigned index)
{
    const PrepareJobData& data = *static_cast<const PrepareJobData*>(userData);
    data.manager->PrepareEntry(data.entries[index], true);
}

void DirectorManager::PrepareEntry(DirectorStageEntry& entry, bool onWorker)
{
    PlayableGraphVisitor visitor;
    visitor.visit = &PrepareFrameVisit;
    visitor.followPlaying = 1;
    visitor.requireThreadSafe = onWorker ? 1 : 0;
    PlayableFrameInfo& frame = entry.binding->GetFrameInfo();
    WalkPlayableGraph(visitor, frame, entry.root, nullptr, nullptr, 0, nullptr, 1.0f);
    if (onWorker && visitor.mayRunOnWorkers == 0)
    {
        // The graph gained a node that is not thread-safe: the main thread takes the entry over
        // and redoes its walk (MoveUnsafeWorkerEntries).
        __atomic_store_n(&frame.mayRunOnWorkers, uint8_t(0), __ATOMIC_RELAXED);
        // Returns with lastHash unchanged and without telling the player, so the main thread's
        // second walk still sees the new hash and reports the change once.
        return;
    }
    // An unchanged hash means the same shape as at the last walk, so the player is only told when
    // the graph differs.
    if (visitor.hash == entry.lastHash)
        return;
    frame.flags |= PlayableFrameInfo::kGraphChanged;
    entry.player->OnGraphChanged(frame, entry.root, entry.outputPort);
    entry.lastHash = visitor.hash;
}

void DirectorManager::MoveUnsafeWorkerEntries(int stage)
{
    dynamic_array<DirectorStageEntry>& workerEntries = m_WorkerEntries[stage];
    for (size_t i = 0; i < workerEntries.size();)
    {
        // The flag belongs to the binding, not the entry: one unsafe graph sends all worker
        // entries of that binding to the main thread.
        if (workerEntries[i].binding->GetFrameInfo().mayRunOnWorkers != 0)
        {
            ++i;
            continue;
        }
        DirectorStageEntry& moved = m_MainEntries[stage].push_back(workerEntries[i]);
        // Position i now holds the former last entry and is examined next. With A, B, C and B
        // unsafe, C moves to position 1 and is checked there.
        workerEntries.erase_swap_back(workerEntries.begin() + i);
        PrepareEntry(moved, false);
    }
}

// ---- Script-made nodes -------------------------------------------------------------------------

int16_t DirectorManager::GetScriptCallbacks(ScriptingClassPtr klass)
{
    // Gives a one-based index into m_ScriptCallbacks, or -1 for a class with no callbacks. Results
    // are cached under the class the search ends on, so another instance of the same generic finds
    // them by the second lookup.
    if (auto found = m_CallbackIndexByClass.find(klass); found != m_CallbackIndexByClass.end())
        return found->second;
    // Instances of one generic node class share the callbacks of its definition.
    ScriptingClassPtr key = klass;
    while (!IsScriptPlayableClass(key) && ScriptingClassIsGeneric(key) && ScriptingClassGetParent(key) != nullptr)
        key = ScriptingClassGetParent(key);
    if (auto found = m_CallbackIndexByClass.find(key); found != m_CallbackIndexByClass.end())
        return found->second;

    static const char* const kNames[PlayableScriptCallbacks::kCallbackCount]
        = {"PrepareFrame", "ProcessFrame", "OnSetTime", "OnSetPlayState"};
    PlayableScriptCallbacks callbacks {};
    bool any = false;
    for (int i = 0; i < PlayableScriptCallbacks::kCallbackCount; ++i)
    {
        callbacks.methods[i] = FindScriptCallback(key, kNames[i]);
        any = any || callbacks.methods[i] != nullptr;
    }
    if (!any)
    {
        // Caching the miss as well spares later nodes of this class the four searches by name.
        m_CallbackIndexByClass[key] = -1;
        return -1;
    }
    m_ScriptCallbacks.push_back(callbacks);
    // Taken after the push, so the first table gets index 1, which GetScriptCallbacksByIndex maps
    // back to element 0.
    const int16_t index = int16_t(m_ScriptCallbacks.size());
    m_CallbackIndexByClass[key] = index;
    return index;
}

const PlayableScriptCallbacks* DirectorManager::GetScriptCallbacksByIndex(int index) const
{
    // Covers both -1 and 0, so a node without callbacks can pass its index unchecked and gets
    // null.
    if (index < 1 || index > int(m_ScriptCallbacks.size()))
        return nullptr;
    return &m_ScriptCallbacks[index - 1];
}

void DirectorManager::QueuePlayableAdd(Playable* node)
{
    PushMessage(m_AddQueue, node);
}

void DirectorManager::QueuePlayableRelease(Playable* node)
{
    // The script object loses its link to the node at once, while the node itself lives until the
    // queue is drained.
    if (ScriptingObjectPtr wrapper = node->GetScriptObject())
        *ScriptingHandleSlot(wrapper) = nullptr;
    PushMessage(m_ReleaseQueue, node);
}

void DirectorManager::ProcessPlayableQueues()
{
    // Additions go first, so a node added and released between two drains is live when
    // DestroyPlayable removes it. Otherwise a freed node would enter the live list.
    TakeMessages<Playable>(m_AddQueue, [this](Playable* node) { m_LivePlayables.push_back(node); });
    TakeMessages<Playable>(m_ReleaseQueue, [this](Playable* node) { DestroyPlayable(node); });
}

void DirectorManager::DestroyPlayable(Playable* node)
{
    // Removed first, so the loop below doesn't ask the dying node to forget itself.
    EraseSwapBack(m_LivePlayables, node);
    node->ReleaseScriptHandle();
    // A failed output connection leaves an input pointing at a node whose output points elsewhere,
    // so the node's own ports do not name every holder: every live node forgets it.
    for (Playable* live : m_LivePlayables)
        live->ForgetNode(node);
    // A released root must not be walked again by the bindings that play it.
    for (dynamic_array<DirectorBinding*>* bindings : {&m_FrameTimeBindings, &m_FixedTimeBindings})
    {
        for (DirectorBinding* binding : *bindings)
            binding->ForgetRoot(node);
    }
    for (int stage = 0; stage < kDirectorStageCount; ++stage)
    {
        ForgetRootIn(m_MainEntries[stage], node);
        ForgetRootIn(m_WorkerEntries[stage], node);
        for (CallbackGroup& group : m_CallbackGroups[stage])
            ForgetRootIn(group.entries, node);
    }
    node->~Playable();
    FreeLabeled(node, kMemDirector);
}

void DirectorManager::Reset()
{
    m_CallbackIndexByClass.clear();
    m_ScriptCallbacks.clear_dealloc();
    // Nodes still waiting to join the live list are released too.
    ProcessPlayableQueues();
    // Queueing a release only pushes a message; the live list shrinks in the drain that follows
    // the loop.
    dynamic_array<Playable*> live(m_LivePlayables);
    for (Playable* node : live)
        QueuePlayableRelease(node);
    ProcessPlayableQueues();
}

void DirectorManager::Shutdown()
{
    // Players are told while their nodes still exist, once for each binding that lists them. Reset
    // then destroys the nodes but leaves the bindings registered.
    for (dynamic_array<DirectorBinding*>* bindings : {&m_FrameTimeBindings, &m_FixedTimeBindings})
    {
        for (DirectorBinding* binding : *bindings)
        {
            for (DirectorPlayer* player : binding->GetPlayers())
                player->OnEngineShutdown();
        }
    }
    Reset();
}

int32_t DirectorManager::GenerateUniqueId()
{
    // Returns the value after the increment, so the first id is 1. Being atomic, it gives
    // concurrent callers different ids.
    return __atomic_add_fetch(&gPlayableUniqueId, 1, __ATOMIC_SEQ_CST);
}
