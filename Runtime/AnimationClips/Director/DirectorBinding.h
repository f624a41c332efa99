#pragma once

#include "Runtime/AnimationClips/Director/PlayableFrameInfo.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

class DirectorPlayer;
class Playable;

// Ties root nodes to the players that play them and carries the graph's time. Made by
// DirectorPlayer::Play; once registered, the director manager steps its time every frame (or
// fixed step) and walks its roots in its stage. Released by its player; the manager unregisters
// and frees a registered one at its next stage run.
//
// Threads: main thread, except AdvanceTime (a job of the manager, one binding per iteration).
class DirectorBinding
{
public:
    // Allocated with label Director.
    static DirectorBinding* Create();
    static void Destroy(DirectorBinding* binding);
    // Bindings made and not yet freed, over all threads.
    static int GetLiveCount();

    DirectorBinding();
    ~DirectorBinding();
    DirectorBinding(const DirectorBinding&) = delete;
    DirectorBinding& operator=(const DirectorBinding&) = delete;

    // Adds the root for the player (port -1: the root's last output port) and walks it once with
    // PrepareFrame at update id 0. A null root or player is logged and adds nothing.
    void Bind(Playable* root, DirectorPlayer* player, int port, ScriptingObjectPtr playerData);
    // Hands the binding to the manager (deferred while a stage runs); manual-time bindings stay
    // out.
    void Register();
    // The player lets go: a registered binding is queued for the manager's clean-up, a binding
    // that was never registered is freed at once. Either way the caller forgets the pointer.
    void Release();
    void SetTimeMode(DirectorTimeMode mode);
    // Ignored once registered, and for a stage outside 0 to 6.
    void SetStage(DirectorStage stage);
    void SetTime(double time) { m_Frame.time = time; }
    void AdvanceTime(float delta);

    PlayableFrameInfo& GetFrameInfo() { return m_Frame; }
    const PlayableFrameInfo& GetFrameInfo() const { return m_Frame; }
    DirectorTimeMode GetTimeMode() const { return m_TimeMode; }
    DirectorStage GetStage() const { return m_Stage; }
    ScriptingObjectPtr GetPlayerData() const { return m_PlayerData; }
    bool IsRegistered() const { return m_Registered != 0; }
    bool IsDestroyed() const { return m_Destroyed != 0; }

    const dynamic_array<DirectorPlayer*>& GetPlayers() const { return m_Players; }
    const dynamic_array<Playable*>& GetRoots() const { return m_Roots; }
    const dynamic_array<uint64_t>& GetGraphHashes() const { return m_GraphHashes; }
    const dynamic_array<int32_t>& GetOutputPorts() const { return m_OutputPorts; }
    // A destroyed root is forgotten so that no walk reaches it.
    void ForgetRoot(Playable* root);

private:
    DirectorTimeMode m_TimeMode = kDirectorTimeModeDefault;
    dynamic_array<DirectorPlayer*> m_Players;
    dynamic_array<Playable*> m_Roots;
    dynamic_array<uint64_t> m_GraphHashes;
    dynamic_array<int32_t> m_OutputPorts;
    PlayableFrameInfo m_Frame;
    ScriptingObjectPtr m_PlayerData = nullptr;
    DirectorStage m_Stage = kDirectorStageProcessFrame;
    uint8_t m_Registered = 0;
    uint8_t m_Destroyed = 0;
    ScriptingGCHandle m_PlayerDataHandle = 0;
};
