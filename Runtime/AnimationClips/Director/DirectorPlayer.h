#pragma once

#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/PlayableFrameInfo.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

class DirectorBinding;
class Playable;

// A behaviour that plays a graph of playables from a root node through the director manager.
// Abstract in the class list; the Animator derives from it. A plain player walks its graph
// with ProcessFrame once per frame, in stage 2.
//
// Threads: main thread; OnGraphChanged of a graph walked on a worker runs on that worker.
class DirectorPlayer : public Behaviour
{
    RADIR_OBJECT_CLASS(DirectorPlayer, Behaviour, 320)

public:
    DirectorPlayer(MemoryLabel label, ObjectCreationMode mode);
    ~DirectorPlayer() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AddToManager() override { }
    void RemoveFromManager() override { }

    virtual void GetStageCallbacks(dynamic_array<DirectorStageCallback>& callbacks);
    virtual void OnGraphChanged(PlayableFrameInfo& frame, Playable* root, int port);
    virtual DirectorTimeMode GetTimeMode() const;
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Releases the current binding and binds the root anew, registered with the manager.
    virtual void Play(Playable* root, ScriptingObjectPtr playerData);
    virtual void Stop();
    virtual void OnEngineShutdown() { }
    virtual void SelectStage();

    DirectorBinding* GetBinding() const { return m_Binding; }
    // The object given to Play, once the binding is registered.
    ScriptingObjectPtr GetPlayerData() const;

private:
    DirectorBinding* m_Binding = nullptr;
};

template<class TransferFunction> void DirectorPlayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
}

// The plain player's stage-2 callback: each entry's graph walked with ProcessFrame, entering only
// inputs of weight above 0.
void ProcessFrameStageCallback(dynamic_array<DirectorStageEntry>& entries);
