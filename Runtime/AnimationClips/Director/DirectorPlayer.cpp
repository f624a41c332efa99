/*
 * Lets a behaviour play a graph by owning one binding at a time. Play builds and registers a fresh
 * binding, and the manager then steps its time and calls back into the player during its stages.
 * Stop and clean-up release the binding, while time and player data are read through it and fall
 * back to 0 or null when nothing plays.
 */
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"

#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/Director/PlayableGraphWalk.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(DirectorPlayer)
RADIR_IMPLEMENT_RUN_TRANSFER(DirectorPlayer)

DirectorPlayer::DirectorPlayer(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

DirectorPlayer::~DirectorPlayer() = default;

void DirectorPlayer::CleanupBeforeDestroy()
{
    Behaviour::CleanupBeforeDestroy();
    // Release only queues a registered binding, so the manager drops its entries now; otherwise
    // they would keep pointing at this player until the next stage run.
    if (DirectorManager* manager = GetDirectorManagerPtr())
        manager->OnPlayerCleanup(this);
    if (m_Binding != nullptr)
    {
        m_Binding->Release();
        m_Binding = nullptr;
    }
}

void DirectorPlayer::GetStageCallbacks(dynamic_array<DirectorStageCallback>& callbacks)
{
    callbacks.push_back(DirectorStageCallback {&ProcessFrameStageCallback, kDirectorStageProcessFrame});
}

void DirectorPlayer::OnGraphChanged(PlayableFrameInfo&, Playable*, int)
{
}

DirectorTimeMode DirectorPlayer::GetTimeMode() const
{
    return kDirectorTimeModeGameTime;
}

void DirectorPlayer::SetTime(double time)
{
    if (m_Binding != nullptr)
        m_Binding->SetTime(time);
}

double DirectorPlayer::GetTime() const
{
    return m_Binding != nullptr ? m_Binding->GetFrameInfo().time : 0.0;
}

void DirectorPlayer::Play(Playable* root, ScriptingObjectPtr playerData)
{
    Stop();
    m_Binding = DirectorBinding::Create();
    m_Binding->SetTimeMode(GetTimeMode());
    // Stage, time mode and root must be set before Register, which ignores later stage changes and
    // may list the binding's players immediately.
    SelectStage();
    m_Binding->Bind(root, this, -1, playerData);
    m_Binding->Register();
}

void DirectorPlayer::Stop()
{
    if (m_Binding == nullptr)
        return;
    m_Binding->Release();
    // Release may free the binding at once, so the pointer must not be used again.
    m_Binding = nullptr;
}

void DirectorPlayer::SelectStage()
{
    if (m_Binding != nullptr)
        m_Binding->SetStage(kDirectorStageProcessFrame);
}

ScriptingObjectPtr DirectorPlayer::GetPlayerData() const
{
    return m_Binding != nullptr ? m_Binding->GetPlayerData() : nullptr;
}

void ProcessFrameStageCallback(dynamic_array<DirectorStageEntry>& entries)
{
    PlayableGraphVisitor visitor;
    visitor.visit = &ProcessFrameVisit;
    visitor.followPlaying = 0;
    for (DirectorStageEntry& entry : entries)
    {
        WalkPlayableGraph(visitor, entry.binding->GetFrameInfo(), entry.root, nullptr, entry.player, entry.outputPort,
            nullptr, 1.0f);
    }
}
