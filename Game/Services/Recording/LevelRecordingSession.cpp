/*
 * Ties a recording to the level's session. Start checks that recording is possible and wanted,
 * begins it and subscribes to state changes, which then pause, resume or stop it. OnDestroy
 * removes the subscription if one was made.
 */
#include "Game/Services/Recording/LevelRecordingSession.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Game/Services/Recording/RecordingThumbnails.h"
#include "Platform/Recording/RecordingClient.h"

namespace Game
{
namespace
{
// Shared by subscribing and unsubscribing, so both name the same method and its one parameter.
GameSessionManager::StateHandler* StateHandler(LevelRecordingSession* recorder)
{
    return HandlerOf<GameSessionManager::StateHandler>(recorder, "OnSessionStateChanged", 1);
}
} // namespace

void LevelRecordingSession::Start()
{
    RecordingThumbnails* thumbnails = RecordingThumbnails::get_Instance();
    // Leaving here also skips the subscription, so state changes of an unrecorded level never
    // reach the recording client through this component.
    if (RadirEngine::Object::SameEngineObject(thumbnails, nullptr) || !thumbnails->get_ReadyForRecording()
        || !GameSettings::get_IsRecordingEnabled())
        return;
    // Levels without a leaderboard are not worth sharing.
    if (SceneSetup::Present(session)->IsSpecialLevel())
        return;
    RecordingClient::StartRecording();
    session->add_StateChanged(StateHandler(this));
    subscribed = true;
}

void LevelRecordingSession::OnDestroy()
{
    if (subscribed && SceneSetup::IsLive(session))
    {
        session->remove_StateChanged(StateHandler(this));
        subscribed = false;
    }
}

void LevelRecordingSession::OnSessionStateChanged(int32_t state)
{
    switch (state)
    {
    case GameSessionManager::kPlaying:
        // Resumes only a paused recording, and only while the setting is still on. If the player
        // turns recording off during the pause, going back to play stops it instead.
        if (RecordingClient::IsPaused() && GameSettings::get_IsRecordingEnabled())
            RecordingClient::ResumeRecording();
        else
            RecordingClient::StopRecording();
        break;
    case GameSessionManager::kCompleted:
        break;
    case GameSessionManager::kPaused:
        RecordingClient::PauseRecording();
        break;
    default:
        RecordingClient::StopRecording();
        break;
    }
}

RADIR_MANAGED_CLASS(LevelRecordingSession, RadirEngine::MonoBehaviour, kGameNamespace, "LevelRecordingSession")
{
    RADIR_FIELD(session);
    RADIR_FIELD(subscribed).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnSessionStateChanged).Private();
}
} // namespace Game
