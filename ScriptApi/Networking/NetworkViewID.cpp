#include "ScriptApi/Networking/NetworkViewID.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine
{
void NetworkViewID::INTERNAL_get_unassigned(NetworkViewID& value)
{
    RADIR_INTERNAL_CALL(
        void (*)(NetworkViewID*), "RadirEngine.NetworkViewID::INTERNAL_get_unassigned(RadirEngine.NetworkViewID&)")
    (&value);
}

bool NetworkViewID::INTERNAL_CALL_Internal_IsMine(NetworkViewID& value)
{
    return RADIR_INTERNAL_CALL(bool (*)(NetworkViewID*),
        "RadirEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine(RadirEngine.NetworkViewID&)")(&value);
}

void NetworkViewID::INTERNAL_CALL_Internal_GetOwner(NetworkViewID& value, NetworkPlayer& player)
{
    RADIR_INTERNAL_CALL(void (*)(NetworkViewID*, NetworkPlayer*),
        "RadirEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner(RadirEngine.NetworkViewID&,"
        "RadirEngine.NetworkPlayer&)")
    (&value, &player);
}

managed::String* NetworkViewID::INTERNAL_CALL_Internal_GetString(NetworkViewID& value)
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(NetworkViewID*),
        "RadirEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString(RadirEngine.NetworkViewID&)")(&value);
}

bool NetworkViewID::INTERNAL_CALL_Internal_Compare(NetworkViewID& first, NetworkViewID& second)
{
    return RADIR_INTERNAL_CALL(bool (*)(NetworkViewID*, NetworkViewID*),
        "RadirEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare(RadirEngine.NetworkViewID&,"
        "RadirEngine.NetworkViewID&)")(&first, &second);
}

NetworkViewID NetworkViewID::Unassigned()
{
    NetworkViewID value {0, 0, 0};
    INTERNAL_get_unassigned(value);
    return value;
}

bool NetworkViewID::IsMine() const
{
    NetworkViewID copy = *this;
    return INTERNAL_CALL_Internal_IsMine(copy);
}

NetworkPlayer NetworkViewID::GetOwner() const
{
    NetworkViewID copy = *this;
    NetworkPlayer player {0};
    INTERNAL_CALL_Internal_GetOwner(copy, player);
    return player;
}

managed::String* NetworkViewID::ToString() const
{
    NetworkViewID copy = *this;
    return INTERNAL_CALL_Internal_GetString(copy);
}

bool NetworkViewID::operator==(const NetworkViewID& other) const
{
    NetworkViewID first = *this;
    NetworkViewID second = other;
    return INTERNAL_CALL_Internal_Compare(first, second);
}

bool NetworkViewID::Equals(managed::Object* other) const
{
    NetworkViewID value;
    return UnboxExactly(other, value) && *this == value;
}

RADIR_MANAGED_STRUCT(NetworkViewID, "RadirEngine", "NetworkViewID")
{
    RADIR_FIELD(a).Internal();
    RADIR_FIELD(b).Internal();
    RADIR_FIELD(c).Internal();
}
} // namespace RadirEngine
