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
};
RADIR_MANAGED_TYPE(HostData);
} // namespace RadirEngine
