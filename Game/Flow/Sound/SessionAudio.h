#pragma once

#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/Sound/MusicPlayer.h"
#include "Game/Flow/Sound/SoundBoard.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Follows the level session's states with the effects and the music: a pause halts the effects,
// play resumes them, a completion or a leave ends the whoosh and the music.
struct SessionAudio : RadirEngine::MonoBehaviour
{
    GameSessionManager* session;
    SoundBoard* soundBoard;
    MusicPlayer* music;

    void Start();
    void OnDestroy();
    void OnStateChanged(int32_t state);
};
RADIR_MANAGED_TYPE(SessionAudio);
} // namespace Game
