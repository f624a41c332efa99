#include "ScriptApi/Networking/NetworkPlayer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Math/ValueHash.h"

#include <string>

namespace RadirEngine
{
NetworkPlayer NetworkPlayer::FromAddress(managed::String*, int32_t)
{
    ScriptLog::Error(
        managed::String::NewFromUTF8("Creating a NetworkPlayer from an address and port is not supported"));
    return NetworkPlayer {0};
}

managed::String* NetworkPlayer::Internal_GetIPAddress(int32_t index)
{
    return RADIR_INTERNAL_CALL(
        managed::String * (*)(int32_t), "RadirEngine.NetworkPlayer::Internal_GetIPAddress(System.Int32)")(index);
}

int32_t NetworkPlayer::Internal_GetPort(int32_t index)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t), "RadirEngine.NetworkPlayer::Internal_GetPort(System.Int32)")(index);
}

managed::String* NetworkPlayer::Internal_GetExternalIP()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(), "RadirEngine.NetworkPlayer::Internal_GetExternalIP()")();
}

int32_t NetworkPlayer::Internal_GetExternalPort()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.NetworkPlayer::Internal_GetExternalPort()")();
}

managed::String* NetworkPlayer::Internal_GetLocalIP()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(), "RadirEngine.NetworkPlayer::Internal_GetLocalIP()")();
}

int32_t NetworkPlayer::Internal_GetLocalPort()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.NetworkPlayer::Internal_GetLocalPort()")();
}

int32_t NetworkPlayer::Internal_GetPlayerIndex()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.NetworkPlayer::Internal_GetPlayerIndex()")();
}

managed::String* NetworkPlayer::Internal_GetGUID(int32_t index)
{
    return RADIR_INTERNAL_CALL(
        managed::String * (*)(int32_t), "RadirEngine.NetworkPlayer::Internal_GetGUID(System.Int32)")(index);
}

managed::String* NetworkPlayer::Internal_GetLocalGUID()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(), "RadirEngine.NetworkPlayer::Internal_GetLocalGUID()")();
}

managed::String* NetworkPlayer::GetIpAddress() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalIP() : Internal_GetIPAddress(index);
}

int32_t NetworkPlayer::GetPort() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalPort() : Internal_GetPort(index);
}

managed::String* NetworkPlayer::GetGuid() const
{
    return index == Internal_GetPlayerIndex() ? Internal_GetLocalGUID() : Internal_GetGUID(index);
}

bool NetworkPlayer::Equals(managed::Object* other) const
{
    NetworkPlayer value;
    return UnboxExactly(other, value) && value.index == index;
}

managed::String* NetworkPlayer::ToString() const
{
    return managed::String::NewFromUTF8(std::to_string(index));
}

RADIR_MANAGED_STRUCT(NetworkPlayer, "RadirEngine", "NetworkPlayer")
{
    RADIR_FIELD(index).Internal();
}
} // namespace RadirEngine
