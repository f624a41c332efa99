/*
 * Describes the two news delegate types to the scripting runtime, both sealed and with a virtual
 * Invoke taking one bool.
 */
#include "Game/Services/News/NewsCallbacks.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(ShowCallback, managed::MulticastDelegate, "", "ShowCallback")
{
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

RADIR_MANAGED_CLASS(DismissCallback, managed::MulticastDelegate, "", "DismissCallback")
{
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}
} // namespace Game
