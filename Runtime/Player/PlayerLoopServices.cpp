/*
 * Keeps the one service table; installing replaces all of it, so additions must start from a copy
 * of the current table.
 */
#include "Runtime/Player/PlayerLoopServices.h"

namespace
{
PlayerLoopServices gServices;
} // namespace

const PlayerLoopServices& GetPlayerLoopServices()
{
    return gServices;
}

void SetPlayerLoopServices(const PlayerLoopServices& services)
{
    gServices = services;
}
