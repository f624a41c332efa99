/*
 * Ties the roots of playable graphs to their players and keeps the clock in m_Frame that goes with
 * them. Bind adds a root with its player, port and graph hash, Register hands the binding to the
 * DirectorManager unless time is manual, and AdvanceTime moves the clock. Release ends its life,
 * either at once or through the manager's cleanup queue.
 */
#include "Runtime/AnimationClips/Director/DirectorBinding.h"

#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/AnimationClips/Director/PlayableGraphWalk.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>
#include <new>

namespace
{
int gLiveDirectorBindings = 0;
} // namespace

int DirectorBinding::GetLiveCount()
{
    // Relaxed order is enough for a plain count that guards no other memory.
    return __atomic_load_n(&gLiveDirectorBindings, __ATOMIC_RELAXED);
}

DirectorBinding* DirectorBinding::Create()
{
    __atomic_add_fetch(&gLiveDirectorBindings, 1, __ATOMIC_RELAXED);
    void* memory = AllocateForNew(sizeof(DirectorBinding), kMemDirector, 16, __FILE__, __LINE__);
    return new (memory) DirectorBinding();
}

void DirectorBinding::Destroy(DirectorBinding* binding)
{
    if (binding == nullptr)
        return;
    // Mirrors Create: placement new on labelled memory needs an explicit destructor call and a
    // free with the same label.
    binding->~DirectorBinding();
    FreeLabeled(binding, kMemDirector);
    __atomic_sub_fetch(&gLiveDirectorBindings, 1, __ATOMIC_RELAXED);
}

DirectorBinding::DirectorBinding() = default;

DirectorBinding::~DirectorBinding()
{
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
}

void DirectorBinding::Bind(Playable* root, DirectorPlayer* player, int port, ScriptingObjectPtr playerData)
{
    if (root == nullptr)
    {
        RADIR_LOG_ERROR("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        RADIR_LOG_ERROR("The player you are trying to bind is null.");
        return;
    }
    // Marks the root's output port; a root that already feeds another node is logged and still
    // bound.
    Playable::Connect(root, PlayerOutputMarker, -1, -1);
    // Players, ports, roots and hashes grow by one entry per call and share an index, which is why
    // both null checks come first.
    m_Players.push_back(player);
    // A negative port selects the last output: with 3 outputs it becomes 2.
    m_OutputPorts.push_back(port < 0 ? root->GetOutputCount() - 1 : port);
    m_Roots.push_back(root);

    m_Frame.updateId = 0;
    // A binding holds one player data object, so a later Bind replaces the earlier one, also when
    // the new one is null.
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    m_PlayerDataHandle = playerData != nullptr ? ScriptingGCHandleNewPinned(playerData) : 0;

    PlayableGraphVisitor visitor;
    visitor.visit = &PrepareFrameVisit;
    visitor.followPlaying = 1;
    WalkPlayableGraph(visitor, m_Frame, root, nullptr, nullptr, 0, nullptr, 1.0f);
    m_Frame.mayRunOnWorkers = visitor.mayRunOnWorkers;
    m_GraphHashes.push_back(visitor.hash);
}

void DirectorBinding::Register()
{
    if (m_Registered != 0)
        return;
    m_PlayerData = m_PlayerDataHandle != 0 ? ScriptingGCHandleGetTarget(m_PlayerDataHandle) : nullptr;
    if (m_TimeMode != kDirectorTimeModeManual)
    {
        DirectorManager& manager = GetDirectorManager();
        if (manager.IsInStage())
            manager.QueueRegistration(this);
        else
            manager.RegisterBinding(this);
    }
    m_Registered = 1;
}

void DirectorBinding::Release()
{
    m_Destroyed = 1;
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    // Zeroed because Destroy may follow at once, and the destructor would free the handle a second
    // time.
    m_PlayerDataHandle = 0;
    m_PlayerData = nullptr;
    // Registered in manual time, or never registered: no list holds the binding, so nothing would
    // ever free it.
    if (m_Registered == 0 || m_TimeMode == kDirectorTimeModeManual)
    {
        Destroy(this);
        return;
    }
    m_Registered = 0;
    GetDirectorManager().QueueCleanup(this);
}

void DirectorBinding::SetTimeMode(DirectorTimeMode mode)
{
    if (mode == kDirectorTimeModeManual)
    {
        // Release frees a manual binding immediately, so the manager must let go of it before the
        // mode changes.
        if (DirectorManager* manager = GetDirectorManagerPtr())
            manager->UnregisterBinding(this);
    }
    m_TimeMode = mode;
}

void DirectorBinding::SetStage(DirectorStage stage)
{
    // The stage is fixed once registered; late or out-of-range values are ignored.
    if (m_Registered == 0 && stage >= 0 && stage < kDirectorStageCount)
        m_Stage = stage;
}

void DirectorBinding::AdvanceTime(float delta)
{
    m_Frame.flags = 0;
    TimeManager* time = GetTimeManagerPtr();
    m_Frame.timeScale = time != nullptr ? time->GetTimeScale() : 1.0f;
    m_Frame.updateId += 1;
    m_Frame.lastTime = m_Frame.time;
    m_Frame.lastTickCount = m_Frame.tickCount;
    m_Frame.lastTickRate = m_Frame.tickRate;
    // A tick rate of 0 means continuous time.
    if (m_Frame.tickRate == 0)
    {
        m_Frame.time += delta;
        return;
    }
    // Time moves in whole ticks: at rate 60, count 10 and delta 0.125, 17.5 is floored to 17 and
    // the time becomes 17/60.
    m_Frame.tickCount = uint64_t(std::floor(double(m_Frame.tickCount) + double(delta) * double(m_Frame.tickRate)));
    // In floating point: whole seconds alone would hold the time still between them.
    m_Frame.time = double(m_Frame.tickCount) / double(m_Frame.tickRate);
}

void DirectorBinding::ForgetRoot(Playable* root)
{
    for (Playable*& bound : m_Roots)
    {
        // Nulled in place, since erasing would shift the indices shared with the other lists. The
        // loop runs on because a root may be bound twice.
        if (bound == root)
            bound = nullptr;
    }
}
