#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// A peer of the legacy network by index; -1 is unassigned. The local player's address queries
// use the local calls, never the remote ones.
struct NetworkPlayer
{
    int32_t index;

    // From an address and port: not supported; logs an error and gives index 0.
    static NetworkPlayer FromAddress(managed::String* ip, int32_t port);
    static NetworkPlayer Unassigned() { return NetworkPlayer {-1}; }

    static managed::String* Internal_GetIPAddress(int32_t index);
    static int32_t Internal_GetPort(int32_t index);
    static managed::String* Internal_GetExternalIP();
    static int32_t Internal_GetExternalPort();
    static managed::String* Internal_GetLocalIP();
    static int32_t Internal_GetLocalPort();
    static int32_t Internal_GetPlayerIndex();
    static managed::String* Internal_GetGUID(int32_t index);
    static managed::String* Internal_GetLocalGUID();

    managed::String* GetIpAddress() const;
    int32_t GetPort() const;
    managed::String* GetGuid() const;
    managed::String* GetExternalIp() const { return Internal_GetExternalIP(); }
    int32_t GetExternalPort() const { return Internal_GetExternalPort(); }
    int32_t GetHashCode() const { return index; }
    bool Equals(managed::Object* other) const;
    managed::String* ToString() const;
    bool operator==(const NetworkPlayer& other) const { return index == other.index; }
    bool operator!=(const NetworkPlayer& other) const { return index != other.index; }
};
static_assert(sizeof(NetworkPlayer) == 4);
RADIR_MANAGED_TYPE(NetworkPlayer);
} // namespace RadirEngine
