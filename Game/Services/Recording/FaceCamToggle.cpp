/*
 * Switches the face camera from a button and keeps a preview behaviour in step with it. A press
 * stops a running session, starts one if permission is granted, or else asks for permission and
 * leaves a flag that lets the later answer finish the start. The subscriptions last from OnEnable
 * to OnDisable.
 */
#include "Game/Services/Recording/FaceCamToggle.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/Recording/RecordingClient.h"

namespace Game
{
// The caller owns the flag, which is true while a start waits for the player's answer.
void FaceCamToggle::Toggle(bool& requested)
{
    if (RecordingClient::IsFaceCamSessionRunning())
    {
        requested = false;
        RecordingClient::StopFaceCamSession();
    }
    else if (RecordingClient::IsFaceCamPermissionGranted())
        RecordingClient::StartFaceCamSession();
    else
    {
        // Set before the request goes out, so an answer that arrives during the call already finds
        // it true.
        requested = true;
        RecordingClient::RequestFaceCamPermission();
    }
}

void FaceCamToggle::Answer(bool granted, bool& requested)
{
    // A grant nobody asked for here starts nothing.
    if (!granted || !requested)
        return;
    RecordingClient::StartFaceCamSession();
    // If the session is not running yet, the flag stays set, and a later grant tries the start
    // again.
    if (RecordingClient::IsFaceCamSessionRunning())
        requested = false;
}

void FaceCamToggle::OnEnable()
{
    SceneSetup::Present(faceCamButton)->SetInteractable(RecordingClient::IsFaceCamSupported());
    // The events below report only later changes, so a camera that is already running is picked up
    // here.
    SceneSetup::Present(shownWhileRunning)->set_enabled(RecordingClient::IsFaceCamSessionRunning());
    FaceCamToggle* self = this;
    // The lambdas hold a plain pointer to this component, so OnDisable must remove them before the
    // component goes away.
    startedToken = RecordingClient::AddFaceCamSessionStarted([self] { self->OnFaceCamSessionStarted(); });
    stoppedToken = RecordingClient::AddFaceCamSessionStopped([self] { self->OnFaceCamSessionStopped(); });
    permissionToken
        = RecordingClient::AddFaceCamPermission([self](bool granted) { self->OnFaceCamPermission(granted); });
}

void FaceCamToggle::OnDisable()
{
    for (int32_t token : {startedToken, stoppedToken, permissionToken})
        RecordingClient::Remove(token);
    startedToken = stoppedToken = permissionToken = 0;
}

void FaceCamToggle::ToggleFaceCam()
{
    Toggle(faceCamRequested);
}

void FaceCamToggle::OnFaceCamSessionStarted()
{
    if (SceneSetup::IsLive(shownWhileRunning))
        shownWhileRunning->set_enabled(true);
}

void FaceCamToggle::OnFaceCamSessionStopped()
{
    if (SceneSetup::IsLive(shownWhileRunning))
        shownWhileRunning->set_enabled(false);
}

void FaceCamToggle::OnFaceCamPermission(bool granted)
{
    Answer(granted, faceCamRequested);
}

RADIR_MANAGED_CLASS(FaceCamToggle, RadirEngine::MonoBehaviour, kGameNamespace, "FaceCamToggle")
{
    RADIR_FIELD(shownWhileRunning);
    RADIR_FIELD(faceCamButton);
    RADIR_FIELD(faceCamRequested).Private();
    RADIR_FIELD(startedToken).Private();
    RADIR_FIELD(stoppedToken).Private();
    RADIR_FIELD(permissionToken).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(ToggleFaceCam);
    RADIR_METHOD(OnFaceCamSessionStarted).Private();
    RADIR_METHOD(OnFaceCamSessionStopped).Private();
    RADIR_METHOD(OnFaceCamPermission).Private();
}
} // namespace Game
