#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// One game host as the master server lists it.
struct HostData : managed::Object
{
    bool m_Nat;
    managed::String* m_GameType;
    managed::String* m_GameName;
    int32_t m_ConnectedPlayers;
    int32_t m_PlayerLimit;
    managed::ArrayOf<managed::String*>* m_IP;
    int32_t m_Port;
    bool m_PasswordProtected;
    managed::String* m_Comment;
    managed::String* m_GUID;

    bool get_useNat() { return m_Nat; }
    void set_useNat(bool value) { m_Nat = value; }
    managed::String* get_gameType() { return m_GameType; }
    void set_gameType(managed::String* value) { m_GameType = value; }
    managed::String* get_gameName() { return m_GameName; }
    void set_gameName(managed::String* value) { m_GameName = value; }
    int32_t get_connectedPlayers() { return m_ConnectedPlayers; }
    void set_connectedPlayers(int32_t value) { m_ConnectedPlayers = value; }
    int32_t get_playerLimit() { return m_PlayerLimit; }
    void set_playerLimit(int32_t value) { m_PlayerLimit = value; }
    managed::ArrayOf<managed::String*>* get_ip() { return m_IP; }
    void set_ip(managed::ArrayOf<managed::String*>* value) { m_IP = value; }
    int32_t get_port() { return m_Port; }
    void set_port(int32_t value) { m_Port = value; }
    bool get_passwordProtected() { return m_PasswordProtected; }
    void set_passwordProtected(bool value) { m_PasswordProtected = value; }
    managed::String* get_comment() { return m_Comment; }
    void set_comment(managed::String* value) { m_Comment = value; }
    managed::String* get_guid() { return m_GUID; }
    void set_guid(managed::String* value) { m_GUID = value; }
};
RADIR_MANAGED_TYPE(HostData);
} // namespace RadirEngine
