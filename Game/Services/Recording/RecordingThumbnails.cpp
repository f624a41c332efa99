/*
 * Gives the recorder one texture to draw stills into and tells listeners when a still has arrived.
 * Start sizes and registers the texture, then subscribes to the recorder; the callbacks update two
 * flags that the getters read. The same texture is reused for each still, so thumbnailReady
 * decides whether its content may be handed out.
 */
#include "Game/Services/Recording/RecordingThumbnails.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Platform/Recording/RecordingClient.h"
#include "ScriptApi/Rendering/Screen.h"

#include <cmath>

namespace Game
{
void RecordingThumbnails::add_ThumbnailReady(TextureHandler* handler)
{
    // The last argument picks the operation: true adds the handler to the chain, false takes it
    // out.
    ThumbnailReady = CombinedHandler(ThumbnailReady, handler, true);
}

void RecordingThumbnails::remove_ThumbnailReady(TextureHandler* handler)
{
    ThumbnailReady = CombinedHandler(ThumbnailReady, handler, false);
}

int32_t RecordingThumbnails::TargetHeight(int32_t screenWidth, int32_t screenHeight)
{
    // Avoids dividing by zero and falls back to a square target of 320 by 320.
    if (screenWidth <= 0)
        return kThumbnailWidth;
    // nearbyint rounds half to even in the default rounding mode.
    const double height = std::nearbyint(
        static_cast<double>(kThumbnailWidth) * static_cast<double>(screenHeight) / static_cast<double>(screenWidth));
    // A 1920 by 1080 screen gives 320 * 1080 / 1920 = 180. A very flat one, such as 640 by 1,
    // gives 0.5, which rounds to 0 and is raised to 1 so that the texture keeps a row.
    return height < 1.0 ? 1 : static_cast<int32_t>(height);
}

void RecordingThumbnails::Start()
{
    recordingSupported = RecordingClient::IsRecordingSupported();
    const int32_t height = TargetHeight(RadirEngine::Screen::get_width(), RadirEngine::Screen::get_height());
    texture = managed::New<RadirEngine::Texture2D>();
    texture->Construct(kThumbnailWidth, height);
    // The recorder gets the texture as a plain integer, with the same size the texture was
    // constructed with.
    RecordingClient::SetThumbnailTarget(reinterpret_cast<intptr_t>(texture), kThumbnailWidth, height);
    // The component outlives its subscriptions: OnDestroy removes them.
    RecordingThumbnails* self = this;
    readyToken = RecordingClient::AddReadyForRecording([self](bool ready) { self->OnReadyForRecording(ready); });
    startedToken = RecordingClient::AddRecordingStarted([self] { self->OnRecordingStarted(); });
    thumbnailToken = RecordingClient::AddThumbnailReady([self](intptr_t) { self->OnThumbnailTextureReady(); });
}

void RecordingThumbnails::OnDestroy()
{
    SingletonBehaviour<RecordingThumbnails>::OnDestroy();
    // A token is still zero if Start has not run, and then there is nothing to remove.
    for (int32_t token : {readyToken, startedToken, thumbnailToken})
        if (token != 0)
            RecordingClient::Remove(token);
    readyToken = startedToken = thumbnailToken = 0;
}

void RecordingThumbnails::OnReadyForRecording(bool ready)
{
    readyForRecording = ready;
}

void RecordingThumbnails::OnRecordingStarted()
{
    // The texture may still hold the previous recording's still, so get_Thumbnail returns null
    // until a new one arrives.
    thumbnailReady = false;
}

void RecordingThumbnails::OnThumbnailTextureReady()
{
    // Set before the handlers run, so one that calls get_Thumbnail already receives the texture.
    thumbnailReady = true;
    if (ThumbnailReady != nullptr)
        ThumbnailReady->Invoke(texture);
}

RADIR_MANAGED_CLASS(RecordingThumbnails, SingletonBehaviour<RecordingThumbnails>, kGameNamespace, "RecordingThumbnails")
{
    RADIR_FIELD(readyForRecording).Private();
    RADIR_FIELD(recordingSupported).Private();
    RADIR_FIELD(texture).Private();
    RADIR_FIELD(thumbnailReady).Private();
    RADIR_FIELD(ThumbnailReady).Private();
    RADIR_FIELD(readyToken).Private();
    RADIR_FIELD(startedToken).Private();
    RADIR_FIELD(thumbnailToken).Private();
    RADIR_METHOD(get_ReadyForRecording);
    RADIR_METHOD(get_RecordingSupported);
    RADIR_METHOD(get_Thumbnail);
    RADIR_METHOD(add_ThumbnailReady);
    RADIR_METHOD(remove_ThumbnailReady);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnReadyForRecording).Private();
    RADIR_METHOD(OnRecordingStarted).Private();
    RADIR_METHOD(OnThumbnailTextureReady).Private();
}
} // namespace Game
