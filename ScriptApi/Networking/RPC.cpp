#include "ScriptApi/Networking/RPC.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(RPC, managed::Attribute, "RadirEngine", "RPC")
{
    builder.Sealed();
}
} // namespace RadirEngine
