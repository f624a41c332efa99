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
    RADIR_METHOD(get_useNat);
    RADIR_METHOD(set_useNat);
    RADIR_METHOD(get_gameType);
    RADIR_METHOD(set_gameType);
    RADIR_METHOD(get_gameName);
    RADIR_METHOD(set_gameName);
    RADIR_METHOD(get_connectedPlayers);
    RADIR_METHOD(set_connectedPlayers);
    RADIR_METHOD(get_playerLimit);
    RADIR_METHOD(set_playerLimit);
    RADIR_METHOD(get_ip);
    RADIR_METHOD(set_ip);
    RADIR_METHOD(get_port);
    RADIR_METHOD(set_port);
    RADIR_METHOD(get_passwordProtected);
    RADIR_METHOD(set_passwordProtected);
    RADIR_METHOD(get_comment);
    RADIR_METHOD(set_comment);
    RADIR_METHOD(get_guid);
    RADIR_METHOD(set_guid);
}
} // namespace RadirEngine
