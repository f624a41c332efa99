#pragma once

#include "Platform/NetworkTransport/BitStream.h"
#include "Platform/NetworkTransport/NetworkAddress.h"
#include "Runtime/LegacyNetwork/NetworkViewID.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

class MonoBehaviour;
namespace Radir
{
class GameObject;
}

// Remote procedure calls delivered to the scripts of a game object: the method of the RPC's name,
// marked with the RPC attribute, its parameters read from the payload by their declared types.
// Errors carry the view's instance id (0 without a view). Main thread, inside the receive loop.
enum class RPCMethodLookup
{
    kFound,
    kNotOnThisScript,
    kFailure,
};

// The first script in component order whose method runs without a parameter mismatch or a
// script exception receives the call.
void InvokeRPCOnScripts(Radir::GameObject& gameObject, const char* name, transport::BitStream& payload,
    const transport::NetworkAddress& sender, const NetworkViewID& viewID, uint64_t remoteTimestamp, int viewInstanceID);
RPCMethodLookup FindRPCMethod(
    MonoBehaviour* behaviour, const char* name, int viewInstanceID, ScriptingMethodPtr& method);
// True when the method ran without a script exception.
bool InvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethodPtr method, transport::BitStream& payload,
    const transport::NetworkAddress& sender, const NetworkViewID& viewID, uint64_t remoteTimestamp, int viewInstanceID);
// A text of at most 4096 characters; null when it can't be decoded.
ScriptingStringPtr ReadRPCString(transport::BitStream& payload);
bool IsSupportedRPCArrayType(ScriptingClassPtr elementClass);
