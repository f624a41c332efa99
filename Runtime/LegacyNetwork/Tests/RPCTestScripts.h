#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"

#include <string>
#include <vector>

// Script classes of the RPC tests, in their image "LegacyNetworkTests.dll". Each notes its calls
// in one shared log.
namespace LegacyNetworkTests
{
extern const managed::ImageDefinition kRPCTestImage;
std::vector<std::string>& RPCLog();

// Ping(int, NetworkMessageInfo), marked: notes "first <value> <time> <sender> <view id>".
struct RPCFirst : RadirEngine::MonoBehaviour
{
    void Ping(int32_t value, RadirEngine::NetworkMessageInfo info);
};
RADIR_MANAGED_TYPE(RPCFirst);

// Ping(int), marked: notes "second <value>".
struct RPCSecond : RadirEngine::MonoBehaviour
{
    void Ping(int32_t value);
};
RADIR_MANAGED_TYPE(RPCSecond);

// Ping(int) without the attribute.
struct RPCUnmarked : RadirEngine::MonoBehaviour
{
    void Ping(int32_t value);
};
RADIR_MANAGED_TYPE(RPCUnmarked);

// Ping(double), marked: a parameter type the network can't carry.
struct RPCDoubleTaker : RadirEngine::MonoBehaviour
{
    void Ping(double value);
};
RADIR_MANAGED_TYPE(RPCDoubleTaker);

// Ping(int), marked, throwing.
struct RPCThrower : RadirEngine::MonoBehaviour
{
    void Ping(int32_t value);
};
RADIR_MANAGED_TYPE(RPCThrower);

// Take(bool, float, string, NetworkPlayer, NetworkViewID, int[]), marked: notes every value.
struct RPCTypes : RadirEngine::MonoBehaviour
{
    void Take(bool flag, float number, managed::String* text, RadirEngine::NetworkPlayer player,
        RadirEngine::NetworkViewID id, managed::ArrayOf<int32_t>* values);
};
RADIR_MANAGED_TYPE(RPCTypes);
} // namespace LegacyNetworkTests
