#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace Game
{
// The script side of the gameplay video-recording client, as far as the game's settings ask it.
// The client is a platform package whose natives register under "RecordingClient::<member>";
// where it is not installed the device simply does not support recording.
struct RecordingClient : managed::Object
{
    static constexpr const char* kIsRecordingSupportedCall = "RecordingClient::IsRecordingSupported()";

    static bool IsRecordingSupported();
};
RADIR_MANAGED_TYPE(RecordingClient);
} // namespace Game
