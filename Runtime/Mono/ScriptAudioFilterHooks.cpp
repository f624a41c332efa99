/*
 * Keeps one table of audio filter hooks, replaced whole by copy and read by reference.
 */
#include "Runtime/Mono/ScriptAudioFilterHooks.h"

namespace
{
ScriptAudioFilterHooks gScriptAudioFilterHooks;
}

void SetScriptAudioFilterHooks(const ScriptAudioFilterHooks& hooks)
{
    gScriptAudioFilterHooks = hooks;
}

const ScriptAudioFilterHooks& GetScriptAudioFilterHooks()
{
    return gScriptAudioFilterHooks;
}
