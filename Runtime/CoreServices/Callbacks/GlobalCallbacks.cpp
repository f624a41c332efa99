/*
 * Holds the one hook record, constant-initialised so static initialisers may register.
 */
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"

namespace
{
constinit GlobalCallbacks gGlobalCallbacks;
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return gGlobalCallbacks;
}
