#include "Runtime/Serialization/SerializedFile/ScriptTypeHooks.h"

#include <atomic>

namespace
{
// Read on the loading thread while files are opened and read.
std::atomic<const ScriptTypeHooks*> gScriptTypeHooks {nullptr};
} // namespace

void SetScriptTypeHooks(const ScriptTypeHooks* hooks)
{
    gScriptTypeHooks.store(hooks, std::memory_order_release);
}

const ScriptTypeHooks* GetScriptTypeHooks()
{
    return gScriptTypeHooks.load(std::memory_order_acquire);
}
