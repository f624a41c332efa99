#include "Runtime/Mono/MonoBehaviourModuleHooks.h"

namespace
{
MonoBehaviourModuleHooks gMonoBehaviourModuleHooks;
} // namespace

void SetMonoBehaviourModuleHooks(const MonoBehaviourModuleHooks& hooks)
{
    gMonoBehaviourModuleHooks = hooks;
}

const MonoBehaviourModuleHooks& GetMonoBehaviourModuleHooks()
{
    return gMonoBehaviourModuleHooks;
}
