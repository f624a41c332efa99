/*
 * Implements the game's recording interface by passing each call straight to the recording client,
 * keeping no state of its own.
 */
#include "Game/Services/Recording/RecorderGameplayRecording.h"

#include "Platform/Recording/RecordingClient.h"

namespace Game
{
void RecorderGameplayRecording::Install()
{
    // Built on the first call, so a repeated install registers the same object again.
    static RecorderGameplayRecording recording;
    SetGameplayRecording(&recording);
}

bool RecorderGameplayRecording::HasRecording() const
{
    return RecordingClient::HasLastRecording();
}

void RecorderGameplayRecording::SetMetadata(const std::string& key, const std::string& value)
{
    RecordingClient::SetMetadata(key, value);
}

void RecorderGameplayRecording::SetMetadata(const std::string& key, double value)
{
    RecordingClient::SetMetadata(key, value);
}

void RecorderGameplayRecording::PlayLastRecording()
{
    RecordingClient::PlayLastRecording();
}
} // namespace Game
