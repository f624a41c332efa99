/*
 * Keeps plug-in callbacks in a map from a growing id to a function pointer, so that looking up an
 * unknown id answers null.
 */
#include "Runtime/RenderLoops/PluginRenderCallbacks.h"

#include <map>

namespace
{
std::map<uint64_t, PluginRenderEventCallback>& RegisteredCallbacks()
{
    // Built on first use, so it exists whichever caller comes first.
    static std::map<uint64_t, PluginRenderEventCallback> callbacks;
    return callbacks;
}
uint64_t gNextCallbackID = 1;
} // namespace

uint64_t RegisterPluginRenderCallback(PluginRenderEventCallback callback)
{
    // 0 marks failure: the counter starts at 1.
    if (callback == nullptr)
        return 0;
    const uint64_t id = gNextCallbackID++;
    RegisteredCallbacks()[id] = callback;
    return id;
}

void UnregisterPluginRenderCallback(uint64_t id)
{
    RegisteredCallbacks().erase(id);
}

PluginRenderEventCallback FindPluginRenderCallback(uint64_t id)
{
    const auto found = RegisteredCallbacks().find(id);
    return found != RegisteredCallbacks().end() ? found->second : nullptr;
}
