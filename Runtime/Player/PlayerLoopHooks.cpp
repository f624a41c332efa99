/*
 * Holds the hook record and the present notification; both have static storage and start out null,
 * so unfilled slots are skipped.
 */
#include "Runtime/Player/PlayerLoopHooks.h"

namespace
{
PlayerLoopHooks gPlayerLoopHooks;
PresentNotificationHook gPresentNotificationHook;
} // namespace

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return gPlayerLoopHooks;
}

PresentNotificationHook GetPresentNotificationHook()
{
    return gPresentNotificationHook;
}

void SetPresentNotificationHook(PresentNotificationHook hook)
{
    gPresentNotificationHook = hook;
}
