#include "ScriptApi/Networking/NetworkMessageInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(NetworkMessageInfo, "RadirEngine", "NetworkMessageInfo")
{
    RADIR_FIELD(m_TimeStamp).Private();
    RADIR_FIELD(m_Sender).Private();
    RADIR_FIELD(m_ViewID).Private();
}
} // namespace RadirEngine
