/*
 * Models a recording service with one process-wide State that every call reads or changes.
 * Starting and stopping raise their events at once, while permission answers, thumbnails and the
 * readiness told to late subscribers are queued until DeliverPending runs. Handlers are kept by
 * token and are called on the thread that raises the event or pumps the queue. Nothing here locks,
 * so callers have to keep their calls from overlapping.
 */
#include "Platform/Recording/RecordingClient.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
enum class Event
{
    Ready,
    Started,
    Stopped,
    FaceCamStarted,
    FaceCamStopped,
    Permission,
    Thumbnail
};

// Only the handler matching the event is filled in: `flag` for Ready and Permission, `texture` for
// Thumbnail, `plain` for the others. Raising an event through the wrong member would call an empty
// std::function, which throws.
struct Subscription
{
    Event event;
    RecordingClient::FlagHandler flag;
    RecordingClient::Handler plain;
    RecordingClient::TextureHandler texture;
};

struct State
{
    RecordingClient::Device device;
    bool recording = false;
    bool paused = false;
    // Set when a recording starts, not when it stops, so metadata can be attached while recording.
    bool hasLast = false;
    std::map<std::string, std::string> metadata;
    bool faceCamRunning = false;
    bool permissionGranted = false;
    bool permissionAsked = false;
    // Unknown until first set (-1); readyChanges tells a queued answer it was overtaken.
    int8_t ready = -1;
    uint32_t readyChanges = 0;
    bool highDensityScale = false;
    int32_t origin = 0;
    intptr_t thumbnailTexture = 0;
    int32_t thumbnailWidth = 0;
    int32_t thumbnailHeight = 0;
    std::vector<std::function<void()>> pending;
    // The storage the last delivery ran from, kept so a pump per frame allocates nothing.
    std::vector<std::function<void()>> delivered;
    // Tokens count upwards, so walking the map calls handlers in the order they subscribed.
    std::map<RecordingClient::Token, Subscription> handlers;
    RecordingClient::Token nextToken = 1;
    std::vector<std::string> log;
};

State& Get()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static State state;
    return state;
}

// Handlers may add or remove handlers: each is looked up again before it runs.
template<typename Call> void Raise(Event event, Call call)
{
    // The tokens are collected first because a handler may change the map during the walk. A
    // handler added by another one waits for the next event, and one removed before its turn is
    // skipped.
    std::vector<RecordingClient::Token> tokens;
    for (const auto& [token, subscription] : Get().handlers)
        if (subscription.event == event)
            tokens.push_back(token);
    for (RecordingClient::Token token : tokens)
    {
        auto found = Get().handlers.find(token);
        if (found != Get().handlers.end())
        {
            // Runs from a copy, so a handler that removes itself does not destroy the function
            // being executed.
            Subscription copy = found->second;
            call(copy);
        }
    }
}

void RaisePlain(Event event)
{
    Raise(event, [](Subscription& s) { s.plain(); });
}

void RaiseFlag(Event event, bool flag)
{
    Raise(event, [flag](Subscription& s) { s.flag(flag); });
}

RecordingClient::Token Add(Subscription subscription)
{
    State& state = Get();
    RecordingClient::Token token = state.nextToken++;
    state.handlers.emplace(token, std::move(subscription));
    return token;
}
} // namespace

void RecordingClient::StartRecording()
{
    State& state = Get();
    // A second start during a recording is ignored, which keeps the metadata and raises no second
    // event.
    if (!state.device.recordingSupported || state.recording)
        return;
    state.recording = true;
    state.paused = false;
    state.hasLast = true;
    state.metadata.clear();
    // Raised after all fields are set, so a handler sees the new recording and may already stop it
    // or add metadata.
    RaisePlain(Event::Started);
}

void RecordingClient::StopRecording()
{
    State& state = Get();
    if (!state.recording)
        return;
    state.recording = false;
    state.paused = false;
    RaisePlain(Event::Stopped);
}

void RecordingClient::PauseRecording()
{
    // Pausing needs a running recording, and both start and stop clear the flag, so a paused
    // client is always a recording one.
    if (Get().recording)
        Get().paused = true;
}

