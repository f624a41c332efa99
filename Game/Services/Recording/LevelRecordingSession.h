#pragma once

#include "Game/Flow/GameSessionManager.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Records a level while it is played: started with the level when the recorder is ready and the
// player allows recording, paused with the level, and stopped when play ends any way but by
// completing it (the results stop that recording).
struct LevelRecordingSession : RadirEngine::MonoBehaviour
{
    GameSessionManager* session;
    bool subscribed;

    void Start();
    void OnDestroy();
    void OnSessionStateChanged(int32_t state);
};
RADIR_MANAGED_TYPE(LevelRecordingSession);
} // namespace Game
