/*
 * Holds one pointer to the caller's hook table, null until set; nothing is copied.
 */
#include "Runtime/Serialization/Loading/LevelLoadHooks.h"

namespace
{
const LevelLoadHooks* s_LevelLoadHooks = nullptr;
}

void SetLevelLoadHooks(const LevelLoadHooks* hooks)
{
    s_LevelLoadHooks = hooks;
}

const LevelLoadHooks* GetLevelLoadHooks()
{
    return s_LevelLoadHooks;
}
