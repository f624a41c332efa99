#include "ScriptApi/Networking/NetworkViewID.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(NetworkViewID, "RadirEngine", "NetworkViewID")
{
    RADIR_FIELD(a).Internal();
    RADIR_FIELD(b).Internal();
    RADIR_FIELD(c).Internal();
}
} // namespace RadirEngine
