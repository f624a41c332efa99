#include "Runtime/Player/PlayerHostServices.h"

namespace
{
PlayerHostServices gPlayerHostServices;
} // namespace

const PlayerHostServices& GetPlayerHostServices()
{
    return gPlayerHostServices;
}

void SetPlayerHostServices(const PlayerHostServices& services)
{
    gPlayerHostServices = services;
}
