#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Networking/NetworkPlayer.h"

#include <cstdint>

namespace RadirEngine
{
// The id of a network view: three values (level prefix, id, type), all zero when unassigned.
// Every member hands copies of its ids to the native calls by reference.
struct NetworkViewID
{
    int32_t a;
    int32_t b;
    int32_t c;

    static void INTERNAL_get_unassigned(NetworkViewID& value);
    static bool INTERNAL_CALL_Internal_IsMine(NetworkViewID& value);
    static void INTERNAL_CALL_Internal_GetOwner(NetworkViewID& value, NetworkPlayer& player);
    static managed::String* INTERNAL_CALL_Internal_GetString(NetworkViewID& value);
    static bool INTERNAL_CALL_Internal_Compare(NetworkViewID& first, NetworkViewID& second);

    static NetworkViewID Unassigned();
    bool IsMine() const;
    NetworkPlayer GetOwner() const;
    managed::String* ToString() const;
    bool Equals(managed::Object* other) const;
    int32_t GetHashCode() const { return a ^ b ^ c; }
    bool operator==(const NetworkViewID& other) const;
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
};
static_assert(sizeof(NetworkViewID) == 12);
RADIR_MANAGED_TYPE(NetworkViewID);
} // namespace RadirEngine
