/*
 * Translates state changes of the level session into calls on the sound board and the music
 * player. Start looks both up once and subscribes, so states reached before that are not replayed;
 * OnStateChanged then does the work until OnDestroy unsubscribes.
 */
#include "Game/Flow/Sound/SessionAudio.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
namespace
{
GameSessionManager::StateHandler* StateHandler(SessionAudio* audio)
{
    return HandlerOf<GameSessionManager::StateHandler>(audio, "OnStateChanged", 1);
}
} // namespace

void SessionAudio::Start()
{
    soundBoard = SoundBoard::get_Instance();
    music = MusicPlayer::get_Instance();
    SceneSetup::Present(session)->add_StateChanged(StateHandler(this));
}

void SessionAudio::OnDestroy()
{
    // The session may be destroyed before this object, so it is only touched while still live.
    if (SceneSetup::IsLive(session))
        session->remove_StateChanged(StateHandler(this));
}

void SessionAudio::OnStateChanged(int32_t state)
{
    switch (state)
    {
    case GameSessionManager::kPlaying:
        // There is no check that a pause came before, so Resume runs on each change to this state.
        SceneSetup::Present(soundBoard)->Resume();
        break;
    case GameSessionManager::kCompleted:
        SceneSetup::Present(soundBoard)->PlayLevelComplete();
        soundBoard->ReleaseJumpWhoosh();
        SceneSetup::Present(music)->Stop();
        break;
    // Only the effects are paused here; the music player gets no call.
    case GameSessionManager::kPaused:
        SceneSetup::Present(soundBoard)->Pause();
        break;
    case GameSessionManager::kLeaving:
        // Same ending as a completion, but without the cue.
        SceneSetup::Present(soundBoard)->ReleaseJumpWhoosh();
        SceneSetup::Present(music)->Stop();
        break;
    default:
        break;
    }
}

RADIR_MANAGED_CLASS(SessionAudio, RadirEngine::MonoBehaviour, kGameNamespace, "SessionAudio")
{
    RADIR_FIELD(session);
    RADIR_FIELD(soundBoard).Private();
    RADIR_FIELD(music).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnStateChanged).Private();
}
} // namespace Game
