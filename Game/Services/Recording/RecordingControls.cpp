/*
 * Connects a recording panel's buttons to the recorder and keeps two button images in step with
 * its state. OnEnable subscribes to six recorder events, remembers the off sprites and paints the
 * current state; from then on the callbacks repaint, and OnDisable removes the subscriptions. The
 * toggles only send requests to the recorder and leave the images alone, so a picture changes when
 * the matching started or stopped event arrives. The registration at the end exposes the fields
 * and methods to the managed runtime under their names.
 */
#include "Game/Services/Recording/RecordingControls.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Game/Services/Recording/FaceCamToggle.h"
#include "Platform/Recording/RecordingClient.h"

namespace Game
{
void RecordingControls::OnEnable()
{
    // The lambdas hold this component as a raw pointer, so each token has to be kept until
    // OnDisable can remove its subscription.
    RecordingControls* self = this;
    readyToken = RecordingClient::AddReadyForRecording([self](bool ready) { self->OnReadyForRecording(ready); });
    startedToken = RecordingClient::AddRecordingStarted([self] { self->OnRecordingStarted(); });
    stoppedToken = RecordingClient::AddRecordingStopped([self] { self->OnRecordingStopped(); });
    faceCamStartedToken = RecordingClient::AddFaceCamSessionStarted([self] { self->OnFaceCamSessionStarted(); });
    faceCamStoppedToken = RecordingClient::AddFaceCamSessionStopped([self] { self->OnFaceCamSessionStopped(); });
    permissionToken
        = RecordingClient::AddFaceCamPermission([self](bool granted) { self->OnFaceCamPermission(granted); });

    // The off sprites are whatever the images show at this moment, so they have to be read before
    // the SetSprite calls below, which may put the on sprites there.
    recordOffSprite = SceneSetup::Present(recordImage)->GetSprite();
    faceCamOffSprite = SceneSetup::Present(faceCamImage)->GetSprite();
    RecordingClient::SetFaceCamPreviewOrigin(0);
    RecordingClient::SetFaceCamPreviewHighDensityScale(true);

    // The callbacks act only when an event arrives, so the state that already holds is read once
    // here. Support decides whether the record button can be pressed until OnReadyForRecording
    // sets it by readiness.
    SceneSetup::Present(faceCamButton)->SetInteractable(RecordingClient::IsFaceCamSupported());
    faceCamImage->SetSprite(RecordingClient::IsFaceCamSessionRunning() ? faceCamOnSprite : faceCamOffSprite);
    SceneSetup::Present(recordButton)->SetInteractable(RecordingClient::IsRecordingSupported());
    recordImage->SetSprite(RecordingClient::IsRecording() ? recordOnSprite : recordOffSprite);
}

void RecordingControls::OnDisable()
{
    for (int32_t token :
        {readyToken, startedToken, stoppedToken, faceCamStartedToken, faceCamStoppedToken, permissionToken})
        RecordingClient::Remove(token);
    // Zero marks a token as holding no subscription, and the next OnEnable fills all six again.
    readyToken = startedToken = stoppedToken = faceCamStartedToken = faceCamStoppedToken = permissionToken = 0;
}

void RecordingControls::OpenPanel()
{
    SceneSetup::Present(panelAnimator)->SetBool(managed::String::NewFromUTF8(kOpenBool), true);
}

void RecordingControls::ClosePanel()
{
    SceneSetup::Present(panelAnimator)->SetBool(managed::String::NewFromUTF8(kOpenBool), false);
}

void RecordingControls::ShowRecordingHub()
{
    RecordingClient::ShowHub();
}

void RecordingControls::ToggleFaceCam()
{
    // The same flag goes to Toggle here and to Answer in OnFaceCamPermission, which links a
    // permission reply to the request made by this press.
    FaceCamToggle::Toggle(faceCamRequested);
}

void RecordingControls::ToggleRecording()
{
    if (!RecordingClient::IsRecordingSupported())
        return;
    // A running recording stops and a paused one resumes instead of stopping, so ending a paused
    // recording takes two presses. With neither state a new recording starts.
    if (RecordingClient::IsRecording() && !RecordingClient::IsPaused())
        RecordingClient::StopRecording();
    else if (RecordingClient::IsPaused())
        RecordingClient::ResumeRecording();
    else if (!RecordingClient::IsRecording())
        RecordingClient::StartRecording();
}

void RecordingControls::ShareLastRecording()
{
    RecordingClient::ShowShareDialog();
}

void RecordingControls::OnReadyForRecording(bool ready)
{
    // Recorder events can come when the scene's widgets are already gone, so this and the sprite
    // callbacks skip a widget that is not live.
    if (SceneSetup::IsLive(recordButton))
        recordButton->SetInteractable(ready);
}

void RecordingControls::OnRecordingStarted()
{
    if (SceneSetup::IsLive(recordImage))
        recordImage->SetSprite(recordOnSprite);
}

void RecordingControls::OnRecordingStopped()
{
    if (SceneSetup::IsLive(recordImage))
        recordImage->SetSprite(recordOffSprite);
}

void RecordingControls::OnFaceCamSessionStarted()
{
    if (SceneSetup::IsLive(faceCamImage))
        faceCamImage->SetSprite(faceCamOnSprite);
}

void RecordingControls::OnFaceCamSessionStopped()
{
    if (SceneSetup::IsLive(faceCamImage))
        faceCamImage->SetSprite(faceCamOffSprite);
}

void RecordingControls::OnFaceCamPermission(bool granted)
{
    FaceCamToggle::Answer(granted, faceCamRequested);
}

RADIR_MANAGED_CLASS(RecordingControls, RadirEngine::MonoBehaviour, kGameNamespace, "RecordingControls")
{
    RADIR_FIELD(panelAnimator);
    RADIR_FIELD(faceCamButton);
    RADIR_FIELD(faceCamImage);
    RADIR_FIELD(recordButton);
    RADIR_FIELD(recordImage);
    RADIR_FIELD(faceCamOnSprite);
    RADIR_FIELD(recordOnSprite);
    RADIR_FIELD(faceCamRequested).Private();
    RADIR_FIELD(recordOffSprite).Private();
    RADIR_FIELD(faceCamOffSprite).Private();
    RADIR_FIELD(readyToken).Private();
    RADIR_FIELD(startedToken).Private();
    RADIR_FIELD(stoppedToken).Private();
    RADIR_FIELD(faceCamStartedToken).Private();
    RADIR_FIELD(faceCamStoppedToken).Private();
    RADIR_FIELD(permissionToken).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(OpenPanel);
    RADIR_METHOD(ClosePanel);
    // A second managed name for the same method, so callers bound to either name close the panel.
    RADIR_METHOD_AS("ClosePanelButton", &RecordingControls::ClosePanel);
    RADIR_METHOD(ShowRecordingHub);
    RADIR_METHOD(ToggleFaceCam);
    RADIR_METHOD(ToggleRecording);
    RADIR_METHOD(ShareLastRecording);
    RADIR_METHOD(OnReadyForRecording).Private();
    RADIR_METHOD(OnRecordingStarted).Private();
    RADIR_METHOD(OnRecordingStopped).Private();
    RADIR_METHOD(OnFaceCamSessionStarted).Private();
    RADIR_METHOD(OnFaceCamSessionStopped).Private();
    RADIR_METHOD(OnFaceCamPermission).Private();
}
} // namespace Game
