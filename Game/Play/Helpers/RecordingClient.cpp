#include "Game/Play/Helpers/RecordingClient.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace Game
{
bool RecordingClient::IsRecordingSupported()
{
    // Looked up on each call (it is asked once per settings screen), so a client installed late
    // is still found.
    using Query = bool (*)();
    auto query = reinterpret_cast<Query>(managed::InternalCalls::Resolve(kIsRecordingSupportedCall));
    return query != nullptr && query();
}

RADIR_MANAGED_CLASS(RecordingClient, managed::Object, kGameNamespace, "RecordingClient")
{
    builder.Abstract().Sealed();
    RADIR_METHOD(IsRecordingSupported);
}
} // namespace Game
