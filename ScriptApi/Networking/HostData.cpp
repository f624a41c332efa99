#include "ScriptApi/Networking/HostData.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(HostData, managed::Object, "RadirEngine", "HostData")
{
    RADIR_FIELD(m_Nat).Private();
    RADIR_FIELD(m_GameType).Private();
    RADIR_FIELD(m_GameName).Private();
    RADIR_FIELD(m_ConnectedPlayers).Private();
    RADIR_FIELD(m_PlayerLimit).Private();
    RADIR_FIELD(m_IP).Private();
    RADIR_FIELD(m_Port).Private();
    RADIR_FIELD(m_PasswordProtected).Private();
    RADIR_FIELD(m_Comment).Private();
    RADIR_FIELD(m_GUID).Private();
}
} // namespace RadirEngine