void RecordingClient::ResumeRecording()
{
    Get().paused = false;
}

bool RecordingClient::IsRecording()
{
    return Get().recording;
}

bool RecordingClient::IsRecordingSupported()
{
    return Get().device.recordingSupported;
}

bool RecordingClient::IsPaused()
{
    return Get().paused;
}

void RecordingClient::ShowHub()
{
    Get().log.emplace_back("show hub");
}

void RecordingClient::ShowShareDialog()
{
    Get().log.emplace_back("show share dialog");
}

bool RecordingClient::HasLastRecording()
{
    return Get().hasLast;
}

// Metadata belongs to the latest recording: it is refused before the first one, and each start
// clears it. Setting a key again replaces its value.
bool RecordingClient::SetMetadata(const std::string& key, const std::string& value)
{
    State& state = Get();
    if (!state.hasLast)
        return false;
    state.metadata[key] = value;
    return true;
}

bool RecordingClient::SetMetadata(const std::string& key, double value)
{
    char text[32];
    // This text remains when no shorter one matches, as with NaN, which compares unequal even to
    // itself.
    std::snprintf(text, sizeof text, "%.17g", value);
    // The shortest text that reads back as the same number.
    for (int digits = 1; digits <= 17; ++digits)
    {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, value);
        if (std::strtod(shorter, nullptr) == value)
        {
            std::snprintf(text, sizeof text, "%s", shorter);
            break;
        }
    }
    return SetMetadata(key, std::string(text));
}

void RecordingClient::PlayLastRecording()
{
    State& state = Get();
    // Playback is refused during a recording, even though `hasLast` is already true by then.
    if (state.hasLast && !state.recording)
        state.log.emplace_back("play last recording");
}

bool RecordingClient::IsFaceCamSupported()
{
    return Get().device.faceCamSupported;
}

bool RecordingClient::IsFaceCamSessionRunning()
{
    return Get().faceCamRunning;
}

bool RecordingClient::IsFaceCamPermissionGranted()
{
    return Get().permissionGranted;
}

void RecordingClient::SetFaceCamPreviewHighDensityScale(bool enabled)
{
    Get().highDensityScale = enabled;
}

void RecordingClient::SetFaceCamPreviewOrigin(int32_t corner)
{
    Get().origin = corner;
}

void RecordingClient::StartFaceCamSession()
{
    State& state = Get();
    // The device refuses the camera until the player has allowed it.
    if (!state.device.faceCamSupported || !state.permissionGranted || state.faceCamRunning)
        return;
    state.faceCamRunning = true;
    RaisePlain(Event::FaceCamStarted);
}

void RecordingClient::RequestFaceCamPermission()
{
    State& state = Get();
    // Further requests are dropped while one is waiting, so a single answer serves them all.
    if (state.permissionAsked)
        return;
    state.permissionAsked = true;
    state.pending.emplace_back(
        []
        {
            State& answered = Get();
            // Cleared before the event is raised, so a handler may ask again; that answer then
            // waits for the next pump. Whether permission is granted is read from the device now,
            // not when the request was made.
            answered.permissionAsked = false;
            answered.permissionGranted = answered.device.grantPermission;
            RaiseFlag(Event::Permission, answered.permissionGranted);
        });
}

void RecordingClient::StopFaceCamSession()
{
    State& state = Get();
    if (!state.faceCamRunning)
        return;
    state.faceCamRunning = false;
    RaisePlain(Event::FaceCamStopped);
}

void RecordingClient::SetThumbnailTarget(intptr_t texture, int32_t width, int32_t height)
{
    State& state = Get();
    state.thumbnailTexture = texture;
    state.thumbnailWidth = width;
    state.thumbnailHeight = height;
}

void RecordingClient::TakeThumbnail()
{
    State& state = Get();
    if (!state.recording || state.thumbnailTexture == 0)
        return;
    // The texture is captured here, so changing the target before the pump still reports the one
    // that was set when the thumbnail was taken. Stopping the recording in between does not cancel
    // the event.
    state.pending.emplace_back([texture = state.thumbnailTexture]
        { Raise(Event::Thumbnail, [texture](Subscription& s) { s.texture(texture); }); });
}

