#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"

#include "Runtime/Mono/ScriptingStartup.h"

namespace
{
// Grouped by class, classes in case-insensitive order.
void RegisterPlayerBindingCalls()
{
    RegisterApplicationBindingCalls();
    RegisterInputBindingCalls();
    RegisterTimeBindingCalls();
}
} // namespace

void AddPlayerBindingCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterPlayerBindingCalls);
}
