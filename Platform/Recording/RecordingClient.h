#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The gameplay video recorder as this machine has it. Nothing is captured: the client keeps the
// recording and face-camera states, and what the device would do on its own (answering the
// permission prompt, rendering a still) waits in a queue until the host pumps it with
// DeliverPending, as the device answers on a later frame. The hub and the share dialog only add a
// line to the log. Main thread only.
class RecordingClient
{
public:
    using FlagHandler = std::function<void(bool)>;
    using Handler = std::function<void()>;
    using TextureHandler = std::function<void(intptr_t texture)>;
    using Token = int32_t;

    // Recording.
    static void StartRecording();
    static void StopRecording();
    static void PauseRecording();
    static void ResumeRecording();
    static bool IsRecording();
    static bool IsRecordingSupported();
    static bool IsPaused();
    static void ShowHub();
    static void ShowShareDialog();

    // The last recording: the one running, else the one stopped last; none before the first start.
    // Metadata goes on it (a number as its shortest text), and a new recording starts bare.
    // Playback needs a stopped one; here it only adds a line to the log.
    static bool HasLastRecording();
    static bool SetMetadata(const std::string& key, const std::string& value);
    static bool SetMetadata(const std::string& key, double value);
    static void PlayLastRecording();

    // Face camera.
    static bool IsFaceCamSupported();
    static bool IsFaceCamSessionRunning();
    static bool IsFaceCamPermissionGranted();
    static void SetFaceCamPreviewHighDensityScale(bool enabled);
    static void SetFaceCamPreviewOrigin(int32_t corner);
    static void StartFaceCamSession();
    static void RequestFaceCamPermission();
    static void StopFaceCamSession();

    // Thumbnails: the still is rendered into the texture last handed over.
    static void SetThumbnailTarget(intptr_t texture, int32_t width, int32_t height);
    static void TakeThumbnail();

    // Events; a handler is removed by the token its add returned.
    static Token AddReadyForRecording(FlagHandler handler);
    static Token AddRecordingStarted(Handler handler);
    static Token AddRecordingStopped(Handler handler);
    static Token AddFaceCamSessionStarted(Handler handler);
    static Token AddFaceCamSessionStopped(Handler handler);
    static Token AddFaceCamPermission(FlagHandler handler);
    static Token AddThumbnailReady(TextureHandler handler);
    static void Remove(Token token);

    // The device's side, for hosts and tests.
    struct Device
    {
        bool recordingSupported = true;
        bool faceCamSupported = true;
        bool grantPermission = true;
    };
    static void Reset(const Device& device);
    static void SetReadyForRecording(bool ready);
    static void DeliverPending();
    static const std::vector<std::string>& Log();
    static const std::map<std::string, std::string>& LastRecordingMetadata();
    static bool FaceCamPreviewHighDensityScale();
    static int32_t FaceCamPreviewOrigin();
    static int32_t ThumbnailWidth();
    static int32_t ThumbnailHeight();
    static size_t HandlerCount();
};
