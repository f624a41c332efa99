#include "ScriptApi/Networking/NetworkView.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
NetworkView* NetworkView::INTERNAL_CALL_Find(NetworkViewID& viewID)
{
    return RADIR_INTERNAL_CALL(NetworkView * (*)(NetworkViewID*),
        "RadirEngine.NetworkView::INTERNAL_CALL_Find(RadirEngine.NetworkViewID&)")(&viewID);
}

NetworkView* NetworkView::FindById(NetworkViewID viewID)
{
    NetworkViewID copy = viewID;
    return INTERNAL_CALL_Find(copy);
}

RADIR_MANAGED_CLASS(NetworkView, Behaviour, "RadirEngine", "NetworkView")
{
    builder.Sealed();
}
} // namespace RadirEngine
