#include "ScriptApi/Networking/NetworkMessageInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
managed::Object* NetworkMessageInfo::NullNetworkView()
{
    return RADIR_INTERNAL_CALL(managed::Object* (*)(), "RadirEngine.NetworkMessageInfo::NullNetworkView()")();
}

RADIR_MANAGED_STRUCT(NetworkMessageInfo, "RadirEngine", "NetworkMessageInfo")
{
    RADIR_FIELD(m_TimeStamp).Private();
    RADIR_FIELD(m_Sender).Private();
    RADIR_FIELD(m_ViewID).Private();
}
} // namespace RadirEngine
