#include "ScriptApi/Networking/NetworkPlayer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(NetworkPlayer, "RadirEngine", "NetworkPlayer")
{
    RADIR_FIELD(index).Internal();
}
} // namespace RadirEngine
