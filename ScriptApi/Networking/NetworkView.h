#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Networking/NetworkViewID.h"

namespace RadirEngine
{
// The component that puts a game object on the legacy network.
struct NetworkView : Behaviour
{
    static NetworkView* INTERNAL_CALL_Find(NetworkViewID& viewID);
    // The view with that id, or null.
    static NetworkView* FindById(NetworkViewID viewID);
};
RADIR_MANAGED_TYPE(NetworkView);
} // namespace RadirEngine
