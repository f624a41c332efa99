/*
 * Holds one process-wide copy of the host's font hooks, replaced whole by each set.
 */
#include "Runtime/Fonts/SystemFontHooks.h"

namespace
{
SystemFontHooks gSystemFontHooks;
}

void SetSystemFontHooks(const SystemFontHooks& hooks)
{
    gSystemFontHooks = hooks;
}

const SystemFontHooks& GetSystemFontHooks()
{
    return gSystemFontHooks;
}