RecordingClient::Token RecordingClient::AddReadyForRecording(FlagHandler handler)
{
    // A late subscriber learns the readiness on the next pump, as a device would tell it, unless
    // a change told it first; the others hear only changes.
    State& state = Get();
    const Token token = Add({Event::Ready, std::move(handler), {}, {}});
    if (state.ready >= 0)
        state.pending.emplace_back(
            [token, changes = state.readyChanges]
            {
                State& now = Get();
                auto found = now.handlers.find(token);
                // Comparing the value would not be enough: if readiness goes from true to false
                // and back before the pump, it looks unchanged, but the counter has moved by 2 and
                // the handler has heard both changes.
                if (found != now.handlers.end() && now.readyChanges == changes)
                    found->second.flag(now.ready == 1);
            });
    return token;
}

RecordingClient::Token RecordingClient::AddRecordingStarted(Handler handler)
{
    return Add({Event::Started, {}, std::move(handler), {}});
}

RecordingClient::Token RecordingClient::AddRecordingStopped(Handler handler)
{
    return Add({Event::Stopped, {}, std::move(handler), {}});
}

RecordingClient::Token RecordingClient::AddFaceCamSessionStarted(Handler handler)
{
    return Add({Event::FaceCamStarted, {}, std::move(handler), {}});
}

RecordingClient::Token RecordingClient::AddFaceCamSessionStopped(Handler handler)
{
    return Add({Event::FaceCamStopped, {}, std::move(handler), {}});
}

RecordingClient::Token RecordingClient::AddFaceCamPermission(FlagHandler handler)
{
    return Add({Event::Permission, std::move(handler), {}, {}});
}

RecordingClient::Token RecordingClient::AddThumbnailReady(TextureHandler handler)
{
    return Add({Event::Thumbnail, {}, {}, std::move(handler)});
}

// An unknown or already removed token is ignored.
void RecordingClient::Remove(Token token)
{
    Get().handlers.erase(token);
}

void RecordingClient::Reset(const Device& device)
{
    // Drops handlers, queued answers and the log together. Tokens start at 1 again, so one kept
    // from before may name a new handler and should not be passed to Remove.
    Get() = State();
    Get().device = device;
}

void RecordingClient::SetReadyForRecording(bool ready)
{
    State& state = Get();
    // A device without recording support is never ready, so true is treated as false.
    ready = ready && state.device.recordingSupported;
    // Since the initial value is -1, the first call raises the event even when it reports false.
    if (state.ready == int8_t(ready))
        return;
    state.ready = int8_t(ready);
    ++state.readyChanges;
    RaiseFlag(Event::Ready, ready);
}

void RecordingClient::DeliverPending()
{
    // Answers queued while delivering wait for the next pump. An answer may reset the client,
    // so the batch runs from a local and its storage is handed back only afterwards.
    std::vector<std::function<void()>> due = std::move(Get().delivered);
    due.clear();
    // Hands the emptied storage to `pending` and takes the queued answers, so two buffers
    // alternate between pumps.
    due.swap(Get().pending);
    for (size_t i = 0; i < due.size(); ++i)
        due[i]();
    // Destroys the finished answers and what they captured, but keeps the capacity for reuse.
    due.clear();
    Get().delivered = std::move(due);
}

// Returns the live list: later calls append to it and Reset empties it.
const std::vector<std::string>& RecordingClient::Log()
{
    return Get().log;
}

// Also a live reference, so copy it if the values must outlast the next StartRecording.
const std::map<std::string, std::string>& RecordingClient::LastRecordingMetadata()
{
    return Get().metadata;
}

bool RecordingClient::FaceCamPreviewHighDensityScale()
{
    return Get().highDensityScale;
}

int32_t RecordingClient::FaceCamPreviewOrigin()
{
    return Get().origin;
}

int32_t RecordingClient::ThumbnailWidth()
{
    return Get().thumbnailWidth;
}

int32_t RecordingClient::ThumbnailHeight()
{
    return Get().thumbnailHeight;
}

// Counts the subscriptions of all events together, so a handler that was not removed shows up
// here.
size_t RecordingClient::HandlerCount()
{
    return Get().handlers.size();
}
